#pragma once

namespace vandrel {

// Registers every screen of the program in the screen table, so the main
// window's ribbon can open them by name. Called once before the start-up.
void DaftarSemuaLayar();

}  // namespace vandrel
