#pragma once

namespace vandrel {

// Puts the real login and database-location screens in place of the
// start-up's stand-ins. main() calls it once, after creating the
// QApplication and before MulaiProgram().
void PasangLayarShell();

}  // namespace vandrel
