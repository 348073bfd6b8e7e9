/*
 * Keeps two lookups of screens by name in function-local statics, a finder and a loader;
 * segarkanLayar uses the loader when one is set, else the finder, then calls that screen's IsiLV1.
 */
#include "masters/families/layarbernama.h"

#include <QMetaObject>
#include <QWidget>

namespace vandrel::masters {

namespace {
PencariLayar& pencari() {
    static PencariLayar f;
    return f;
}
PencariLayar& pemuat() {
    static PencariLayar f;
    return f;
}
}  // namespace

void setPencariLayar(PencariLayar cari) { pencari() = std::move(cari); }

QWidget* cariLayar(const QString& nama) { return pencari() ? pencari()(nama) : nullptr; }

void setPemuatLayar(PencariLayar muat) { pemuat() = std::move(muat); }

bool segarkanLayar(const QString& nama) {
    QWidget* w = pemuat() ? pemuat()(nama) : cariLayar(nama);
    // DirectConnection runs IsiLV1 before this returns; false when no screen came back or the call
    // failed.
    return w && QMetaObject::invokeMethod(w, "IsiLV1", Qt::DirectConnection);
}

}  // namespace vandrel::masters
