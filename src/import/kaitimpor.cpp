/*
 * Holds the process's one set of import hooks: pasang replaces the whole set, aktif reads it.
 */
#include "import/kaitimpor.h"

namespace vandrel::import {

namespace {

KaitImpor& kait() {
    // Made on first call, so it exists before any caller reads it.
    static KaitImpor k;
    return k;
}

}  // namespace

void KaitImpor::pasang(KaitImpor k) { kait() = std::move(k); }

const KaitImpor& KaitImpor::aktif() { return kait(); }

}  // namespace vandrel::import
