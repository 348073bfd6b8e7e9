// Both meter entry screens for real against a file that moves under them:
// the class or its values changed by another connection between the read
// and the click, another file put at the path, the file moved away and back.
#include "bantu.h"
#include "billing/ccmeterinput.h"
#include "billing/ccmeterinputadd.h"
#include "controls/widgets/glossbutton.h"
#include "simpanterkunci.h"
#include "tunggu.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

using namespace vandrel;
using namespace vandrel::billing;

namespace {

template <class Layar>
class MeterUbah : public test::UjiMeterInput<Layar> {
protected:
    using Uji = test::UjiMeterInput<Layar>;
    static constexpr bool kLima = std::is_same_v<Layar, CcMeterInputAdd>;

    void SetUp() override {
        this->db.golonganG1(" Rumah ");
        // G2: bounds 5, 10, 15, 20; prices 2000 … 4000; Beban 7000.
        this->db.golongan("G2", {"Niaga", "5", "10", "15", "20", "2000", "2500", "3000", "3500", "4000", "7000", "0"});
        this->db.pelanggan("P0001", "Budi", "Jl. Mawar 5", "G1", "1200");
        Uji::SetUp();
    }
    Layar& l() { return *this->layar; }
    void ketik(QLineEdit* e, const QString& teks) {
        e->setFocus();
        QTest::keyClicks(e, teks);
    }
    // The code and the reading typed, the display computed once.
    void isi(const QString& meter) {
        ketik(l().TxtPelangganKode, "P0001");
        ketik(l().TxtMeterBaru, meter);
        l().AturHitunganMeter();
    }
    // One click of SIMPAN; the one message it showed ("" when none).
    QString simpan() {
        this->pesan.clear();
        QTest::mouseClick(l().CmdSimpan, Qt::LeftButton);
        EXPECT_LE(this->pesan.shown().size(), 1u);
        return this->pesan.shown().empty() ? QString() : this->pesan.last().teks;
    }
    // After a refusal: nothing written, the customer's position shown as
    // `lama`, the typed reading kept and computed, the focus on it.
    void periksaDitolak(const QString& lama, const QString& baru, const QString& meterFile) {
        EXPECT_EQ(this->jumlahTagihan(), "0");
        EXPECT_EQ(this->meter("P0001"), meterFile);
        EXPECT_EQ(l().TxtMeterLama->text(), lama);
        EXPECT_EQ(l().TxtMeterBaru->text(), baru);
        EXPECT_EQ(l().TxtVolume->text(), QString::number(baru.toInt() - lama.toInt()));
        EXPECT_EQ(l().focusWidget(), l().TxtMeterBaru);
    }
    // The next SIMPAN saves the bill of what the screen shows.
    void simpanSeperti(const QString& total, const QString& lama, const QString& baru) {
        ASSERT_EQ(l().TxtTotal->text(), total);
        const QString golongan = l().TxtPelangganGolongan->text().trimmed();
        const QString pesan = simpan();
        if (kLima) EXPECT_EQ(pesan, "");
        else EXPECT_EQ(pesan, "Data berhasil disimpan, silakan lanjutkan");
        EXPECT_EQ(this->jumlahTagihan(), "1");
        EXPECT_EQ(this->tagihan("Total"), total);
        EXPECT_EQ(this->tagihan("Golongan"), golongan);
        EXPECT_EQ(this->tagihan("MeterLama"), lama);
        EXPECT_EQ(this->meter("P0001"), baru);
    }
    // Another copy of the program keeping the file locked until the test
    // lets it go.
    std::unique_ptr<test::TahanKunci> tahanKunci() {
        const QString path = this->db.conn().path();
        auto k = std::make_unique<test::TahanKunci>(path, BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString()));
        EXPECT_TRUE(k->ok()) << k->error().toStdString();
        return k;
    }
    // The database file moved away from its path and back (mv).
    bool pindahkan(bool pergi) {
        const QByteArray path = QFile::encodeName(this->db.conn().path());
        const QByteArray jauh = path + ".jauh";
        return pergi ? std::rename(path.constData(), jauh.constData()) == 0
                     : std::rename(jauh.constData(), path.constData()) == 0;
    }
};

