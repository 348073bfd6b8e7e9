#pragma once
// What the import screen tells of its work as it goes: a seam, as the
// message box and the file dialogs are. The program leaves it empty; tests
// fill it to reach a moment of the work by construction (a runner stopped at
// a phase, a reading held at its first rows).
#include <atomic>
#include <functional>

namespace vandrel::import {

class FormImport;
class PelariImpor;

struct KaitImpor {
    // Each import's runner, before it starts.
    std::function<void(PelariImpor&)> mulai;
    // The start of every tick of an import's progress, before its dialog's
    // value is set (which runs the window's events).
    std::function<void(FormImport&)> detak;
    // On a reading's thread each time it tells its progress, with the
    // reading's stop (set when it is to stop).
    std::function<void(const std::atomic<bool>& batal)> baca;

    // The hooks in use from now on (KaitImpor{}: none). Set on the
    // interface thread while no reading runs.
    static void pasang(KaitImpor k);
    static const KaitImpor& aktif();
};

}  // namespace vandrel::import
