// The lists' record for a probe from outside: a line as each fill ends, and
// the rows, column digests and totals on a signal.
#include "petadaftar.h"
#include "shellfixture.h"
#include "tunggu.h"

#include "masters/families/formdaftar.h"
#include "masters/regions/wilayah.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <memory>

using namespace vandrel;

namespace {

// A fixture whose test sets path to the file that the list record is written to.
class PetaDaftarTest : public test::ShellFixture {
protected:
    // The record's lines, each split at its tabs.
    QList<QStringList> baca() const {
        // A missing file reads as no lines; the empty piece after each line's final newline is
        // skipped.
        QFile f(path);
        QList<QStringList> v;
        if (!f.open(QIODevice::ReadOnly)) return v;
        for (const QByteArray& b : f.readAll().split('\n'))
            if (!b.isEmpty()) v << QString::fromUtf8(b).split(QLatin1Char('\t'));
        return v;
    }
    // The test takes one reading before the fill and one after it, and checks that the record's
    // time stamp lies between the two.
    static double sekarang() {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    QString path;
};

}  // namespace

TEST_F(PetaDaftarTest, AFillsEndAndTheListOnTheSignal) {
    buatDatabase();
    db::Conn& c = sambung();
    for (const char* kode : {"W2", "W1", "W3"})
        ASSERT_TRUE(c.exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, 'x')", {QString::fromLatin1(kode)}));
    path = home->file("daftar.txt");
    // The destructor also runs when an ASSERT leaves the test early, so the record is removed and
    // the variable cleared for the next test.
    struct Pulihkan {
        ~Pulihkan() {
            BatalPetaDaftar();
            qunsetenv("VANDREL_PETA_DAFTAR");
        }
    } pulihkan;
    // With the variable unset, PasangPetaDaftar refuses to set up the record.
    qunsetenv("VANDREL_PETA_DAFTAR");
    EXPECT_FALSE(PasangPetaDaftar());
    qputenv("VANDREL_PETA_DAFTAR", path.toLocal8Bit());
    ASSERT_TRUE(PasangPetaDaftar());

    const double sebelum = sekarang();
    std::unique_ptr<masters::FormDaftar> f(masters::BuatAbMasterWilayah());
    f->show();
    ASSERT_TRUE(test::TungguIsi(*f));
    const double sesudah = sekarang();
    QList<QStringList> v = baca();
    // After the first fill there is exactly one line: "siap", the time, the screen's name and its
    // row count of 3, in nine fields.
    ASSERT_EQ(v.size(), 1);
    ASSERT_EQ(v[0].size(), 9);
    EXPECT_EQ(v[0][0], "siap");
    EXPECT_GE(v[0][1].toDouble(), sebelum);
    EXPECT_LE(v[0][1].toDouble(), sesudah);
    EXPECT_EQ(v[0][2], "AbMasterWilayah");
    EXPECT_EQ(v[0][3], "3");

    // The list is written after the signal, not during the raise, so the test waits until the
    // "siap", "isi" and "akhir" lines are all there.
    ASSERT_EQ(std::raise(SIGUSR2), 0);
    ASSERT_TRUE(test::Tunggu([&] { return baca().size() == 3; }, "the list written on the signal"));
    v = baca();
    EXPECT_EQ(v[2], QStringList{"akhir"});
    const QStringList& isi = v[1];
    ASSERT_GE(isi.size(), 9);
    EXPECT_EQ(isi.mid(0, 4), (QStringList{"isi", "AbMasterWilayah", "3", "0"}));
    RingkasanKolom kode;
    for (const char* k : {"W1", "W2", "W3"}) kode.tambah(k);
    // A column digest is written as the column name, "=", and h in hex, here built from W1, W2 and
    // W3.
    EXPECT_TRUE(isi.contains("Kode=" + QString::number(kode.h, 16))) << isi.join(' ').toStdString();
}