using KeduaLayar = ::testing::Types<CcMeterInputAdd, CcMeterInput>;
class NamaLayar {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, CcMeterInputAdd> ? "FiveLevels" : "ThreeLevels";
    }
};
TYPED_TEST_SUITE(MeterUbah, KeduaLayar, NamaLayar);

const QString kDibacaUlang = QStringLiteral(" Data pelanggan sekarang dibaca ulang dari file; periksa lalu simpan lagi.");

}  // namespace

// Another counter changes the customer's class, or a value of the class,
// between the screen's read and the click: the save is refused naming the
// file's value, nothing is written, the screen shows the file's class with
// the reading as typed; the next SIMPAN bills what is then shown, which is
// what the file holds.
TYPED_TEST(MeterUbah, ASaveAfterTheClassChangedIsRefusedThenPricedAsTheFileHolds) {
    using L = TypeParam;
    struct Kasus {
        const char* nama;
        const char* sql;
        const char* pesan;
        std::function<QLabel*(L&)> label;  // shows the file's value after the refusal
        const char* nilai;
        const char* total[2];  // five levels, three levels (volume 45)
    };
    const Kasus kasus[] = {
        {"customer moved to another class",
         "UPDATE MasterPelanggan SET Golongan = 'G2', GolonganNama = 'Niaga' WHERE Kode = 'P0001'",
         "Golongan pelanggan P0001 di file sekarang G2, bukan G1 seperti di layar: tagihan belum disimpan.",
         [](L& s) { return s.TxtPelangganGolongan; }, "G2", {"162000", "134500"}},
        {"a price of the class", "UPDATE MasterGolongan SET Harga2 = '1700' WHERE Kode = 'G1'",
         "Harga level 2 golongan G1 di file sekarang 1700, bukan 1500 seperti di layar: tagihan belum disimpan.",
         [](L& s) { return s.TxtHarga[1]; }, "1700", {"93000", "83000"}},
        {"a bound of the class", "UPDATE MasterGolongan SET Meter1 = '15' WHERE Kode = 'G1'",
         "Batas level 1 golongan G1 di file sekarang 15, bukan 10 seperti di layar: tagihan belum disimpan.",
         [](L& s) { return s.TxtGolonganMeter[0]; }, "15", {"88500", "78500"}},
        {"the fixed charge", "UPDATE MasterGolongan SET Beban = '6500' WHERE Kode = 'G1'",
         "Beban golongan G1 di file sekarang 6500, bukan 5000 seperti di layar: tagihan belum disimpan.",
         [](L& s) { return s.TxtBeban; }, "6500", {"92500", "82500"}},
        {"the class name the customer carries",
         "UPDATE MasterPelanggan SET GolonganNama = 'Niaga' WHERE Kode = 'P0001'",
         "Nama golongan pelanggan P0001 di file sekarang Niaga, bukan Rumah Tangga seperti di layar: tagihan belum "
         "disimpan.",
         [](L& s) { return s.TxtPelangganGolonganNama; }, "Niaga", {"91000", "81000"}},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        ASSERT_TRUE(this->db.conn().exec("DELETE FROM MasterTagihan"));
        ASSERT_TRUE(this->db.conn().exec("UPDATE MasterPelanggan SET Golongan = 'G1', GolonganNama = ' Rumah Tangga ', "
                                         "Meter = '1200' WHERE Kode = 'P0001'"));
        ASSERT_TRUE(this->db.conn().exec("UPDATE MasterGolongan SET Meter1 = '10', Harga2 = '1500', Beban = '5000' "
                                         "WHERE Kode = 'G1'"));
        this->buka();
        this->isi("1245");
        ASSERT_EQ(this->layar->TxtTotal->text(), this->kLima ? "91000" : "81000");
        ASSERT_NO_FATAL_FAILURE(this->ubahDiFile(test::UbahanFile::KoneksiLain, {QString::fromLatin1(k.sql)}));

        EXPECT_EQ(this->simpan().toStdString(), (QString::fromLatin1(k.pesan) + kDibacaUlang).toStdString());
        this->periksaDitolak("1200", "1245", "1200");
        EXPECT_EQ(k.label(*this->layar)->text().trimmed(), k.nilai);
        ASSERT_NO_FATAL_FAILURE(this->simpanSeperti(k.total[this->kLima ? 0 : 1], "1200", "1245"));
    }
}

