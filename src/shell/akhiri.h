#pragma once
#include <functional>

namespace vandrel {

// Ends the program at once, without any window's close handling (the login's
// "Keluar", the database-location screen's "Cancel" and failed test).
// Callers return straight after it.
void AkhiriProgram(int kode = 0);
// Tests observe the end instead of having it; an empty function restores it.
void SetAkhiriHook(std::function<void(int)> hook);

}  // namespace vandrel
