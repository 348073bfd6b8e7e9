#pragma once
// The administration screens as the main window opens them.
class QWidget;

namespace vandrel {

// The settings screen; nullptr (after saying so) when the logged-in user
// lacks the Pengaturan right.
QWidget* BuatFfPengaturan(QWidget* induk = nullptr);
// The change of password (every user).
QWidget* BuatFfRubahPassword(QWidget* induk = nullptr);

// Registers "FfPengaturan" and "FfRubahPassword" as child screens of the
// main window (the ribbon's "pengaturan" and "rubahpassword" open them).
// Call once before the main window opens.
void DaftarLayarAdmin();

}  // namespace vandrel