// A bound, a price and both fixed charges of the class changed together:
// one refusal names all four with the file's values, and the next SIMPAN
// bills them as then shown.
TYPED_TEST(MeterUbah, EveryValueOfTheClassThatChangedIsNamedInOneRefusal) {
    this->isi("1245");
    ASSERT_NO_FATAL_FAILURE(this->ubahDiFile(test::UbahanFile::KoneksiLain,
                                             {"UPDATE MasterGolongan SET Meter1 = '15', Harga2 = '1700', "
                                              "Beban = '6500', Sumbangan = '1500' WHERE Kode = 'G1'"}));
    EXPECT_EQ(this->simpan().toStdString(),
              ("Batas level 1 golongan G1 di file sekarang 15, bukan 10 seperti di layar; harga level 2 golongan G1 "
               "di file sekarang 1700, bukan 1500 seperti di layar; beban golongan G1 di file sekarang 6500, bukan "
               "5000 seperti di layar; sumbangan golongan G1 di file sekarang 1500, bukan 1000 seperti di layar: "
               "tagihan belum disimpan." +
               kDibacaUlang)
                  .toStdString());
    this->periksaDitolak("1200", "1245", "1200");
    // 15 x 1000 + 5 x 1700 + then 10 x 2000, 10 x 2500, 5 x 3000 (five
    // levels) or 25 x 2000 (three), + 6500 + 1500.
    ASSERT_NO_FATAL_FAILURE(this->simpanSeperti(this->kLima ? "91500" : "81500", "1200", "1245"));
}

// The customer read from another file put at the path, then its meter
// moved by another counter in that file: the save is refused naming the
// position that file holds (not as the first write after the file was
// replaced: the screen showed that file's data), and the screen then shows
// what that file holds.
TYPED_TEST(MeterUbah, TheRefusalAfterAReplacedFileShowsWhatTheNewFileHolds) {
    ASSERT_NO_FATAL_FAILURE(this->ubahDiFile(test::UbahanFile::FileDiganti,
                                             {"UPDATE MasterPelanggan SET Meter = '1300' WHERE Kode = 'P0001'"}));
    this->isi("1400");
    ASSERT_EQ(this->layar->TxtMeterLama->text(), "1300");
    ASSERT_NO_FATAL_FAILURE(this->ubahDiFile(test::UbahanFile::KoneksiLain,
                                             {"UPDATE MasterPelanggan SET Meter = '1350' WHERE Kode = 'P0001'"}));

    EXPECT_EQ(this->simpan().toStdString(),
              ("Meter pelanggan P0001 di file sekarang 1350, bukan 1300 seperti di layar: tagihan belum disimpan." +
               kDibacaUlang)
                  .toStdString());
    this->periksaDitolak("1350", "1400", "1350");
    ASSERT_NO_FATAL_FAILURE(this->simpanSeperti(this->layar->TxtTotal->text(), "1350", "1400"));
}

// The customer read from another file put at the path (a backup put back):
// the first SIMPAN saves there what the screen shows.
TYPED_TEST(MeterUbah, ASaveRightAfterAReadFromAFilePutAtThePathIsNotRefused) {
    ASSERT_NO_FATAL_FAILURE(this->ubahDiFile(test::UbahanFile::FileDiganti,
                                             {"UPDATE MasterPelanggan SET Meter = '1300' WHERE Kode = 'P0001'"}));
    this->isi("1345");
    ASSERT_EQ(this->layar->TxtMeterLama->text(), "1300");
    ASSERT_NO_FATAL_FAILURE(this->simpanSeperti(this->kLima ? "91000" : "81000", "1300", "1345"));
}

