#pragma once
// What a save compares before it writes: each value its result depends on,
// as the file holds it now (read inside the save's transaction) against
// what the screen showed. Numbers are compared as the screen writes them:
// the file's value written by tulisAngka against the screen's text, so a
// stored "1000.00" or "55000.000000000007" is the "1000" or "55000" shown.
// Texts are compared as shown, the blanks around them aside. Every
// difference is kept, so that one message names them all.
#include <QString>
#include <QStringList>

namespace vandrel {

class BandingLayar {
public:
    // How a message writes a value ("55.000", "2 bulan"); none: as compared.
    using Tulis = QString (*)(const QString&);

    // A number named `apa` ("total tagihan 202403P001"); true when the file
    // holds what the screen showed (written as the screen writes numbers,
    // or the very text stored).
    bool angka(const QString& apa, const QString& diFile, const QString& diLayar, Tulis tulis = nullptr);
    // A text named `apa`; true when the file holds what the screen showed.
    bool teks(const QString& apa, const QString& diFile, const QString& diLayar);

    bool sama() const { return beda_.isEmpty(); }
    // Every difference in the order compared, in one sentence that ends with
    // `akhir` (": tagihan belum disimpan."); each names the file's value and
    // the value shown ("kosong" for an empty one). Empty when none differs.
    QString pesan(const QString& akhir) const;

private:
    void catat(const QString& apa, const QString& diFile, const QString& diLayar);
    QStringList beda_;
};

}  // namespace vandrel
