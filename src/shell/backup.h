#pragma once
#include <QString>
#include <QStringList>

namespace vandrel {

// The external backup programs started as the user leaves the program, one
// per letter D to J. Each name comes from the program's registry store, key
// "AutoBackup", value named after the letter (default "AutoBackupD.exe" and
// so on); only the file name is used, always in the program folder. An empty
// name switches that program off.
QString KunciProgramBackup();
QStringList ProgramBackup(const QString& huruf);
// Starts the programs of the given letters that exist in the program folder,
// in order, minimised, without a shell; a program that cannot be started is
// passed over silently.
void JalankanProgramBackup(const QString& huruf);

inline constexpr const char* kBackupSaatTutup = "DEFGHIJ";   // closing the main window
inline constexpr const char* kBackupSaatKeluar = "DE";       // "Keluar" on the login

}  // namespace vandrel