const QString kHilang =
    QStringLiteral("File database tidak ditemukan lagi di lokasinya: file itu sudah dihapus atau dipindahkan");

// A code typed while the file is away says once why no customer shows, not
// at every key; after the file is back the first read finds the customer.
TYPED_TEST(MeterUbah, ACodeTypedWhileTheFileIsAwaySaysWhyOnceAndIsFoundOnceItIsBack) {
    ASSERT_TRUE(this->pindahkan(true));
    this->pesan.clear();
    this->isi("1245");
    ASSERT_EQ(this->pesan.shown().size(), 1u);  // one message for the five keys
    EXPECT_EQ(this->pesan.last().teks, "Data pelanggan tidak bisa dibaca:\n" + kHilang);
    EXPECT_EQ(this->layar->TxtPelangganNama->text(), "");
    EXPECT_EQ(this->layar->TxtMeterLama->text(), "");
    ASSERT_TRUE(this->pindahkan(false));

    EXPECT_EQ(this->simpan().toStdString(),
              ("Pelanggan P0001 ada di file, tetapi tidak tampil di layar: tagihan belum disimpan." + kDibacaUlang)
                  .toStdString());
    EXPECT_EQ(this->layar->TxtPelangganNama->text(), "Budi");
    this->periksaDitolak("1200", "1245", "1200");
    ASSERT_NO_FATAL_FAILURE(this->simpanSeperti(this->kLima ? "91000" : "81000", "1200", "1245"));
}

// The file away, the operator told so for one code: the box emptied (BARU
// on the five-level screen, the code erased on the other) and a code typed
// again says it again, once.
TYPED_TEST(MeterUbah, AFileAwayIsSaidAgainForTheNextCodeTyped) {
    ASSERT_TRUE(this->pindahkan(true));
    this->pesan.clear();
    this->ketik(this->l().TxtPelangganKode, "P0001");
    ASSERT_EQ(this->pesan.shown().size(), 1u);
    if constexpr (TestFixture::kLima) {
        QTest::mouseClick(this->l().CmdBaru, Qt::LeftButton);
    } else {
        this->l().TxtPelangganKode->selectAll();
        QTest::keyClick(this->l().TxtPelangganKode, Qt::Key_Delete);
    }
    EXPECT_EQ(this->pesan.shown().size(), 1u);
    this->ketik(this->l().TxtPelangganKode, "P0002");
    ASSERT_EQ(this->pesan.shown().size(), 2u);
    EXPECT_EQ(this->pesan.last().teks, "Data pelanggan tidak bisa dibaca:\n" + kHilang);
    EXPECT_EQ(this->layar->TxtPelangganNama->text(), "");
    ASSERT_TRUE(this->pindahkan(false));
}

// A customer shown, the file away at the click: the save is refused saying
// so, the customer stays shown (a failed read tells nothing of it), and the
// first SIMPAN after the file is back saves.
TYPED_TEST(MeterUbah, ACustomerShownStaysThroughARefusalWhileTheFileIsAwayAndIsSavedOnceItIsBack) {
    this->isi("1245");
    ASSERT_TRUE(this->pindahkan(true));
    EXPECT_EQ(this->simpan().toStdString(), ("Tagihan gagal disimpan:\n" + kHilang + ": data belum disimpan.").toStdString());
    EXPECT_EQ(this->layar->TxtPelangganNama->text(), "Budi");
    ASSERT_TRUE(this->pindahkan(false));
    this->periksaDitolak("1200", "1245", "1200");
    ASSERT_NO_FATAL_FAILURE(this->simpanSeperti(this->kLima ? "91000" : "81000", "1200", "1245"));
}

