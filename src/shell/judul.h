#pragma once
#include <QString>

namespace vandrel {

// The window title shared by the main window and the desktop:
// the "TitleBar" settings row when its text is longer than 2 characters, else
// the text of "Judul.ini" (its line breaks counted) when it has at least 5
// characters, else the program's name; every CR LF becomes one blank.
QString AturanJudul(const QString& judulDb, const QString& teksJudulIni,
                    const QString& namaProgram);

// Nilai01 of the first Pengaturan row of kind "TitleBar"; empty when there is
// none or the table cannot be read.
QString BacaJudulDB();

// The whole of "Judul.ini" in the program folder (every line followed by
// CR LF); empty when missing.
QString BacaTeksJudulIni();

// Applies the rule to the current database and program folder, stores the
// result in JudulAktif and returns it.
QString BacaJudul();

}  // namespace vandrel
