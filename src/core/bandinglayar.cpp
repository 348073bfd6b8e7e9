/*
 * Gathers the mismatches between stored and shown values into beda_. Each angka or teks call adds
 * at most one entry through catat, and pesan joins the entries in call order, so a caller compares
 * every value first and then reads sama or pesan.
 */
#include "core/bandinglayar.h"

#include "core/angka.h"

namespace vandrel {

namespace {
QString atauKosong(const QString& n) { return n.isEmpty() ? QStringLiteral("kosong") : n; }
}  // namespace

bool BandingLayar::angka(const QString& apa, const QString& diFile, const QString& diLayar, Tulis tulis) {
    // A stored "1000.00" reads as 1000 and is written back as "1000", the form the screen shows.
    const QString file = tulisAngka(bacaAngka(diFile));
    const QString layar = diLayar.trimmed();
    // Shown as stored is shown too (an empty box for an empty value).
    if (file == layar || diFile.trimmed() == layar) return true;
    // tulis only formats the two values in the message; the comparison above uses the unformatted
    // texts.
    catat(apa, tulis ? tulis(file) : file, tulis ? tulis(layar) : layar);
    return false;
}

bool BandingLayar::teks(const QString& apa, const QString& diFile, const QString& diLayar) {
    const QString file = diFile.trimmed();
    const QString layar = diLayar.trimmed();
    if (file == layar) return true;
    catat(apa, file, layar);
    return false;
}

void BandingLayar::catat(const QString& apa, const QString& diFile, const QString& diLayar) {
    beda_ << QStringLiteral("%1 di file sekarang %2, bukan %3 seperti di layar")
                 .arg(apa, atauKosong(diFile), atauKosong(diLayar));
}

QString BandingLayar::pesan(const QString& akhir) const {
    if (beda_.isEmpty()) return {};
    QString p = beda_.join(QStringLiteral("; ")) + akhir;
    // p is never empty here because beda_ holds at least one entry, so its first character can be
    // capitalised.
    p[0] = p[0].toUpper();
    return p;
}

}  // namespace vandrel