// A code typed while another copy keeps the file locked longer than the
// old wait: the window keeps answering, the typed code stays, nothing is
// said or shown as no customer; once the lock goes the customer shows.
TYPED_TEST(MeterUbah, ACodeTypedUnderAnotherCopysLockIsLookedUpWhenTheLockGoes) {
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    this->ketik(this->l().TxtPelangganKode, "P000");
    this->pesan.clear();
    auto kunci = this->tahanKunci();
    ASSERT_TRUE(kunci->ok());
    test::CelahLoop celah;
    QTest::keyClicks(this->l().TxtPelangganKode, "1");
    ASSERT_TRUE(test::Tunggu([&] { return celah.lamaMs() >= test::kTahanKunciMs; }, "the lock held"));
    EXPECT_EQ(this->l().TxtPelangganKode->text(), "P0001");
    EXPECT_EQ(this->l().TxtPelangganNama->text(), "");
    EXPECT_TRUE(this->pesan.shown().empty()) << this->pesan.texts().join('|').toStdString();
    kunci->lepas();
    celah.lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(test::Tunggu([&] { return !this->l().TxtPelangganNama->text().isEmpty(); }, "the look-up"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(this->l().TxtPelangganKode->text(), "P0001");
    EXPECT_EQ(this->l().TxtPelangganNama->text(), "Budi");
    EXPECT_EQ(this->l().TxtMeterLama->text(), "1200");
    EXPECT_EQ(this->l().TxtHarga[0]->text(), "1000");
    EXPECT_TRUE(this->pesan.shown().empty()) << this->pesan.texts().join('|').toStdString();
}

// SIMPAN while another copy keeps the file locked longer than the old wait:
// a wait window, the window answering, and the bill saved once when the
// lock goes.
TYPED_TEST(MeterUbah, ASaveUnderAnotherCopysLockWaitsAndSavesOnceWhenTheLockGoes) {
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    this->isi("1245");
    auto kunci = this->tahanKunci();
    ASSERT_TRUE(kunci->ok());
    QString pesan;
    const test::HasilTunggu h =
        test::SimpanSaatTerkunci(*kunci, test::AkhirTunggu::Lepas, [&] { pesan = this->simpan(); });
    EXPECT_TRUE(h.tampak);
    EXPECT_TRUE(h.dilepas);
    EXPECT_LT(h.celahMs, test::CelahLoop::kBatasMs);
    EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
    EXPECT_EQ(pesan, this->kLima ? QString() : QStringLiteral("Data berhasil disimpan, silakan lanjutkan"));
    EXPECT_EQ(this->jumlahTagihan(), "1");
    EXPECT_EQ(this->tagihan("MeterBaru"), "1245");
    EXPECT_EQ(this->meter("P0001"), "1245");
}

// Batal in the wait, or the wait's limit: nothing written, the file said to
// be locked, what was typed kept; the next SIMPAN on a free file saves.
TYPED_TEST(MeterUbah, AGivenUpSaveWritesNothingAndSaysTheFileIsLocked) {
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    this->isi("1245");
    for (const test::AkhirTunggu akhir : {test::AkhirTunggu::Batal, test::AkhirTunggu::Batas}) {
        const bool batal = akhir == test::AkhirTunggu::Batal;
        SCOPED_TRACE(batal ? "Batal" : "the limit");
        tunggu.setBatas(batal ? test::kBatasTungguUjiMs : 300);
        auto kunci = this->tahanKunci();
        ASSERT_TRUE(kunci->ok());
        QString pesan;
        const test::HasilTunggu h = test::SimpanSaatTerkunci(*kunci, akhir, [&] { pesan = this->simpan(); });
        EXPECT_TRUE(h.tampak);
        EXPECT_EQ(h.batal, batal);
        EXPECT_LT(h.celahMs, test::CelahLoop::kBatasMs);
        EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
        EXPECT_EQ(pesan, "Tagihan gagal disimpan:\nFile database sedang dikunci oleh program lain");
        EXPECT_EQ(this->l().TxtPelangganNama->text(), "Budi");
        kunci->lepas();
        this->periksaDitolak("1200", "1245", "1200");
    }
    ASSERT_NO_FATAL_FAILURE(this->simpanSeperti(this->kLima ? "91000" : "81000", "1200", "1245"));
}
