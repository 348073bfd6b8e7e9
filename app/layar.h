#pragma once
#include <QString>

namespace vandrel {

// Registers every screen of the program in the screen table, so the main
// window's ribbon can open them by name. Called once before the start-up.
void DaftarSemuaLayar();

// Opens the screen `nama` from the screen table as soon as the main window
// shows (after the login), once. For screens no ribbon button opens
// (`vandrel --layar CcMeterInput`). A screen opens only where the ribbon
// would let the logged-in user reach it; elsewhere the user is told which
// right is missing, and a name nobody registered is told as unknown ("Layar
// X tidak dikenal."), on the error stream too.
void BukaLayarSetelahUtama(const QString& nama);

}  // namespace vandrel
