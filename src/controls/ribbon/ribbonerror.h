#pragma once
#include <QString>
#include <stdexcept>

namespace vandrel {

// A failure of the ribbon that reaches its caller: the add operations, the
// theme write, LoadBackground and ButtonCenter throw it. It carries the
// error number, the source (who raised it) and the description.
class RibbonError : public std::runtime_error {
public:
    RibbonError(int nomor, QString sumber, QString keterangan);

    int nomor() const { return nomor_; }
    const QString& sumber() const { return sumber_; }
    const QString& keterangan() const { return keterangan_; }

private:
    int nomor_;
    QString sumber_;
    QString keterangan_;
};

namespace ribbon {

// Error numbers.
constexpr int ErrIndeksDiLuar = 9;        // a table is full (32nd tab or category, 92nd button)
constexpr int ErrTipeTidakCocok = 13;     // ButtonCenter given a value that is no truth value
constexpr int ErrAksesBerkas = 75;        // the temporary picture file cannot be written
constexpr int ErrObjekKosong = 91;        // AddButton without an image list
constexpr int ErrResourceTidakAda = 326;  // no such picture in the theme's set
constexpr int ErrGambarTidakSah = 481;    // the picture cannot be read
constexpr int ErrNomorGambar = 35600;     // picture number outside the image list

// The number of a system failure: the system's error code combined with
// 10000 by bitwise OR (code 80 gives 10064, code 3 gives 10003).
constexpr int nomorErrorSistem(int kode) { return kode | 10000; }

// The system's message text for an error code.
QString teksErrorSistem(int kode);

// The program file's name without its extension followed by the suffix,
// e.g. "vandrel.cLoadResPicture".
QString sumberError(const QString& akhiran);

}  // namespace ribbon
}  // namespace vandrel
