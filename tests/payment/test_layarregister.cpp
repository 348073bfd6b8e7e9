// The payments register, the payment record form and its search picker as
// screens: widgets offscreen, a real database file, scripted messages, a
// fixed clock and a recording printer.
#include "klikbaris.h"
#include "simpanterkunci.h"
#include "tunggu.h"
#include "../masters/bantu.h"
#include "controls/layar/kitlayar.h"
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "fixture.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/ccpembayarantagihaninput.h"
#include "core/fileteks.h"
#include "core/format.h"
#include "payment/daftarbayar.h"
#include "core/koneksi.h"
#include "payment/cetakrekam.h"
#include "platform/apppaths.h"
#include "platform/catatanubah.h"
#include "platform/cetakrekam.h"
#include "platform/twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

const QDate kHariIni(2024, 3, 31);
// Every way a wait on another copy's lock ends.
const test::AkhirTunggu kSemuaAkhir[] = {test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal, test::AkhirTunggu::Batas};
// What a read given up on another copy's lock says.
const QString kTakTerbacaDikunci =
    QStringLiteral("Data tidak dapat dibaca dari database.\r\nFile database sedang dikunci oleh program lain");

// A control's name, or its address when it has none.
QString namaKontrol(const QWidget* w) {
    if (!w) return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::number(reinterpret_cast<quintptr>(w), 16) : w->objectName();
}

// The names of the controls Tab reaches from the focused one, `n` of them
// with the first (a box made of an inner line edit counts as the box).
QStringList urutanTab(std::size_t n) {
    auto fokus = []() -> QWidget* {
        QWidget* w = QApplication::focusWidget();
        if (w && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QDateTimeEdit*>(w->parentWidget())))
            w = w->parentWidget();
        return w;
    };
    std::vector<QWidget*> jalan = {fokus()};
    for (std::size_t i = 0; i < 3 * n && jalan.size() < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (fokus() != jalan.back()) jalan.push_back(fokus());
    }
    QStringList nama;
    for (QWidget* w : jalan) nama << namaKontrol(w);
    return nama;
}

QStringList namaSemua(const std::vector<QWidget*>& w) {
    QStringList nama;
    for (QWidget* x : w) nama << namaKontrol(x);
    return nama;
}

class LayarRegister : public BasisBayar {
protected:
    void SetUp() override {
        BasisBayar::SetUp();
        ModVariableGlobal::Header1 = QStringLiteral("PDAM Tirta & Co");
        ModVariableGlobal::Header2 = QStringLiteral("Jl. <Raya> 1");
        ModVariableGlobal::Header3 = QStringLiteral("Telp 123");
    }
    // A payment as the payment screen writes it.
    void bayar(const QString& faktur, const QString& tanggalIso, const QString& rekening = QStringLiteral("1000"),
               const QString& tagihanKode = QStringLiteral("T"), const QString& kodePelanggan = QStringLiteral("P1")) {
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (MasterPelangganKode, MasterPelangganNama, "
                             "MasterPelangganAlamat, MasterPelangganGolonganKode, MasterPelangganGolonganNama, "
                             "Faktur, Tanggal, TagihanKode, TagihanBulan, TotalRekening, Denda, Terlambat, "
                             "TotalDenda, TotalTagihan, Pembayaran, Kembali) VALUES "
                             "(?,'Budi','Jl. Mawar','R1','Rumah Tangga',?,?,?,'Maret 2024',?,'500','1','500',?,"
                             "'20000',?)"),
              {kodePelanggan, faktur, tanggalIso, tagihanKode, rekening,
               QString::number(rekening.toLongLong() + 500), QStringLiteral("0")});
    }
    static QString iso(const QDate& d, const QString& jam = QStringLiteral("00:00:00")) {
        return d.toString(Qt::ISODate) + QLatin1Char(' ') + jam;
    }
    // Shown, and waited for as the user waits: until its list and its
    // customer codes are in.
    std::unique_ptr<CcPembayaranTagihan> buka() {
        auto r = std::make_unique<CcPembayaranTagihan>();
        r->show();
        EXPECT_TRUE(test::TungguIsi(*r));
        return r;
    }
    // Shown, then given the date range `dari`..`sampai` to fill in slices of
    // three rows without a time limit; the fill asked for is running.
    std::unique_ptr<CcPembayaranTagihan> bukaRentangIrisanKecil(const QDate& dari, const QDate& sampai) {
        auto r = buka();
        r->pengisi().irisan().setBatasIrisan(3);
        r->pengisi().irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
        r->TxtTanggal1->setDate(dari);
        r->TxtTanggal2->setDate(sampai);
        EXPECT_TRUE(r->sedangMengisi());
        return r;
    }
    // A column of the list once the screen's reads are over.
    static QStringList kolom(const CcPembayaranTagihan& r, int c) {
        EXPECT_TRUE(test::TungguIsi(r));
        QStringList s;
        for (int i = 0; i < r.model->rowCount(); ++i) s << r.model->teks(i, c);
        return s;
    }
    // A date range's payments by plain SQL (every payment with `semua`):
    // their Fakturs in the list's order, each one's row as barisTampil
    // gives it, and the three totals as the register shows them.
    struct MenurutSql {
        QStringList faktur;
        QStringList total;
        QStringList baris;
    };
    MenurutSql menurutSql(const QDate& dari, const QDate& sampai, bool semua = false) {
        MenurutSql m;
        const QString syarat = QStringLiteral(" FROM PembayaranTagihan WHERE Faktur <> ''") +
                               (semua ? QString() : QStringLiteral(" AND Tanggal >= ? AND Tanggal <= ?"));
        const QVariantList nilai = semua ? QVariantList() : QVariantList{BatasTanggal(dari), BatasTanggal(sampai)};
        const db::RecordSet rs = conn().query(
            QStringLiteral("SELECT Faktur, ifnull(TotalRekening, ''), ifnull(TotalTagihan, '')") + syarat +
                QStringLiteral(" ORDER BY Faktur"),
            nilai);
        for (int i = 0; i < rs.jumlah(); ++i) {
            m.faktur << rs.nilai(i, 0).toString();
            m.baris << rs.nilai(i, 0).toString() + QLatin1Char('|') + rs.nilai(i, 1).toString() + QLatin1Char('|') +
                           rs.nilai(i, 2).toString();
        }
        for (const char* kolom : {"TotalRekening", "TotalDenda", "TotalTagihan"})
            m.total << FormatRibuan64(conn().scalar(QStringLiteral("SELECT total(%1)").arg(QLatin1String(kolom)) +
                                                        syarat, nilai)->toLongLong());
        return m;
    }
    // Each row of the list as "Faktur|TotalRekening|TotalTagihan".
    static QStringList barisTampil(const CcPembayaranTagihan& r) {
        EXPECT_TRUE(test::TungguIsi(r));
        QStringList s;
        for (int i = 0; i < r.model->rowCount(); ++i)
            s << r.model->teks(i, 1) + QLatin1Char('|') + r.model->teks(i, 5) + QLatin1Char('|') + r.model->teks(i, 9);
        return s;
    }
    // `n` payments "F000000" … in one go, with whole amounts: payment i
    // dated `hariMundur` days (an expression of i) before today, by default
    // one a day back over 700 days.
    void banyakBayar(int n, const char* hariMundur = "i % 700") {
        jalan(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                             "INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening, TotalDenda, TotalTagihan) "
                             "SELECT printf('F%06d', i), date(?, '-' || (") +
                  QLatin1String(hariMundur) +
                  QStringLiteral(") || ' days') || ' 00:00:00', 1000 + i % 97, i % 5 * 100, "
                                 "1000 + i % 97 + i % 5 * 100 FROM n"),
              {n, kHariIni.toString(Qt::ISODate)});
    }
    static QStringList totalTampil(const CcPembayaranTagihan& r) {
        EXPECT_TRUE(test::TungguIsi(r));
        return {r.total[0]->text(), r.total[1]->text(), r.total[2]->text()};
    }
    // Another copy of the program on the same file.
    std::unique_ptr<db::Conn> salinanLain() {
        auto c = std::make_unique<db::Conn>();
        EXPECT_TRUE(c->buka(path_, KunciInstalasi().value_or(QString()))) << c->error().toStdString();
        return c;
    }
    static void tulis(db::Conn& c, const QString& sql, const QVariantList& p) {
        EXPECT_TRUE(c.exec(sql, p)) << c.error().toStdString();
    }

    static void pilih(CcPembayaranTagihan& r, int baris) {
        EXPECT_TRUE(test::TungguIsi(r));
        r.LV1->selectRow(baris);
    }
    // `tombol` pressed while another copy keeps the file locked, the wait
    // ended as `akhir` says: the wait window showed and went, the window
    // answered throughout; the lock is let go after.
    void tekanSaatTerkunci(test::AkhirTunggu akhir, GlossButton* tombol) {
        test::TungguKunciUji tunggu(akhir == test::AkhirTunggu::Batas ? 300 : test::kBatasTungguUjiMs);
        test::TahanKunci kunci(path_, KunciInstalasi().value_or(QString()));
        EXPECT_TRUE(kunci.ok()) << kunci.error().toStdString();
        if (!kunci.ok()) return;
        const test::HasilTunggu h =
            test::SimpanSaatTerkunci(kunci, akhir, [&] { QTest::mouseClick(tombol, Qt::LeftButton); });
        EXPECT_TRUE(h.tampak);
        EXPECT_LT(h.celahMs, test::CelahLoop::kBatasMs);
        EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
        EXPECT_EQ(h.dilepas, akhir == test::AkhirTunggu::Lepas);
    }

    FixedClock jam_{QDateTime(kHariIni, QTime(12, 5))};
    ScriptedPesan pesan_;
    RecordingShell shell_;
};

TEST_F(LayarRegister, DateRangeThroughTheScreen) {
    bayar(QStringLiteral("A-31"), iso(kHariIni.addDays(-31)));
    bayar(QStringLiteral("B-30"), iso(kHariIni.addDays(-30)));
    bayar(QStringLiteral("C-00"), iso(kHariIni));
    bayar(QStringLiteral("D-jam"), iso(kHariIni, QStringLiteral("10:00:00")));
    bayar(QStringLiteral("PEM-1"), iso(kHariIni.addDays(1)));
    auto r = buka();
    EXPECT_EQ(r->model->columnCount(), 12);
    EXPECT_EQ(kolom(*r, 1), (QStringList{"B-30", "C-00"}));
    EXPECT_EQ(kolom(*r, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(kolom(*r, 2), (QStringList{"3/1/2024", "3/31/2024"}));
    EXPECT_EQ(r->InfoTanggal1->text(), "01-Mar-2024");
    EXPECT_EQ(r->total[0]->text(), "2,000");
    EXPECT_EQ(r->l[0]->text(), "TotalRekening");
    // Tomorrow's payment is listed when the last day moves on by one.
    r->TxtTanggal2->setDate(kHariIni.addDays(1));
    EXPECT_EQ(kolom(*r, 1), (QStringList{"B-30", "C-00", "D-jam", "PEM-1"}));
    // First day after the last: nothing, totals 0.
    r->TxtTanggal1->setDate(kHariIni.addDays(2));
    ASSERT_TRUE(test::TungguIsi(*r));
    EXPECT_EQ(r->model->rowCount(), 0);
    EXPECT_EQ(r->total[0]->text(), "0");
    EXPECT_EQ(r->total[2]->text(), "0");
    // Unticked: every payment in Faktur order, a time of day shown.
    QTest::mouseClick(r->OpsiFilterTanggal, Qt::LeftButton);
    EXPECT_EQ(kolom(*r, 1), (QStringList{"A-31", "B-30", "C-00", "D-jam", "PEM-1"}));
    EXPECT_EQ(r->model->teks(3, 2), "3/31/2024 10:00:00 AM");
    EXPECT_EQ(r->total[1]->text(), "2,500");
}

// The list and the search read their cells in Faktur order from one index,
// never from the wide payment rows: a cell added to the list without its
// column in the index would make every fill read the whole table again.
TEST_F(LayarRegister, TheUntickedFillAndTheSearchAreReadFromTheListIndexAlone) {
    const masters::AnggotaDaftar a = AnggotaPembayaranTagihan();
    QVariantList cari{QStringLiteral("x")}, kosong;
    // Read in slices as well, the rowid after the index's columns.
    const std::pair<QString, QVariantList> kueri[] = {
        {masters::sqlIsi(a), {}},
        {masters::sqlPencarian(a), {QStringLiteral("x")}},
        {masters::sqlIsiBertahap(a, {}, {}, kosong), {}},
        {masters::sqlPencarianBertahap(a, {}, {}, cari), cari}};
    for (const auto& [sql, p] : kueri) {
        const db::RecordSet plan = conn().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, p);
        ASSERT_EQ(plan.jumlah(), 1) << sql.toStdString();
        EXPECT_TRUE(plan.nilai(0, "detail").toString().contains("COVERING INDEX ix_PembayaranTagihan_Daftar"))
            << plan.nilai(0, "detail").toString().toStdString();
    }
}

// The register with its date range condition at hand.
class RegisterSyarat : public CcPembayaranTagihan {
public:
    QString syaratIsi(QVariantList& params) const { return syaratTambahan(Kueri::Isi, params); }
};

// A fill of the opening's range, read to its end (its span read first).
void isiSampaiAkhir(CcPembayaranTagihan& r) {
    r.IsiLV1();
    ASSERT_TRUE(r.tuntaskanIsi());
    ASSERT_FALSE(r.sedangMengisi());
}

// The date range read in slices walks the list's index in its order, the
// date taken from each entry (never the wide payment rows): no sort of the
// range's rows before the first row, nor after a slice's last row; the walk
// covers only the span of Fakturs the range holds, a continuation from its
// own row on.
TEST_F(LayarRegister, ADateRangeInSlicesWalksTheListIndexWithoutASort) {
    bayar(QStringLiteral("0-lama"), iso(kHariIni.addDays(-40)));
    bayar(QStringLiteral("A-1"), iso(kHariIni));
    bayar(QStringLiteral("B-1"), iso(kHariIni.addDays(-1)));
    bayar(QStringLiteral("C-1"), iso(kHariIni.addDays(-40)));
    RegisterSyarat r;
    isiSampaiAkhir(r);
    QVariantList rentang;
    const QString syarat = r.syaratIsi(rentang);
    ASSERT_EQ(rentang.size(), 4);
    // The span's bounds as the file holds them.
    const auto teks = [](const QVariant& v) { return v.value<db::TeksMentah>().bait; };
    EXPECT_EQ(teks(rentang[2]), "A-1");
    EXPECT_EQ(teks(rentang[3]), "B-1");
    const masters::AnggotaDaftar a = AnggotaPembayaranTagihan();
    const qint64 a1 = conn().scalar(QStringLiteral("SELECT rowid FROM PembayaranTagihan WHERE Faktur = 'A-1'"))->toLongLong();
    for (const masters::TitikLanjut& mulai : {masters::TitikLanjut{}, masters::TitikLanjut{{QStringLiteral("A-1")}, {a1}}}) {
        QVariantList p = rentang;
        const QString sql = masters::sqlIsiBertahap(a, syarat, mulai, p);
        const db::RecordSet plan = conn().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, p);
        QStringList langkah;
        for (int i = 0; i < plan.jumlah(); ++i) langkah << plan.nilai(i, "detail").toString();
        SCOPED_TRACE(langkah.join(QStringLiteral(" / ")).toStdString());
        EXPECT_FALSE(langkah.join(' ').contains(QStringLiteral("TEMP B-TREE")));
        EXPECT_TRUE(langkah.join(' ').contains(QStringLiteral("COVERING INDEX ix_PembayaranTagihan_Daftar (Faktur>? AND Faktur<?)")));
        // The first statement starts at the span's first Faktur; a
        // continuation binds no lower bound of the span (its own wins).
        EXPECT_EQ(std::count_if(p.begin(), p.end(), [&](const QVariant& v) { return teks(v) == "A-1"; }),
                  mulai.nilai.isEmpty() ? 3 : 2);
        EXPECT_EQ(conn().query(sql, p).jumlah(), mulai.nilai.isEmpty() ? 2 : 1);
    }
}

// A date range filled in slices of a few rows lists each payment of the
// range once, by Faktur, whatever the order of their days or of their
// writing; the totals are the range's.
TEST_F(LayarRegister, ADateRangeInSlicesListsEachPaymentOnceInOrderWithItsTotals) {
    const QDate dari = kHariIni.addDays(-40), sampai = kHariIni.addDays(-5);
    // Fakturs, days and the order of writing each in an order of their own.
    struct Bayar {
        QString faktur;
        QDate tanggal;
        qint64 rekening;
    };
    std::vector<Bayar> dalam;
    qint64 jumlah = 0;
    for (int i = 0; i < 30; ++i) {
        const Bayar b{QStringLiteral("F%1").arg((i * 7) % 30, 2, 10, QLatin1Char('0')),
                      kHariIni.addDays(-((i * 11) % 60)), 1000 + i};
        bayar(b.faktur, iso(b.tanggal), QString::number(b.rekening));
        if (b.tanggal < dari || b.tanggal > sampai) continue;
        dalam.push_back(b);
        jumlah += b.rekening;
    }
    std::sort(dalam.begin(), dalam.end(), [](const Bayar& x, const Bayar& y) { return x.faktur < y.faktur; });
    QStringList harap;
    for (const Bayar& b : dalam) harap << QString::number(b.rekening);
    ASSERT_GT(harap.size(), 10);

    const auto r = bukaRentangIrisanKecil(dari, sampai);
    EXPECT_EQ(kolom(*r, 5), harap);
    EXPECT_EQ(r->total[0]->text(), FormatRibuan64(jumlah));
}

// Payments outside the range between two of its own in the list's order: a
// slice whose time is up stops on the entry its scan reached, listing none
// outside the range, and the next goes on from there.
TEST_F(LayarRegister, ADateRangeScanStopsOnTimeBetweenItsPayments) {
    bayar(QStringLiteral("A1"), iso(kHariIni));
    for (int i = 0; i < 20; ++i)
        bayar(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), iso(kHariIni.addDays(-100)));
    bayar(QStringLiteral("Z1"), iso(kHariIni.addDays(-1)));
    auto r = buka();
    r->pengisi().irisan().setLamaIrisan(0);
    QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(r->sedangMengisi());
    EXPECT_EQ(r->model->rowCount(), 1);
    EXPECT_EQ(kolom(*r, 1), (QStringList{"A1", "Z1"}));
    EXPECT_EQ(r->total[0]->text(), "2,000");
}

// A range whose payments come late in the list's order: the walk starts at
// its first Faktur, so the first slice, its time already up, lists it
// without passing over the entries before.
TEST_F(LayarRegister, ADateRangeWalkStartsAtItsFirstFaktur) {
    for (int i = 0; i < 20; ++i)
        bayar(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), iso(kHariIni.addDays(-100)));
    bayar(QStringLiteral("Z1"), iso(kHariIni));
    bayar(QStringLiteral("Z2"), iso(kHariIni.addDays(-1)));
    auto r = buka();
    r->pengisi().irisan().setLamaIrisan(0);
    QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
    EXPECT_GE(r->model->rowCount(), 1);
    EXPECT_EQ(kolom(*r, 1), (QStringList{"Z1", "Z2"}));
    EXPECT_EQ(r->total[0]->text(), "2,000");
}

// A range whose Fakturs lie among many other payments, some of them inside
// its span of Fakturs, filled in slices of a few rows: exactly its payments,
// in Faktur order, with their totals; an empty range lists nothing.
TEST_F(LayarRegister, ADateRangeAmongOtherPaymentsListsExactlyItsOwn) {
    const QDate dari = kHariIni.addDays(-10), sampai = kHariIni.addDays(-2);
    QStringList harap;
    qint64 jumlah = 0;
    for (int i = 0; i < 60; ++i) {
        // P020..P039 by Faktur are the range's days, but every fifth of them.
        const bool dalam = i >= 20 && i < 40 && i % 5 != 0;
        const QDate hari = dalam ? dari.addDays(i % 9) : kHariIni.addDays(i % 2 ? -40 : 0);
        bayar(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), iso(hari), QString::number(1000 + i));
        if (!dalam) continue;
        harap << QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
        jumlah += 1000 + i;
    }
    const auto r = bukaRentangIrisanKecil(dari, sampai);
    EXPECT_EQ(kolom(*r, 1), harap);
    EXPECT_EQ(r->total[0]->text(), FormatRibuan64(jumlah));

    r->TxtTanggal1->setDate(kHariIni.addDays(-30));
    r->TxtTanggal2->setDate(kHariIni.addDays(-20));
    EXPECT_EQ(kolom(*r, 1), QStringList{});
    EXPECT_EQ(r->total[0]->text(), FormatRibuan64(0));
}

// Payments saved after a fill, outside the Fakturs its range held then: the
// refill reads the range's span again and lists them.
TEST_F(LayarRegister, ADateRangeRefillListsPaymentsSavedOutsideTheEarlierSpan) {
    bayar(QStringLiteral("F10"), iso(kHariIni));
    bayar(QStringLiteral("F20"), iso(kHariIni.addDays(-1)));
    auto r = buka();
    EXPECT_EQ(kolom(*r, 1), (QStringList{"F10", "F20"}));
    bayar(QStringLiteral("F05"), iso(kHariIni));
    bayar(QStringLiteral("F30"), iso(kHariIni.addDays(-2)));
    QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
    EXPECT_EQ(kolom(*r, 1), (QStringList{"F05", "F10", "F20", "F30"}));
}

// A fill of a new date range first reads the range's span of Fakturs, a
// few days a step while the window answers: until its rows come the list
// keeps the rows it had, its totals are blank and it says it is filling.
// A refill of the same range with the file as it was reads no span again.
TEST_F(LayarRegister, ANewDateRangeReadsItsSpanInStepsBeforeItsFill) {
    QStringList harap;
    for (int i = 0; i < 10; ++i) {
        bayar(QStringLiteral("F%1").arg(i), iso(kHariIni.addDays(-40 - i)));
        harap << QStringLiteral("F%1").arg(i);
    }
    bayar(QStringLiteral("N1"), iso(kHariIni));
    auto r = buka();
    ASSERT_EQ(kolom(*r, 1), QStringList{"N1"});
    r->setHariLangkahRentang(1);
    r->TxtTanggal1->setDate(kHariIni.addDays(-60));
    EXPECT_TRUE(r->sedangMengisi());
    // Posted after the first step: answered while 60 days are still to read.
    bool dijawab = false;
    QStringList selamaBaca;
    QString totalSelamaBaca = QStringLiteral("?");
    QTimer::singleShot(0, r.get(), [&] {
        dijawab = r->sedangMengisi();
        for (int i = 0; i < r->model->rowCount(); ++i) selamaBaca << r->model->teks(i, 1);
        totalSelamaBaca = r->total[0]->text();
    });
    EXPECT_EQ(kolom(*r, 1), harap + QStringList{"N1"});
    EXPECT_TRUE(dijawab);
    EXPECT_EQ(selamaBaca, QStringList{"N1"});
    EXPECT_EQ(totalSelamaBaca, "");
    EXPECT_EQ(r->total[0]->text(), "11,000");
    // Refresh with nothing changed: the fill starts at once.
    r->pengisi().irisan().setBatasIrisan(2);
    r->pengisi().irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
    QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
    EXPECT_EQ(r->model->rowCount(), 2);
    EXPECT_EQ(kolom(*r, 1), harap + QStringList{"N1"});
}

// Payments written at every turn of the event loop while the span is read
// (the counter's other copies at work): the fill that waited for the read
// still comes when the read is done, and lists the range as read.
TEST_F(LayarRegister, ADateRangeFillsWhileOtherWritesGoOnDuringItsSpanRead) {
    bayar(QStringLiteral("F1"), iso(kHariIni.addDays(-40)));
    bayar(QStringLiteral("N1"), iso(kHariIni));
    auto r = buka();
    r->setHariLangkahRentang(1);
    int ditulis = 0;
    QTimer penulis;
    penulis.setInterval(0);
    QObject::connect(&penulis, &QTimer::timeout, [&] {
        if (!r->sedangMengisi() || r->model->mengisi()) return penulis.stop();
        bayar(QStringLiteral("L%1").arg(++ditulis, 3, 10, QLatin1Char('0')), iso(kHariIni.addDays(-90)));
    });
    r->TxtTanggal1->setDate(kHariIni.addDays(-60));
    penulis.start();
    EXPECT_EQ(kolom(*r, 1), (QStringList{"F1", "N1"}));
    EXPECT_GT(ditulis, 10);
}

// Fakturs of every kind (letters of both cases, '_' '[' '{' that sort
// between the upper and the lower case letters by their bytes, bytes that
// are not UTF-8), over single days and longer ranges, filled in slices of
// a few rows:
// the register lists what plain SQL gives, in its order, with its totals.
TEST_F(LayarRegister, ADateRangeListsWhatTheFileHoldsWhateverItsFakturs) {
    const char* faktur[] = {"a-001", "B-002", "P_004", "PA005", "pa006", "plg002261", "PLG002262",
                            "[x",    "{y",    "_z",    "Zz",    "z",     "bad"};
    int i = 0;
    for (const char* f : faktur) {
        bayar(QString::fromLatin1(f), iso(kHariIni.addDays(-(i % 4))), QString::number(1000 + 7 * i));
        ++i;
    }
    jalan(QStringLiteral("UPDATE PembayaranTagihan SET Faktur = CAST(x'c328' AS TEXT) WHERE Faktur = 'bad'"));
    auto r = buka();
    r->pengisi().irisan().setBatasIrisan(3);
    r->pengisi().irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
    const std::pair<int, int> rentang[] = {{0, 0}, {-1, -1}, {-2, -2}, {-3, -3}, {-3, 0}, {-2, -1}, {-10, -3}, {-9, -5}};
    for (const auto& [awal, akhir] : rentang) {
        const QDate dari = kHariIni.addDays(awal), sampai = kHariIni.addDays(akhir);
        SCOPED_TRACE(dari.toString(Qt::ISODate).toStdString() + " .. " + sampai.toString(Qt::ISODate).toStdString());
        {
            const QSignalBlocker b1(r->TxtTanggal1), b2(r->TxtTanggal2);
            r->TxtTanggal1->setDate(dari);
            r->TxtTanggal2->setDate(sampai);
        }
        QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
        const MenurutSql m = menurutSql(dari, sampai);
        EXPECT_EQ(kolom(*r, 1), m.faktur);
        EXPECT_EQ(totalTampil(*r), m.total);
    }
}

// Another copy adds payments (each Faktur after every other) and moves
// payments (their Tanggal edited) into the range's first day while the
// register reads the range's span a day a step, after that day was read:
// the fill that waited for the read lists them, without a Refresh.
TEST_F(LayarRegister, PaymentsWrittenIntoTheRangeWhileItsSpanIsReadAreListed) {
    const QDate dari = kHariIni.addDays(-60);
    bayar(QStringLiteral("F1"), iso(kHariIni.addDays(-40)));
    bayar(QStringLiteral("N1"), iso(kHariIni));
    for (int i = 1; i <= 90; ++i) bayar(QStringLiteral("Y%1").arg(i, 3, 10, QLatin1Char('0')), iso(kHariIni.addDays(-100)));
    auto r = buka();
    r->setHariLangkahRentang(1);
    const auto lain = salinanLain();
    int ditulis = 0;
    QTimer penulis;
    penulis.setInterval(0);
    QObject::connect(&penulis, &QTimer::timeout, [&] {
        // Only while the span is read: the fill has not begun.
        if (!r->sedangMengisi() || r->model->mengisi() || ditulis == 90) return penulis.stop();
        ++ditulis;
        tulis(*lain, QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening, TotalDenda, "
                                    "TotalTagihan) VALUES (?, ?, '1000', '500', '1500')"),
              {QStringLiteral("Z%1").arg(ditulis, 3, 10, QLatin1Char('0')), iso(dari)});
        tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur = ?"),
              {iso(dari), QStringLiteral("Y%1").arg(ditulis, 3, 10, QLatin1Char('0'))});
    });
    r->TxtTanggal1->setDate(dari);
    penulis.start();
    ASSERT_TRUE(test::TungguIsi(*r));
    const MenurutSql m = menurutSql(dari, kHariIni);
    EXPECT_EQ(kolom(*r, 1), m.faktur);
    EXPECT_EQ(totalTampil(*r), m.total);
    EXPECT_GT(ditulis, 10);
    EXPECT_EQ(m.faktur.size(), 2 + 2 * ditulis);
}

// A bulk add by another copy while the span is read logs the whole table
// as changed: nothing tells which payments moved, so the fill that waited
// for the read walks without a bound and lists them all; the next fill of
// the same dates reads the span again.
TEST_F(LayarRegister, PaymentsAddedInBulkWhileTheSpanIsReadAreListed) {
    const QDate dari = kHariIni.addDays(-20);
    bayar(QStringLiteral("F1"), iso(kHariIni.addDays(-10)));
    bayar(QStringLiteral("N1"), iso(kHariIni));
    auto r = buka();
    r->setHariLangkahRentang(1);
    const auto lain = salinanLain();
    bool ditulis = false;
    int giliran = 0;
    QTimer penulis;
    penulis.setInterval(0);
    QObject::connect(&penulis, &QTimer::timeout, [&] {
        if (!r->sedangMengisi() || r->model->mengisi()) return penulis.stop();
        // A few turns in: the range's first day, where it writes, was read.
        if (ditulis || ++giliran < 3) return;
        ditulis = true;
        db::Transaksi t(*lain);
        EXPECT_TRUE(db::hentikanCatatanTambah(*lain, QStringLiteral("PembayaranTagihan")));
        tulis(*lain, QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES ('Z001', ?)"), {iso(dari)});
        EXPECT_TRUE(db::lanjutkanCatatanTambah(*lain, QStringLiteral("PembayaranTagihan")));
        EXPECT_TRUE(t.commit());
    });
    r->TxtTanggal1->setDate(dari);
    penulis.start();
    ASSERT_TRUE(test::TungguIsi(*r));
    EXPECT_TRUE(ditulis);
    EXPECT_EQ(kolom(*r, 1), (QStringList{"F1", "N1", "Z001"}));
    tulis(*lain, QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES ('Z002', ?)"), {iso(dari)});
    QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
    EXPECT_EQ(kolom(*r, 1), menurutSql(dari, kHariIni).faktur);
}

// The same while the fill runs, in slices of three rows, after its first
// slice: a new payment and a moved one, both past every Faktur the range
// held when the fill began, are listed at its end, without a Refresh.
TEST_F(LayarRegister, PaymentsWrittenIntoTheRangeWhileItFillsAreListed) {
    const QDate dari = kHariIni.addDays(-10), sampai = kHariIni.addDays(-2);
    for (int i = 0; i < 12; ++i) bayar(QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')), iso(dari.addDays(i % 5)));
    bayar(QStringLiteral("Y001"), iso(kHariIni.addDays(-60)));
    const auto r = bukaRentangIrisanKecil(dari, sampai);
    const auto lain = salinanLain();
    int barisSaatDitulis = -1;
    QTimer penulis;
    penulis.setInterval(0);
    QObject::connect(&penulis, &QTimer::timeout, [&] {
        if (!r->model->mengisi()) return;  // the span is still read
        barisSaatDitulis = r->model->rowCount();
        tulis(*lain, QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening, TotalDenda, "
                                    "TotalTagihan) VALUES ('Z001', ?, '1000', '500', '1500')"),
              {iso(sampai)});
        tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur = 'Y001'"), {iso(dari)});
        penulis.stop();
    });
    penulis.start();
    ASSERT_TRUE(test::TungguIsi(*r));
    const MenurutSql m = menurutSql(dari, sampai);
    EXPECT_EQ(kolom(*r, 1), m.faktur);
    EXPECT_EQ(totalTampil(*r), m.total);
    EXPECT_EQ(m.faktur.size(), 14);
    EXPECT_GE(barisSaatDitulis, 1);
    EXPECT_LT(barisSaatDitulis, 12);
}

// Another copy writes behind where a date range's fill stands (slices of
// three rows, the write made as the second slice's rows are shown, the
// fill standing at "pa006"): at the fill's end, without a Refresh, the
// register lists what plain SQL gives for the range, in its order, with
// its amounts and its three totals; the payment selected meanwhile stays
// selected while it is listed, and none is when it went. The Fakturs sort
// otherwise by bytes than under NOCASE (`[` `_` `{`, letters of both
// cases), an amount may be NULL.
TEST_F(LayarRegister, WritesBehindARangesFillAreTakenInAtItsEnd) {
    const QDate dari = kHariIni.addDays(-10), sampai = kHariIni.addDays(-2), luar = kHariIni.addDays(-40);
    const QString tambah = QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening, TotalDenda, "
                                          "TotalTagihan) VALUES (?, ?, ?, '500', ?)");
    using Tulis = std::function<void(db::Conn&)>;
    struct Kasus {
        const char* nama;
        Tulis tulis;
        const char* pilih;  // the payment selected before the write
    };
    const Kasus kasus[] = {
        {"a payment added behind",
         [&](db::Conn& c) { tulis(c, tambah, {QStringLiteral("  AAA-r1"), iso(dari), "7000", "7500"}); }, "B-002"},
        {"amounts raised behind",
         [&](db::Conn& c) {
             tulis(c, QStringLiteral("UPDATE PembayaranTagihan SET TotalRekening = TotalRekening + 100000, "
                                     "TotalTagihan = TotalTagihan + 100000 WHERE Faktur = 'a-001'"), {});
         }, "a-001"},
        {"a Faktur moved from ahead to behind",
         [&](db::Conn& c) { tulis(c, QStringLiteral("UPDATE PembayaranTagihan SET Faktur = '000-r2' WHERE Faktur = '{y'"), {}); },
         "P_004"},
        {"a Faktur moved from behind to ahead",
         [&](db::Conn& c) { tulis(c, QStringLiteral("UPDATE PembayaranTagihan SET Faktur = 'zzz-r3' WHERE Faktur = '_z'"), {}); },
         "[x"},
        {"moved into the range behind",
         [&](db::Conn& c) { tulis(c, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur = '0out'"), {iso(dari.addDays(1), QStringLiteral("08:00:00"))}); },
         "B-002"},
        {"moved out of the range behind",
         [&](db::Conn& c) { tulis(c, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur = 'B-002'"), {iso(luar)}); },
         "B-002"},
        {"deleted behind",
         [&](db::Conn& c) { tulis(c, QStringLiteral("DELETE FROM PembayaranTagihan WHERE Faktur = '_z'"), {}); }, "_z"},
        {"amounts emptied (NULL) behind",
         [&](db::Conn& c) {
             tulis(c, QStringLiteral("UPDATE PembayaranTagihan SET TotalRekening = NULL, TotalTagihan = NULL "
                                     "WHERE Faktur = '[x'"), {});
         }, "[x"},
        {"a Faktur's case changed and its amount with it",
         [&](db::Conn& c) {
             tulis(c, QStringLiteral("UPDATE PembayaranTagihan SET Faktur = 'A-001', TotalRekening = '5' WHERE Faktur = 'a-001'"), {});
         }, "pa006"},
        {"deleted behind and its rowid taken by a new payment",
         [&](db::Conn& c) {
             const qint64 rowid = c.scalar(QStringLiteral("SELECT rowid FROM PembayaranTagihan WHERE Faktur = '[x'"))->toLongLong();
             tulis(c, QStringLiteral("DELETE FROM PembayaranTagihan WHERE Faktur = '[x'"), {});
             tulis(c, QStringLiteral("INSERT INTO PembayaranTagihan (rowid, Faktur, Tanggal, TotalRekening, TotalDenda, "
                                     "TotalTagihan) VALUES (?, '1new', ?, '3', '0', '3')"), {rowid, iso(dari)});
         }, "B-002"},
        {"a bulk add (the whole table logged)",
         [&](db::Conn& c) {
             db::Transaksi t(c);
             EXPECT_TRUE(db::hentikanCatatanTambah(c, QStringLiteral("PembayaranTagihan")));
             tulis(c, tambah, {QStringLiteral(" bulk"), iso(dari), "11", "11"});
             EXPECT_TRUE(db::lanjutkanCatatanTambah(c, QStringLiteral("PembayaranTagihan")));
             EXPECT_TRUE(t.commit());
         }, "B-002"},
        {"more payments added than are read one by one",
         [&](db::Conn& c) {
             db::Transaksi t(c);
             for (int i = 0; i < masters::IsiDaftar::kBarisAmbilMaks + 50; ++i)
                 tulis(c, tambah, {QStringLiteral("0m%1").arg(i, 3, 10, QLatin1Char('0')), iso(dari), "1", "1"});
             EXPECT_TRUE(t.commit());
         }, "B-002"},
    };
    const auto lain = salinanLain();
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        jalan(QStringLiteral("DELETE FROM PembayaranTagihan"));
        const char* faktur[] = {"[x", "_z", "a-001", "B-002", "P_004", "pa006", "PLG002261", "Zz", "{y"};
        int i = 0;
        for (const char* f : faktur) {
            bayar(QString::fromLatin1(f), iso(dari.addDays(i % 5), QStringLiteral("0%1:15:00").arg(i)),
                  QString::number(1000 + 7 * i));
            ++i;
        }
        bayar(QStringLiteral("0out"), iso(luar), QStringLiteral("2000"));
        bayar(QStringLiteral("zout"), iso(luar), QStringLiteral("3000"));
        const auto r = bukaRentangIrisanKecil(dari, sampai);
        r->pengisi().irisan().setLamaUmumkan(0);
        int barisSaatDitulis = -1;
        QObject::connect(r->model, &QAbstractItemModel::rowsInserted, r.get(), [&] {
            if (barisSaatDitulis >= 0 || !r->model->mengisi() || r->model->rowCount() < 6) return;
            barisSaatDitulis = r->model->rowCount();
            const int p = r->model->blok().cari(0, QByteArray(k.pilih));
            ASSERT_GE(p, 0);
            r->LV1->selectRow(p);
            k.tulis(*lain);
            // The rest in larger slices: a refill of 2,000 rows in slices of
            // three repaints the window some 700 times, a minute under the
            // sanitizers on a busy machine.
            r->pengisi().irisan().setBatasIrisan(500);
        });
        ASSERT_TRUE(test::TungguIsi(*r));
        EXPECT_EQ(barisSaatDitulis, 6);
        const MenurutSql m = menurutSql(dari, sampai);
        EXPECT_EQ(kolom(*r, 1), m.faktur);
        EXPECT_EQ(totalTampil(*r), m.total);
        QStringList rekening;
        for (const QString& f : m.faktur)
            rekening << conn().scalar(QStringLiteral("SELECT TotalRekening FROM PembayaranTagihan WHERE Faktur = ?"), {f})
                            ->toString();
        EXPECT_EQ(kolom(*r, 5), rekening);
        const QString pilih = QString::fromLatin1(k.pilih);
        EXPECT_EQ(r->kunciTerpilih(), m.faktur.contains(pilih) ? pilih : QString());
        EXPECT_EQ(r->barisTerpilih() >= 0, m.faktur.contains(pilih));
    }
}

// Whether the list's rows are SQL's, saying where they first differ.
::testing::AssertionResult samaBaris(const QStringList& tampil, const QStringList& sql) {
    if (tampil == sql) return ::testing::AssertionSuccess();
    qsizetype i = 0;
    while (i < tampil.size() && i < sql.size() && tampil[i] == sql[i]) ++i;
    return ::testing::AssertionFailure() << tampil.size() << " rows listed, " << sql.size() << " by SQL; row " << i
                                         << ": listed \"" << tampil.value(i).toStdString() << "\", SQL \""
                                         << sql.value(i).toStdString() << "\"";
}

// Another copy's writes made as the fill of a register of 40,000 payments
// (the whole list, and a year's range of about 21,000) stands at its 8,000th
// row, in slices of 2,000 rows: 60 or so each of payments added through
// the list, amounts changed, payments deleted, Fakturs moved to the end and
// to the front, dates moved out of the range and into it (some 500 rows).
// At the fill's end, without another fill, the list's rows, their amounts
// and the three totals are what plain SQL gives, the view knows every row.
TEST_F(LayarRegister, HundredsOfWritesBehindAFillAreTakenInWithoutARefill) {
    banyakBayar(40000);
    const QDate dari = kHariIni.addDays(-365);
    const auto lain = salinanLain();
    const auto tulisSemua = [&](const QString& akhiran) {
        tulis(*lain, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 60) "
                                    "INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening, TotalDenda, "
                                    "TotalTagihan) SELECT printf('F%06d', i * 661) || ?, ?, 7, 0, 7 FROM n"),
              {akhiran, iso(kHariIni)});
        for (const char* sql :
             {"UPDATE PembayaranTagihan SET TotalRekening = TotalRekening + 13, TotalTagihan = TotalTagihan + 13 "
              "WHERE rowid % 661 = 1",
              "DELETE FROM PembayaranTagihan WHERE rowid % 661 = 2",
              "UPDATE PembayaranTagihan SET Faktur = 'G' || Faktur WHERE rowid % 661 = 3",
              "UPDATE PembayaranTagihan SET Faktur = 'E' || Faktur WHERE rowid % 661 = 4",
              "UPDATE PembayaranTagihan SET Tanggal = '2019-01-01 00:00:00' WHERE rowid % 661 = 5"})
            tulis(*lain, QString::fromLatin1(sql), {});
        tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE rowid % 661 = 6"), {iso(kHariIni)});
    };
    for (const bool rentang : {false, true}) {
        SCOPED_TRACE(rentang ? "a year's range" : "the whole list");
        auto r = buka();
        r->OpsiFilterTanggal->setChecked(rentang);
        r->TxtTanggal1->setDate(dari);
        ASSERT_TRUE(test::TungguIsi(*r));
        test::IrisanBaris(r->pengisi().irisan(), 2000);
        bool ditulis = false;
        test::SekaliSaatMengisi(*r->model, 8000, [&](int) {
            ditulis = true;
            tulisSemua(rentang ? QStringLiteral("r") : QStringLiteral("s"));
        });
        QSignalSpy isi(r->model, &QAbstractItemModel::modelReset);
        QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
        ASSERT_TRUE(test::TungguIsi(*r));
        EXPECT_TRUE(ditulis);
        EXPECT_EQ(isi.count(), 1);
        const MenurutSql m = menurutSql(dari, kHariIni, !rentang);
        EXPECT_TRUE(samaBaris(barisTampil(*r), m.baris));
        EXPECT_EQ(totalTampil(*r), m.total);
        EXPECT_EQ(r->LV1->verticalHeader()->count(), r->model->rowCount());
    }
}

// Payments of long ago whose Fakturs sort before or after every Faktur of
// a date range (3,000 payments, four a day, Fakturs in date order; the range
// the last 100 days: some 400), moved into the range by another copy: two
// before a Refresh, one while it fills. The Refresh lists them, with the
// totals, without another fill, and its walk stays on the range's own
// Fakturs: it takes fewer than twice the database's steps of a Refresh
// without them (a span widened to them walks every payment).
TEST_F(LayarRegister, WritesWideningTheRangesSpanAreTakenInWithoutLengtheningTheFill) {
    banyakBayar(3000, "(2999 - i) / 4");
    for (const char* f : {"A0000", "A0001", "Z0001"})
        bayar(QString::fromLatin1(f), iso(kHariIni.addDays(-2000)), QStringLiteral("4000"));
    const QDate dari = kHariIni.addDays(-100);
    const auto lain = salinanLain();
    auto r = buka();
    r->TxtTanggal1->setDate(dari);
    ASSERT_TRUE(test::TungguIsi(*r));
    test::IrisanBaris(r->pengisi().irisan(), 50);
    const auto refresh = [&] {
        qint64 langkah = 0;
        conn().setPengawasLangkah([&langkah] { return ++langkah < 0; }, 100);
        QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
        const bool selesai = test::TungguIsi(*r);
        conn().setPengawasLangkah({});
        EXPECT_TRUE(selesai);
        return langkah;
    };
    const qint64 tenang = refresh();
    tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur IN ('A0001', 'Z0001')"),
          {iso(kHariIni)});
    bool ditulis = false;
    QObject::connect(r->model, &QAbstractItemModel::rowsInserted, r.get(), [&] {
        if (ditulis || !r->model->mengisi() || r->model->rowCount() < 100) return;
        ditulis = true;
        tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur = 'A0000'"), {iso(kHariIni)});
    });
    QSignalSpy isi(r->model, &QAbstractItemModel::modelReset);
    const qint64 langkah = refresh();
    EXPECT_TRUE(ditulis);
    EXPECT_EQ(isi.count(), 1);
    EXPECT_LT(langkah, 2 * tenang) << tenang;
    const MenurutSql m = menurutSql(dari, kHariIni);
    EXPECT_EQ(m.faktur.mid(0, 2), (QStringList{"A0000", "A0001"}));
    EXPECT_EQ(m.faktur.value(m.faktur.size() - 1), "Z0001");
    EXPECT_TRUE(samaBaris(barisTampil(*r), m.baris));
    EXPECT_EQ(totalTampil(*r), m.total);
}

// The same over Fakturs that sort otherwise under NOCASE than by bytes or
// among the range's own ("f…" in lower case, "_", "[", "{"), bytes that are
// not UTF-8, and a payment of NULL amounts: moved into the range by another copy before
// a Refresh and while it fills, they are listed as SQL lists them, with the
// totals, without another fill.
TEST_F(LayarRegister, HostileFakturMovedIntoTheRangeIsListedAsSqlListsIt) {
    banyakBayar(3000, "(2999 - i) / 4");
    const QString lama = iso(kHariIni.addDays(-2000));
    for (const char* f : {"f000001x", "F_0001", "F[0001", "F{0001", "a0000", "zz"})
        bayar(QString::fromLatin1(f), lama, QStringLiteral("4000"));
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening, TotalTagihan) "
                         "VALUES (CAST(X'46FF3031' AS TEXT), ?, 7, 7), ('Fnull', ?, NULL, NULL)"),
          {lama, lama});
    const QDate dari = kHariIni.addDays(-100);
    const auto lain = salinanLain();
    auto r = buka();
    r->TxtTanggal1->setDate(dari);
    ASSERT_TRUE(test::TungguIsi(*r));
    test::IrisanBaris(r->pengisi().irisan(), 50);
    tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur IN ('f000001x', 'F_0001', "
                                "'zz') OR Faktur = CAST(X'46FF3031' AS TEXT)"),
          {iso(kHariIni)});
    bool ditulis = false;
    test::SekaliSaatMengisi(*r->model, 100, [&](int) {
        ditulis = true;
        tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE Faktur IN ('F[0001', "
                                    "'F{0001', 'a0000', 'Fnull')"),
              {iso(kHariIni)});
    });
    QSignalSpy isi(r->model, &QAbstractItemModel::modelReset);
    QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*r));
    EXPECT_TRUE(ditulis);
    EXPECT_EQ(isi.count(), 1);
    const MenurutSql m = menurutSql(dari, kHariIni);
    EXPECT_TRUE(m.faktur.contains(QStringLiteral("F{0001")));
    EXPECT_TRUE(samaBaris(barisTampil(*r), m.baris));
    EXPECT_EQ(totalTampil(*r), m.total);
}

// Another copy writes exactly between the read of what was written behind
// a fill and the change of the list (a payment added, an amount changed, a
// payment deleted, a Faktur moved): in the first round of taking in only,
// or in each of its first six rounds (more than are taken in at once, the
// rest at the event loop's next turns). The list shown, and its totals, are
// the file's.
TEST_F(LayarRegister, WritesMadeWhileTheTakeInPutsItsRowsInAreInTheListShown) {
    banyakBayar(3000);
    const auto lain = salinanLain();
    auto r = buka();
    r->OpsiFilterTanggal->setChecked(false);
    ASSERT_TRUE(test::TungguIsi(*r));
    test::IrisanBaris(r->pengisi().irisan(), 500);
    bool ditulis = false;
    QObject::connect(r->model, &QAbstractItemModel::rowsInserted, r.get(), [&] {
        if (ditulis || !r->model->mengisi() || r->model->rowCount() < 1000) return;
        ditulis = true;
        tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET TotalRekening = 1 WHERE rowid = 1"), {});
    });
    int ke = 0;
    for (const int putaranTulis : {1, 6}) {
        SCOPED_TRACE(putaranTulis);
        ditulis = false;
        int putaran = 0;
        r->pengisi().kait.setelahBaca = [&] {
            if (putaran++ >= putaranTulis) return;
            ++ke;
            tulis(*lain, QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening, TotalDenda, "
                                        "TotalTagihan) VALUES (?, ?, 9, 0, 9)"),
                  {QStringLiteral("F001000x%1").arg(ke), iso(kHariIni)});
            tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET TotalRekening = TotalRekening + 3, "
                                        "TotalTagihan = TotalTagihan + 3 WHERE rowid = ?"), {10 + ke});
            tulis(*lain, QStringLiteral("DELETE FROM PembayaranTagihan WHERE rowid = ?"), {20 + ke});
            tulis(*lain, QStringLiteral("UPDATE PembayaranTagihan SET Faktur = 'G' || Faktur WHERE rowid = ?"),
                  {2000 + ke});
        };
        QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
        const bool selesai = test::TungguIsi(*r);
        r->pengisi().kait.setelahBaca = {};
        ASSERT_TRUE(selesai);
        EXPECT_TRUE(ditulis);
        EXPECT_EQ(putaran, putaranTulis + 1);
        const MenurutSql m = menurutSql(kHariIni, kHariIni, true);
        EXPECT_TRUE(samaBaris(barisTampil(*r), m.baris));
        EXPECT_EQ(totalTampil(*r), m.total);
    }
}

// Tanggal is read as stored and shown as the short date, the time of day
// only where there is one; a payment without a date shows an empty cell.
TEST_F(LayarRegister, DatesAreShownShortWithTheTimeOfDayWhereThereIsOne) {
    bayar(QStringLiteral("F1"), iso(kHariIni));
    bayar(QStringLiteral("F2"), iso(kHariIni, QStringLiteral("13:05:09")));
    bayar(QStringLiteral("F3"), iso(kHariIni));
    jalan(QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = NULL WHERE Faktur = 'F3'"));
    auto r = buka();
    r->OpsiFilterTanggal->setChecked(false);
    EXPECT_EQ(kolom(*r, 2), (QStringList{"3/31/2024", "3/31/2024 1:05:09 PM", ""}));
}

TEST_F(LayarRegister, RefreshedByNameAndTheAddButtonOpensThePaymentScreenAtToday) {
    auto r = buka();
    EXPECT_EQ(r->model->rowCount(), 0);  // no blank rows
    bayar(QStringLiteral("N1"), iso(kHariIni));
    ASSERT_TRUE(QMetaObject::invokeMethod(r.get(), "IsiLV1"));
    EXPECT_EQ(kolom(*r, 1), QStringList{"N1"});

    QWidget layarBayar;
    auto* tgl = new QDateEdit(QDate(2000, 1, 1), &layarBayar);
    tgl->setObjectName(QStringLiteral("TxtTanggalPembayaran"));
    QStringList dibuka;
    CcPembayaranTagihan::setPembukaLayar([&](const QString& nama) {
        dibuka << nama;
        return &layarBayar;
    });
    QTest::mouseClick(r->CmdTambah, Qt::LeftButton);
    CcPembayaranTagihan::setPembukaLayar({});
    EXPECT_EQ(dibuka, QStringList{"CcTagihanBayar"});
    EXPECT_EQ(tgl->date(), kHariIni);
}

// A few large amounts take the sums past 2^31; each partial sum is whole,
// a half going to the even neighbour.
TEST_F(LayarRegister, TotalsExactBeyond2Pow31) {
    for (int i = 0; i < 3; ++i)
        bayar(QStringLiteral("F%1").arg(i, 6, 10, QLatin1Char('0')), iso(kHariIni), QStringLiteral("1"));
    bayar(QStringLiteral("G1"), iso(kHariIni), QStringLiteral("1500000000"));
    bayar(QStringLiteral("G2"), iso(kHariIni), QStringLiteral("1500000000.5"));
    bayar(QStringLiteral("G3"), iso(kHariIni), QStringLiteral("4000000000000"));
    auto r = buka();
    // The list arrives in steps; the totals are shown once every row is in.
    ASSERT_TRUE(test::TungguIsi(*r));
    EXPECT_EQ(r->model->rowCount(), 6);
    EXPECT_EQ(r->total[0]->text(), "4,003,000,000,004");  // 3000000003.5 goes to ...004
    EXPECT_EQ(r->total[2]->text(), "4,001,500,003,003");  // 3 x 501 + 1500000500 + 500 + 4000000000500
    const auto sekaligus = r->model->baris();
    const QString denda = r->total[1]->text();
    r->pengisi().irisan().setBatasIrisan(2);
    r->pengisi().irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
    QTest::mouseClick(r->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(r->sedangMengisi());
    EXPECT_EQ(r->model->rowCount(), 2);
    EXPECT_EQ(r->total[0]->text(), "");
    ASSERT_TRUE(test::TungguIsi(*r));
    EXPECT_EQ(r->model->baris(), sekaligus);
    EXPECT_EQ(r->total[0]->text(), "4,003,000,000,004");
    EXPECT_EQ(r->total[1]->text(), denda);
    EXPECT_EQ(r->total[2]->text(), "4,001,500,003,003");
}

// The customer-code box: a code typed and left (Tab, Enter, a click
// elsewhere) starts nothing; an entry chosen in its drop-down list refills
// the list. A payment written behind the screen's back shows which happened.
TEST_F(LayarRegister, TheCustomerBoxRefillsForAChosenEntryOnly) {
    const std::vector<std::pair<const char*, std::function<void(CcPembayaranTagihan*)>>> cara{
        {"Tab", [](CcPembayaranTagihan* r) { QTest::keyClick(r->TxtMasterPelangganKode, Qt::Key_Tab); }},
        {"Enter", [](CcPembayaranTagihan* r) { QTest::keyClick(r->TxtMasterPelangganKode, Qt::Key_Return); }},
        {"a click in the search box",
         [](CcPembayaranTagihan* r) { QTest::mouseClick(r->TxtCari, Qt::LeftButton); }},
    };
    bayar(QStringLiteral("A-1"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T1"), QStringLiteral("P1"));
    bayar(QStringLiteral("B-1"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T2"), QStringLiteral("P2"));
    int n = 0;
    for (const auto& [nama, tinggalkan] : cara) {
        SCOPED_TRACE(nama);
        auto r = buka();
        const QStringList awal = kolom(*r, 1);
        QApplication::setActiveWindow(r.get());
        QComboBox* k = r->TxtMasterPelangganKode;
        k->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(k->hasFocus());
        ASSERT_GE(k->findText(QStringLiteral("P1")), 0);
        bayar(QStringLiteral("C-%1").arg(++n), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T3"),
              QStringLiteral("P1"));
        k->lineEdit()->selectAll();
        QTest::keyClicks(k, "P1");
        tinggalkan(r.get());
        EXPECT_EQ(k->currentText(), "P1");
        EXPECT_EQ(kolom(*r, 1), awal);
        EXPECT_EQ(k->count(), 3);
    }
    // Chosen in the drop-down list: the list is read again.
    auto r = buka();
    QApplication::setActiveWindow(r.get());
    QComboBox* k = r->TxtMasterPelangganKode;
    k->setFocus(Qt::TabFocusReason);
    bayar(QStringLiteral("D-1"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T4"), QStringLiteral("P1"));
    k->showPopup();
    QAbstractItemView* v = k->view();
    ASSERT_TRUE(v->isVisible());
    const QRect kotak = v->visualRect(k->model()->index(k->findText(QStringLiteral("P1")), 0));
    QTest::mouseMove(v->viewport(), kotak.center());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, kotak.center());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(k->currentText(), "P1");
    EXPECT_EQ(kolom(*r, 1), (QStringList{"A-1", "B-1", "C-1", "C-2", "C-3", "D-1"}));
}

TEST_F(LayarRegister, SearchIgnoresTheRangeBindsTheTextAndKeepsTheTotals) {
    bayar(QStringLiteral("A1"), iso(kHariIni.addDays(-100)), QStringLiteral("7000"), QStringLiteral("O'Neil"));
    bayar(QStringLiteral("A2"), iso(kHariIni), QStringLiteral("1000"));
    auto r = buka();
    EXPECT_EQ(r->total[0]->text(), "1,000");
    r->TxtCari->setText(QStringLiteral("O'Nei"));
    QTest::keyClick(r->TxtCari, Qt::Key_Return);
    EXPECT_EQ(kolom(*r, 1), QStringList{"A1"});
    EXPECT_EQ(r->total[0]->text(), "1,000");
    // Across the joint of two columns (Faktur then TagihanKode); not the date.
    r->TxtCari->setText(QStringLiteral("A2T"));
    QTest::keyClick(r->TxtCari, Qt::Key_Return);
    EXPECT_EQ(kolom(*r, 1), QStringList{"A2"});
    r->TxtCari->setText(QStringLiteral("3/31/2024"));
    QTest::keyClick(r->TxtCari, Qt::Key_Return);
    ASSERT_TRUE(test::TungguIsi(*r));
    EXPECT_EQ(r->model->rowCount(), 0);
    EXPECT_TRUE(pesan_.shown().empty());
}

TEST_F(LayarRegister, DeleteAsksAndLeavesTheBillPaid) {
    const qint64 bill = tagihan(QStringLiteral("202403P1"), QStringLiteral("P1"), QStringLiteral("3/1/2024"),
                                QStringLiteral("1500"), QStringLiteral("Lunas"));
    bayar(QStringLiteral("202403P1"), iso(kHariIni));
    bayar(QStringLiteral("202403P2"), iso(kHariIni));
    auto r = buka();
    pilih(*r, 0);
    pesan_.jawab(PesanJawab::No);
    QTest::mouseClick(r->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(r->model->rowCount(), 2);
    ASSERT_EQ(pesan_.shown().size(), 1u);
    EXPECT_EQ(pesan_.last().judul, "Hapus");
    EXPECT_TRUE(pesan_.last().teks.contains(QStringLiteral("202403P1")));
    pesan_.jawab(PesanJawab::Yes);
    QTest::mouseClick(r->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(kolom(*r, 1), QStringList{"202403P2"});
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Status FROM MasterTagihan WHERE rowid = ?"), {bill})->toString(),
              "Lunas");
    EXPECT_EQ(r->total[0]->text(), "2,000");  // not recomputed
}

// After a delete no payment is selected: the next "Hapus" asks nothing.
TEST_F(LayarRegister, AfterADeleteNoPaymentIsSelected) {
    bayar(QStringLiteral("202403P1"), iso(kHariIni));
    bayar(QStringLiteral("202403P2"), iso(kHariIni));
    bayar(QStringLiteral("202403P3"), iso(kHariIni));
    auto r = buka();
    ASSERT_TRUE(test::KlikBaris(r->LV1, 1));
    pesan_.jawab(PesanJawab::Yes);
    QTest::mouseClick(r->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan_.shown().size(), 1u);
    EXPECT_EQ(kolom(*r, 1), QStringList({"202403P1", "202403P3"}));
    EXPECT_EQ(r->barisTerpilih(), -1);
    pesan_.jawab(PesanJawab::Yes);
    QTest::mouseClick(r->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(pesan_.shown().size(), 1u);
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 2);
}

// The red rules above and below the title and the white separator are
// drawn where they stand; the separator ends with the list.
TEST_F(LayarRegister, TheTitleRulesAndTheSeparatorAreDrawn) {
    auto r = buka();
    r->resize(px(16000), px(9000));
    const QImage g = r->grab().toImage();
    EXPECT_EQ(g.pixelColor(px(1000), px(240)), QColor(Qt::red));
    EXPECT_EQ(g.pixelColor(px(1000), px(600)), QColor(Qt::red));
    EXPECT_EQ(g.pixelColor(px(10000), px(1440)), QColor(Qt::white));
    EXPECT_NE(g.pixelColor(px(3000), px(600)), QColor(Qt::red));  // the rules end at 2040
    EXPECT_EQ(r->lnBatas->geometry().right(), r->LV1->geometry().right());
}

// A register without payments holds no row, yet its list shows the
// stripes' bands, one row high, the first colour on top.
TEST_F(LayarRegister, AnEmptyRegisterShowsItsStripeBands) {
    auto r = buka();
    ASSERT_EQ(r->model->rowCount(), 0);
    const QImage g = r->LV1->viewport()->grab().toImage();
    const int tinggi = r->LV1->verticalHeader()->defaultSectionSize();
    ASSERT_GT(g.height(), 4 * tinggi);
    EXPECT_NE(warnaBaris1(), warnaBaris2());
    for (int i = 0; i < 4; ++i) {
        const QColor harap = i % 2 == 0 ? warnaBaris1() : warnaBaris2();
        for (const int y : {i * tinggi, i * tinggi + tinggi - 1})
            EXPECT_EQ(g.pixelColor(g.width() / 2, y), harap) << "row " << i << " y " << y;
    }
}

// With payments listed the bands go on under the last row to the list's
// bottom edge, in step with the rows, and beside the last column too.
TEST_F(LayarRegister, TheBandsGoOnUnderTheLastRow) {
    bayar(QStringLiteral("202403P1"), iso(kHariIni));
    bayar(QStringLiteral("202403P2"), iso(kHariIni));
    bayar(QStringLiteral("202403P3"), iso(kHariIni));
    auto r = buka();
    ASSERT_EQ(r->model->rowCount(), 3);
    r->LV1->clearSelection();
    r->LV1->setCurrentIndex(QModelIndex());
    const QImage g = r->LV1->viewport()->grab().toImage();
    const int tinggi = r->LV1->verticalHeader()->defaultSectionSize();
    ASSERT_GT(g.height(), 8 * tinggi);
    int lebarKolom = 0;
    for (int c = 0; c < r->model->columnCount(); ++c) lebarKolom += r->LV1->columnWidth(c);
    for (int i = 3; i < 8; ++i) {
        const QColor harap = i % 2 == 0 ? warnaBaris1() : warnaBaris2();
        for (const int y : {i * tinggi + 1, i * tinggi + tinggi - 2})
            EXPECT_EQ(g.pixelColor(10, y), harap) << "band " << i << " y " << y;
    }
    const int y = g.height() - 1;  // the bottom edge
    EXPECT_EQ(g.pixelColor(10, y), (y / tinggi) % 2 == 0 ? warnaBaris1() : warnaBaris2());
    if (lebarKolom + 10 < g.width()) {
        EXPECT_EQ(g.pixelColor(lebarKolom + 5, tinggi + 2), warnaBaris2()) << "beside the second row";
    }
}

// The customer caption and the search box in MS Sans Serif 10 pt; the
// column headers at the left, as the cells.
TEST_F(LayarRegister, TheCaptionAndSearchFontsAndLeftAlignedHeaders) {
    auto r = buka();
    auto* lbl = r->findChild<QLabel*>(QStringLiteral("LblMasterPelangganKode"));
    ASSERT_NE(lbl, nullptr);
    for (const QWidget* w : {static_cast<const QWidget*>(lbl), static_cast<const QWidget*>(r->TxtCari)}) {
        EXPECT_EQ(w->font().family(), "MS Sans Serif") << w->objectName().toStdString();
        EXPECT_EQ(w->font().pointSizeF(), 10.0) << w->objectName().toStdString();
    }
    const QHeaderView* h = r->LV1->horizontalHeader();
    EXPECT_EQ(h->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < r->model->columnCount(); ++c)
        EXPECT_FALSE(r->model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).isValid()) << c;
}

TEST_F(LayarRegister, TheCustomerCodeBoxIsTheFirstStopAndFillsItsEntries) {
    bayar(QStringLiteral("F1"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T"), QStringLiteral("P1"));
    bayar(QStringLiteral("F2"), iso(kHariIni.addDays(-90)), QStringLiteral("1000"), QStringLiteral("T"),
          QStringLiteral("P2"));
    auto r = buka();
    QApplication::setActiveWindow(r.get());
    QWidget* f = r->focusWidget();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f == r->TxtMasterPelangganKode || f->parentWidget() == r->TxtMasterPelangganKode);
    QStringList isi;
    for (int i = 0; i < r->TxtMasterPelangganKode->count(); ++i) isi << r->TxtMasterPelangganKode->itemText(i);
    isi.sort();
    EXPECT_EQ(isi, (QStringList{"P1", "P2", "SEMUA"}));
}

// The customer codes are read a few at a time after the screen shows, the
// window answering meanwhile; they become the box's entries once all are
// in, or at once when the user opens the box's list. Focus that comes back
// with nothing changed reads nothing; a write makes the next focus read.
TEST_F(LayarRegister, TheCustomerCodesAreReadInStepsAsTheScreenShows) {
    for (const char* kode : {"P3", "P1", "P5", "P2", "P4"})
        bayar(QStringLiteral("F") + QLatin1String(kode), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T"),
              QString::fromLatin1(kode));
    const QStringList semua{"SEMUA", "P1", "P2", "P3", "P4", "P5"};
    auto entri = [](const CcPembayaranTagihan& r) {
        QStringList e;
        for (int i = 0; i < r.TxtMasterPelangganKode->count(); ++i) e << r.TxtMasterPelangganKode->itemText(i);
        return e;
    };
    auto r = std::make_unique<CcPembayaranTagihan>();
    r->setBatasLangkahKode(2);
    r->show();
    QApplication::setActiveWindow(r.get());
    ASSERT_TRUE(r->membacaKode());
    EXPECT_EQ(r->TxtMasterPelangganKode->currentText(), "SEMUA");
    EXPECT_LT(r->TxtMasterPelangganKode->count(), 6);
    // Typed meanwhile: the text stays when the entries come.
    r->TxtMasterPelangganKode->setFocus(Qt::OtherFocusReason);
    r->TxtMasterPelangganKode->lineEdit()->selectAll();
    QTest::keyClicks(r->TxtMasterPelangganKode, "P3");
    ASSERT_TRUE(test::Tunggu([&] { return !r->membacaKode(); }, "the customer codes' read"));
    EXPECT_EQ(entri(*r), semua);
    EXPECT_EQ(r->TxtMasterPelangganKode->currentText(), "P3");
    // Back in the box, nothing changed: "SEMUA", and nothing read.
    r->CmdRefresh->setFocus(Qt::TabFocusReason);
    r->TxtMasterPelangganKode->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(r->membacaKode());
    EXPECT_EQ(r->TxtMasterPelangganKode->currentText(), "SEMUA");
    EXPECT_EQ(entri(*r), semua);
    // A payment written since: the next focus reads again; the list opened
    // meanwhile shows every code.
    bayar(QStringLiteral("F0"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T"), QStringLiteral("P0"));
    r->CmdRefresh->setFocus(Qt::TabFocusReason);
    r->setBatasLangkahKode(1);
    r->TxtMasterPelangganKode->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(r->membacaKode());
    r->TxtMasterPelangganKode->showPopup();
    EXPECT_FALSE(r->membacaKode());
    EXPECT_EQ(entri(*r), QStringList{"SEMUA"} + QStringList{"P0"} + semua.mid(1));
    r->TxtMasterPelangganKode->hidePopup();
}

// The customer codes read while another copy keeps the file locked longer
// than the old wait: the window answers and the box keeps its entries and
// "SEMUA"; once the lock goes every code comes in.
TEST_F(LayarRegister, TheCustomerCodesReadUnderAnotherCopysLockComeWhenTheLockGoes) {
    for (const char* kode : {"P3", "P1", "P2"})
        bayar(QStringLiteral("F") + QLatin1String(kode), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T"),
              QString::fromLatin1(kode));
    auto entri = [](const CcPembayaranTagihan& r) {
        QStringList e;
        for (int i = 0; i < r.TxtMasterPelangganKode->count(); ++i) e << r.TxtMasterPelangganKode->itemText(i);
        return e;
    };
    auto r = buka();
    QApplication::setActiveWindow(r.get());
    ASSERT_EQ(entri(*r), QStringList({"SEMUA", "P1", "P2", "P3"}));
    // A payment written since: the next focus reads the codes again.
    bayar(QStringLiteral("F0"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T"), QStringLiteral("P0"));
    r->CmdRefresh->setFocus(Qt::TabFocusReason);
    r->setBatasLangkahKode(1);
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    test::TahanKunci kunci(path_, KunciInstalasi().value_or(QString()));
    ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
    pesan_.clear();
    test::CelahLoop celah;
    r->TxtMasterPelangganKode->setFocus(Qt::TabFocusReason);
    bool tetap = true;
    ASSERT_TRUE(test::Tunggu([&] {
        tetap = tetap && entri(*r) == QStringList({"SEMUA", "P1", "P2", "P3"});
        return celah.lamaMs() >= test::kTahanKunciMs;
    }, "the lock held"));
    EXPECT_TRUE(tetap);
    EXPECT_TRUE(r->membacaKode());
    kunci.lepas();
    celah.lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(test::Tunggu([&] { return !r->membacaKode(); }, "the customer codes' read"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(entri(*r), QStringList({"SEMUA", "P0", "P1", "P2", "P3"}));
    EXPECT_TRUE(pesan_.shown().empty()) << pesan_.texts().join('|').toStdString();
}

// The list the user asked for comes first: the customer codes are read once
// the fill has every row in; the box's list opened during the fill gets
// them at once.
TEST_F(LayarRegister, TheCustomerCodesWaitForTheFillsEnd) {
    for (int i = 0; i < 12; ++i)
        bayar(QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')), iso(kHariIni), QStringLiteral("1000"),
              QStringLiteral("T"), QStringLiteral("P%1").arg(i % 3));
    for (const bool dibuka : {false, true}) {
        SCOPED_TRACE(dibuka ? "the box's list opened during the fill" : "left alone");
        auto r = std::make_unique<CcPembayaranTagihan>();
        r->pengisi().irisan().setBatasIrisan(1);
        r->setBatasLangkahKode(1);
        int entriSaatSiap = -1;
        QObject::connect(r.get(), &masters::FormDaftar::daftarSiap, r.get(),
                [&] { entriSaatSiap = r->TxtMasterPelangganKode->count(); });
        // Opened on the turn after the first rows show, eleven slices ahead
        // of the fill's end.
        bool mengisiSaatDibuka = false;
        int entriSaatDibuka = -1;
        if (dibuka)
            QObject::connect(
                r->model, &QAbstractItemModel::rowsInserted, r.get(),
                [&] {
                    if (entriSaatDibuka >= 0) return;
                    mengisiSaatDibuka = r->sedangMengisi();
                    r->TxtMasterPelangganKode->showPopup();
                    entriSaatDibuka = r->TxtMasterPelangganKode->count();
                    r->TxtMasterPelangganKode->hidePopup();
                },
                Qt::QueuedConnection);
        r->show();
        ASSERT_TRUE(test::TungguIsi(*r));
        if (dibuka) {
            EXPECT_TRUE(mengisiSaatDibuka);
            EXPECT_EQ(entriSaatDibuka, 4);
        }
        EXPECT_EQ(entriSaatSiap, dibuka ? 4 : 1);
        EXPECT_EQ(r->model->rowCount(), 12);
        EXPECT_EQ(r->TxtMasterPelangganKode->count(), 4);
    }
}

// What the register held as it was first drawn.
class GambarPertama : public QObject {
public:
    explicit GambarPertama(CcPembayaranTagihan* r) : r_(r) { r->installEventFilter(this); }
    bool dilihat = false, adaBaris = false, mengisi = false;
    int entri = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == r_ && e->type() == QEvent::Paint && !dilihat) {
            dilihat = true;
            adaBaris = r_->model->rowCount() > 0 && !r_->model->teks(0, 1).isEmpty();
            mengisi = r_->sedangMengisi();
            entri = r_->TxtMasterPelangganKode->count();
        }
        return false;
    }

private:
    CcPembayaranTagihan* r_;
};

// The screen is drawn before it reads anything: its list and its customer
// codes come after the first paint, and the wait for them is the opening's.
// So also when the event loop comes to the screen only after its load
// timer is due, as on a busy machine.
TEST_F(LayarRegister, TheScreenIsDrawnBeforeItReadsItsListAndCodes) {
    bayar(QStringLiteral("A-1"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T1"), QStringLiteral("P1"));
    bayar(QStringLiteral("B-1"), iso(kHariIni.addDays(-3)), QStringLiteral("1000"), QStringLiteral("T2"),
          QStringLiteral("P2"));
    for (const bool terlambat : {false, true}) {
        SCOPED_TRACE(terlambat ? "the event loop comes late" : "the event loop comes at once");
        auto r = std::make_unique<CcPembayaranTagihan>();
        GambarPertama g(r.get());
        r->show();
        EXPECT_TRUE(r->sedangDibuka());
        if (terlambat) QTest::qSleep(r->TimerLoad->remainingTime() + 1);
        ASSERT_TRUE(test::TungguIsi(*r));
        ASSERT_TRUE(g.dilihat);
        EXPECT_FALSE(g.adaBaris);
        EXPECT_FALSE(g.mengisi);
        EXPECT_EQ(g.entri, 1);  // "SEMUA" alone
        EXPECT_EQ(kolom(*r, 1), (QStringList{"A-1", "B-1"}));
        EXPECT_EQ(r->total[0]->text(), "2,000");
        EXPECT_EQ(r->TxtMasterPelangganKode->count(), 3);
    }
}

// A refresh by name before the screen is drawn is its only fill; a register
// made and never drawn still fills.
TEST_F(LayarRegister, ARefreshBeforeTheFirstPaintIsTheOnlyFillAndAnUnseenRegisterFills) {
    bayar(QStringLiteral("A-1"), iso(kHariIni));
    auto r = std::make_unique<CcPembayaranTagihan>();
    QSignalSpy siap(r.get(), &masters::FormDaftar::daftarSiap);
    ASSERT_TRUE(QMetaObject::invokeMethod(r.get(), "IsiLV1"));
    ASSERT_TRUE(test::Tunggu([&] { return !r->sedangMengisi(); }, "the fill asked for by name"));
    EXPECT_EQ(siap.count(), 1);
    r->show();
    ASSERT_TRUE(test::TungguIsi(*r));
    EXPECT_EQ(siap.count(), 1);
    EXPECT_EQ(kolom(*r, 1), QStringList{"A-1"});

    CcPembayaranTagihan takTampil;
    ASSERT_TRUE(test::TungguIsi(takTampil));
    EXPECT_EQ(kolom(takTampil, 1), QStringList{"A-1"});
}

// Tab runs from the customer box through the buttons, the pickers, the
// filter and the two date boxes to the search box and the list; the date
// boxes and the customer box take the screen's colour, the customer box in
// MS Sans Serif 10 pt.
TEST_F(LayarRegister, TabFollowsTheRegistersOrderAndItsBoxesTakeItsColour) {
    auto r = buka();
    r->show();
    QApplication::setActiveWindow(r.get());
    for (QWidget* w : {static_cast<QWidget*>(r->CmdRubah), static_cast<QWidget*>(r->CmdHapus)}) w->setEnabled(true);
    r->TxtMasterPelangganKode->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> harap = {r->TxtMasterPelangganKode, r->CmdTambah,        r->CmdRubah,
                                         r->CmdHapus,               r->CmdKeluar,        r->CmdEksportLV1,
                                         r->CmdEksportAll,          r->TxtTanggal1,      r->TxtTanggal2,
                                         r->CmdEksportHTML,         r->OpsiFilterTanggal, r->InfoTanggal1,
                                         r->InfoTanggal2,           r->CmdRefresh,       r->TxtCari,
                                         r->LV1};
    EXPECT_EQ(urutanTab(harap.size()), namaSemua(harap));
    // Typing into a date box changes nothing.
    r->InfoTanggal1->setFocus();
    const QString tanggal = r->InfoTanggal1->text();
    QTest::keyClicks(r->InfoTanggal1, "99");
    EXPECT_EQ(r->InfoTanggal1->text(), tanggal);

    const QColor latar = r->palette().color(QPalette::Window);
    // Looked at clear of the text: the right part of each box.
    for (QWidget* w : {static_cast<QWidget*>(r->InfoTanggal1), static_cast<QWidget*>(r->InfoTanggal2)}) {
        const QImage g = w->grab().toImage();
        EXPECT_EQ(g.pixelColor(int(g.width() * 0.85), g.height() / 2), latar) << w->objectName().toStdString();
    }
    const QImage g = r->TxtMasterPelangganKode->grab().toImage();
    EXPECT_EQ(g.pixelColor(int(g.width() * 0.6), g.height() / 2), latar);
    EXPECT_EQ(r->TxtMasterPelangganKode->font().family(), "MS Sans Serif");
    EXPECT_EQ(r->TxtMasterPelangganKode->font().pointSizeF(), 10.0);
}

// "Rubah" while another copy keeps the file locked longer than the old
// wait: the chosen payment is read behind the wait window, the window
// answering, and its form opens with the payment's values once the lock
// goes; given up (Batal, the limit) no form opens and the locked file is
// said.
class RubahTerkunci : public LayarRegister, public ::testing::WithParamInterface<test::AkhirTunggu> {};

TEST_P(RubahTerkunci, TheFormOpensWithThePaymentWhenTheLockGoes) {
    const test::AkhirTunggu akhir = GetParam();
    bayar(QStringLiteral("202403P1"), iso(kHariIni));
    bayar(QStringLiteral("202403P2"), iso(kHariIni), QStringLiteral("2000"));
    auto r = buka();
    pilih(*r, 1);
    tekanSaatTerkunci(akhir, r->CmdRubah);
    CcPembayaranTagihanInput* f = r->rekam();
    if (akhir != test::AkhirTunggu::Lepas) {
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(pesan_.texts(), QStringList{kTakTerbacaDikunci});
        return;
    }
    EXPECT_TRUE(pesan_.shown().empty()) << pesan_.texts().join('|').toStdString();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFaktur->text(), "202403P2");
    EXPECT_EQ(f->kotak[1]->text(), "Budi");
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("TxtTotalRekening"))->text(), "2000");
    EXPECT_EQ(f->txtTanggal->date(), kHariIni);
}

INSTANTIATE_TEST_SUITE_P(Akhir, RubahTerkunci,
                         ::testing::ValuesIn(kSemuaAkhir), [](const auto& i) { return test::namaAkhir(i.param); });

class LayarRekam : public LayarRegister {
protected:
    void SetUp() override {
        LayarRegister::SetUp();
        pelanggan(QStringLiteral("P1"), QStringLiteral("Budi Baru"), QStringLiteral("Jl. Baru"));
        bayar(QStringLiteral("202403P1"), iso(kHariIni), QStringLiteral("1000"), QStringLiteral("T"),
              QStringLiteral("P1"));
        bayar(QStringLiteral("202403P2"), iso(kHariIni));
        reg_ = buka();
        pilih(*reg_, 0);
        QTest::mouseClick(reg_->CmdRubah, Qt::LeftButton);
        f_ = reg_->rekam();
        ASSERT_NE(f_, nullptr);
    }
    void TearDown() override {
        reg_.reset();
        LayarRegister::TearDown();
    }
    void update() { QTest::mouseClick(f_->CmdSimpanEdit, Qt::LeftButton); }
    std::unique_ptr<CcPembayaranTagihan> reg_;
    CcPembayaranTagihanInput* f_ = nullptr;
};

TEST_F(LayarRekam, OpensWithTheStoredCopiesAndChecksRequiredBoxesInOrder) {
    EXPECT_EQ(f_->txtFaktur->text(), "202403P1");
    EXPECT_EQ(f_->kotak[1]->text(), "Budi");  // the stored copy, not the lookup
    EXPECT_EQ(f_->txtTanggal->date(), kHariIni);
    EXPECT_FALSE(f_->CmdCetak->isEnabled());
    const std::vector<std::pair<int, QString>> urutan = {
        {5, "Isikan Faktur"}, {0, "Isikan MasterPelangganKode"}, {1, "Isikan MasterPelangganNama"},
        {4, "Isikan MasterPelangganGolonganNama"}};
    for (const auto& [kolom, teks] : urutan) {
        const QString lama = f_->kotak[kolom]->text();
        f_->kotak[kolom]->clear();
        update();
        ASSERT_FALSE(pesan_.shown().empty());
        EXPECT_EQ(pesan_.last().teks, teks);
        EXPECT_TRUE(pesan_.last().judul.isEmpty());
        EXPECT_TRUE(f_->kotak[kolom]->isEnabled());
        f_->kotak[kolom]->setText(lama);
        if (kolom == 0) {
            // The lookup filled the customer's current record: put the copies back.
            f_->kotak[1]->setText(QStringLiteral("Budi"));
        }
    }
}

TEST_F(LayarRekam, RefusedWritesSayWhyAndStayInEditing) {
    f_->txtFaktur->setText(QStringLiteral("202403P2"));  // another payment's number
    update();
    EXPECT_TRUE(pesan_.last().teks.contains(QStringLiteral("sudah dipakai")));
    EXPECT_TRUE(f_->txtFaktur->isEnabled());
    f_->txtFaktur->setText(QString(251, u'x'));
    update();
    EXPECT_TRUE(pesan_.last().teks.contains(QStringLiteral("250")));
    EXPECT_TRUE(f_->txtFaktur->isEnabled());
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan WHERE Faktur = '202403P1'")), 1);
}

TEST_F(LayarRekam, AChangedFakturIsTheKeyOfTheNextUpdate) {
    QTest::mouseClick(f_->CmdAutoPlus, Qt::LeftButton);
    EXPECT_EQ(f_->txtFaktur->text(), "PEM-202403311205-0001");
    f_->txtFaktur->setText(QStringLiteral("X'1"));
    update();
    EXPECT_TRUE(pesan_.shown().empty());
    EXPECT_FALSE(f_->txtFaktur->isEnabled());
    EXPECT_TRUE(f_->CmdCetak->isEnabled());
    QTest::mouseClick(f_->CmdBaru, Qt::LeftButton);
    EXPECT_TRUE(f_->txtFaktur->text().isEmpty());
    f_->txtFaktur->setText(QStringLiteral("X2"));
    f_->TxtMasterPelangganKode->setText(QStringLiteral("P1"));
    update();
    EXPECT_TRUE(pesan_.shown().empty());
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan WHERE Faktur = 'X2'")), 1);
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan WHERE Faktur = 'X''1'")), 0);
    QTest::mouseClick(f_->CmdAutoMin, Qt::LeftButton);
    EXPECT_EQ(f_->txtFaktur->text(), "X2");  // locked boxes: the button is off
}

// After "Update" the register shows what a full refill shows: the new
// number, still selected, which "Hapus" then names. A payment another
// program removed is said gone instead of an empty question.
TEST_F(LayarRekam, TheRegisterShowsTheNewNumberAfterAnUpdate) {
    QTest::mouseClick(f_->CmdAutoPlus, Qt::LeftButton);
    update();
    ASSERT_TRUE(pesan_.shown().empty());
    QTest::mouseClick(f_->CmdClose, Qt::LeftButton);
    ASSERT_TRUE(reg_->tuntaskanIsi());
    EXPECT_EQ(kolom(*reg_, 1), QStringList({"202403P2", "PEM-202403311205-0001"}));
    EXPECT_EQ(reg_->kunciTerpilih(), "PEM-202403311205-0001");
    pesan_.jawab(PesanJawab::No);
    QTest::mouseClick(reg_->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan_.shown().size(), 1u);
    EXPECT_EQ(pesan_.last().judul, "Hapus");
    EXPECT_TRUE(pesan_.last().teks.contains(QStringLiteral("PEM-202403311205-0001\r\n")));

    jalan(QStringLiteral("DELETE FROM PembayaranTagihan WHERE Faktur = '202403P2'"));
    ASSERT_TRUE(test::KlikBaris(reg_->LV1, 0));
    pesan_.jawab(PesanJawab::Yes);
    QTest::mouseClick(reg_->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan_.shown().size(), 2u);
    EXPECT_EQ(pesan_.last().teks,
              QStringLiteral("Data dengan kode 202403P2 tidak ditemukan lagi.\r\nSilakan klik Refresh."));
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 1);
}

// An update whose new number lies inside the Fakturs the range's fill
// walked: the register puts the one row in its place, with no refill.
TEST_F(LayarRekam, AnUpdateInsideTheRangesSpanChangesOneRowWithoutARefill) {
    QSignalSpy siap(reg_.get(), &masters::FormDaftar::daftarSiap);
    f_->txtFaktur->setText(QStringLiteral("202403P1b"));
    update();
    ASSERT_TRUE(pesan_.shown().empty());
    EXPECT_FALSE(reg_->sedangMengisi());
    EXPECT_EQ(siap.count(), 0);
    EXPECT_EQ(kolom(*reg_, 1), QStringList({"202403P1b", "202403P2"}));
    EXPECT_EQ(reg_->kunciTerpilih(), "202403P1b");
}

TEST_F(LayarRekam, AnUpdateThatFindsNoRowSaysSoAndAGoneRowIsNotOpened) {
    jalan(QStringLiteral("DELETE FROM PembayaranTagihan WHERE Faktur = '202403P1'"));
    update();
    EXPECT_EQ(pesan_.last().teks, kPesanRekamTidakAda);
    EXPECT_TRUE(f_->txtFaktur->isEnabled());
    f_->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(reg_->isEnabled());
    pilih(*reg_, 0);
    pesan_.clear();
    QTest::mouseClick(reg_->CmdRubah, Qt::LeftButton);
    EXPECT_EQ(reg_->rekam(), nullptr);
    ASSERT_EQ(pesan_.shown().size(), 1u);
    EXPECT_TRUE(pesan_.last().teks.startsWith(kPesanRekamTidakAda));
}

TEST_F(LayarRekam, TextPrintKindsThroughTheRecorder) {
    cetak::PerekamCetak rekam;
    update();
    f_->TxtCetak->setEditText(QStringLiteral("KECIL58"));
    f_->TxtFontSize->setEditText(QStringLiteral("0"));
    QTest::mouseClick(f_->CmdCetak, Qt::LeftButton);
    ASSERT_EQ(rekam.dokumen().size(), 1u);
    const QStringList b = rekam.barisTerakhir();
    EXPECT_TRUE(b.contains(QString(15, u'-')));
    EXPECT_TRUE(b.contains(QStringLiteral("TotalRekening      :         1.000")));
    EXPECT_TRUE(b.contains(QStringLiteral("P1 - Budi")));
    f_->TxtCetak->setEditText(QStringLiteral("faktur"));
    QTest::mouseClick(f_->CmdCetak, Qt::LeftButton);
    EXPECT_EQ(rekam.dokumen().size(), 1u);
    f_->TxtCetak->setEditText(QStringLiteral("suratjalan"));
    QTest::mouseClick(f_->CmdCetak, Qt::LeftButton);
    EXPECT_TRUE(rekam.barisTerakhir().join(u'\n').contains(QStringLiteral("SURAT JALAN")));
    rekam.hasil = false;
    f_->TxtCetak->setEditText(QStringLiteral("KECIL"));
    QTest::mouseClick(f_->CmdCetak, Qt::LeftButton);
    EXPECT_TRUE(pesan_.last().teks.contains(QStringLiteral("tidak dapat dicetak")));
}

// The print kind and the font size are stored only when one is chosen from
// the list; a typed text, ended with Enter or Tab, stores nothing and adds no
// entry.
TEST_F(LayarRekam, OnlyAChoiceFromTheListStoresAPrintSetting) {
    QApplication::setActiveWindow(f_);
    struct Kasus {
        const char* nama;
        QComboBox* CcPembayaranTagihanInput::*kotak;
        const QString& ini;
        std::function<void(QComboBox*)> aksi;
        const char* tersimpan;  // null: nothing stored
    };
    auto ketik = [](const char* teks, Qt::Key akhir) {
        return [teks, akhir](QComboBox* k) {
            k->lineEdit()->selectAll();
            QTest::keyClicks(k->lineEdit(), QString::fromLatin1(teks));
            QTest::keyClick(k->lineEdit(), akhir);
        };
    };
    auto pilihDenganPanah = [](int indeks) {
        return [indeks](QComboBox* k) {
            k->setCurrentIndex(indeks - 1);
            QTest::keyClick(k, Qt::Key_Down);
        };
    };
    const Kasus kasus[] = {
        {"kind typed, Enter", &CcPembayaranTagihanInput::TxtCetak, kIniJenisCetak, ketik("kecil58", Qt::Key_Return),
         nullptr},
        {"kind typed, Tab", &CcPembayaranTagihanInput::TxtCetak, kIniJenisCetak, ketik("faktur", Qt::Key_Tab),
         nullptr},
        {"size typed, Tab", &CcPembayaranTagihanInput::TxtFontSize, kIniUkuranFont, ketik("7", Qt::Key_Tab),
         nullptr},
        {"size typed, Enter", &CcPembayaranTagihanInput::TxtFontSize, kIniUkuranFont, ketik("13", Qt::Key_Return),
         nullptr},
        {"size chosen", &CcPembayaranTagihanInput::TxtFontSize, kIniUkuranFont, pilihDenganPanah(7), "12"},
        {"kind chosen", &CcPembayaranTagihanInput::TxtCetak, kIniJenisCetak, pilihDenganPanah(0), "KECIL"},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        QComboBox* kotak = f_->*k.kotak;
        const QString lama = BacaIni(k.ini);
        const int entri = kotak->count();
        kotak->setFocus(Qt::TabFocusReason);
        k.aksi(kotak);
        EXPECT_EQ(BacaIni(k.ini), k.tersimpan ? QString::fromLatin1(k.tersimpan) : lama);
        EXPECT_EQ(kotak->count(), entri);
    }
}

// The print kind picked from its opened list shows whole, from its first
// letter, in its narrow box.
TEST_F(LayarRekam, APickedPrintKindShowsFromItsFirstLetter) {
    QApplication::setActiveWindow(f_);
    QComboBox* kotak = f_->TxtCetak;
    kotak->setFocus(Qt::TabFocusReason);
    kotak->lineEdit()->clear();
    QTest::keyClick(kotak, Qt::Key_F4);  // opens the list
    QAbstractItemView* daftar = kotak->view();
    ASSERT_TRUE(daftar->isVisible());
    QTest::keyClick(daftar, Qt::Key_Home);
    QTest::keyClick(daftar, Qt::Key_Return);
    EXPECT_FALSE(daftar->isVisible());
    QLineEdit* teks = kotak->lineEdit();
    EXPECT_EQ(teks->text(), QStringLiteral("KECIL"));
    EXPECT_EQ(teks->cursorPosition(), 0);
    const QRect ruang = teks->contentsRect().marginsRemoved(teks->textMargins());
    EXPECT_LE(teks->fontMetrics().horizontalAdvance(teks->text()), ruang.width() - 4);
}

TEST_F(LayarRekam, ALongReceiptContinuesOnANewPage) {
    cetak::PerekamCetak rekam(60);
    update();
    f_->TxtCetak->setEditText(QStringLiteral("KECIL"));
    f_->TxtFontSize->setEditText(QStringLiteral("10"));
    QTest::mouseClick(f_->CmdCetak, Qt::LeftButton);
    ASSERT_EQ(rekam.dokumen().size(), 1u);
    EXPECT_TRUE(rekam.barisTerakhir().contains(QStringLiteral("\f")));
    EXPECT_TRUE(rekam.barisTerakhir().contains(QStringLiteral("Kembali = 0")));
}

TEST_F(LayarRekam, HtmlPrintEscapesAndAnUnwritablePageOpensNothing) {
    f_->kotak[1]->setText(QStringLiteral("A & <b>"));
    update();
    QTest::mouseClick(f_->CmdCetakHTML, Qt::LeftButton);
    ASSERT_EQ(shell_.dibuka.size(), 1u);
    QFile page(shell_.dibuka.first());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString isi = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(isi.contains(QStringLiteral("A &amp; &lt;b&gt;")));
    EXPECT_TRUE(isi.contains(QStringLiteral("PDAM Tirta &amp; Co")));
    page.close();
    ASSERT_TRUE(QDir(home_.file(QStringLiteral("htm"))).removeRecursively());
    QFile blok(home_.file(QStringLiteral("htm")));
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));  // a file where the folder should be
    blok.close();
    shell_.dibuka.clear();
    QTest::mouseClick(f_->CmdCetakHTML, Qt::LeftButton);
    EXPECT_TRUE(shell_.dibuka.isEmpty());
    EXPECT_TRUE(pesan_.last().teks.contains(QStringLiteral("tidak dapat ditulis")));
}

// A customer code typed while another copy keeps the file longer than a
// look-up used to wait: the window answers, the typed keys stay and the
// boxes keep what they held, nothing said; once the lock goes the boxes show
// the typed customer.
TEST_F(LayarRekam, ACodeTypedUnderAnotherCopysLockIsLookedUpWhenTheLockGoes) {
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    QApplication::setActiveWindow(f_);
    std::optional<test::TahanKunci> kunci(std::in_place, path_, KunciInstalasi().value_or(QString()));
    ASSERT_TRUE(kunci->ok()) << kunci->error().toStdString();
    test::CelahLoop celah;
    QLineEdit* kode = f_->TxtMasterPelangganKode;
    kode->setFocus();
    QTest::keyClick(kode, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(kode, Qt::Key_Backspace);
    QTest::keyClicks(kode, "P1");
    bool tetap = true;
    ASSERT_TRUE(test::Tunggu([&] {
        tetap = tetap && kode->text() == "P1" && f_->kotak[1]->text() == "Budi";
        return celah.lamaMs() >= test::kTahanKunciMs;
    }, "the other copy's hold"));
    EXPECT_TRUE(tetap);
    EXPECT_TRUE(f_->menampilkan());
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);  // while held
    kunci.reset();
    celah.lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(test::Tunggu([&] { return !f_->menampilkan(); }, "the look-up"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(f_->kotak[1]->text(), "Budi Baru");
    EXPECT_EQ(f_->kotak[2]->text(), "Jl. Baru");
    EXPECT_TRUE(pesan_.shown().empty()) << pesan_.texts().join('|').toStdString();
}

// "Update" while another copy keeps the file locked longer than the old
// wait, after the name was typed anew: a wait window, the window answering;
// when the lock goes the payment is rewritten once with what was typed.
// Batal in the wait, or its limit: nothing written, the file said to be
// locked, the form left in editing with what was typed.
class UpdateTerkunci : public LayarRekam, public ::testing::WithParamInterface<test::AkhirTunggu> {};

TEST_P(UpdateTerkunci, WaitsForTheFileAndRewritesThePaymentOnceOrNothing) {
    const test::AkhirTunggu akhir = GetParam();
    QApplication::setActiveWindow(f_);
    f_->kotak[1]->setFocus();
    QTest::keyClick(f_->kotak[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f_->kotak[1], "Budi Tua");
    QTest::keyClick(f_->kotak[1], Qt::Key_Tab);
    ASSERT_FALSE(f_->kotak[1]->hasFocus());
    QSignalSpy tersimpan(f_, &CcPembayaranTagihanInput::tersimpan);
    tekanSaatTerkunci(akhir, f_->CmdSimpanEdit);
    const QString nama = QStringLiteral("SELECT group_concat(MasterPelangganNama, '|') FROM PembayaranTagihan "
                                        "WHERE Faktur = '202403P1'");
    if (akhir == test::AkhirTunggu::Lepas) {
        EXPECT_TRUE(pesan_.shown().empty()) << pesan_.texts().join('|').toStdString();
        EXPECT_EQ(tersimpan.count(), 1);
        EXPECT_FALSE(f_->kotak[1]->isEnabled());
        EXPECT_EQ(conn().scalar(nama)->toString(), "Budi Tua");
    } else {
        EXPECT_EQ(pesan_.texts(), QStringList{"Data gagal disimpan:\nFile database sedang dikunci oleh program lain"});
        EXPECT_EQ(tersimpan.count(), 0);
        EXPECT_TRUE(f_->kotak[1]->isEnabled());
        EXPECT_EQ(f_->kotak[1]->text(), "Budi Tua");
        EXPECT_EQ(conn().scalar(nama)->toString(), "Budi");
    }
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 2);
}

INSTANTIATE_TEST_SUITE_P(Akhir, UpdateTerkunci,
                         ::testing::ValuesIn(kSemuaAkhir), [](const auto& i) { return test::namaAkhir(i.param); });

// The HTML print while another copy keeps the file locked longer than the
// old wait: the payment is read behind the wait window, the window
// answering. When the lock goes the page is the one a print without a lock
// writes; given up (Batal, the limit) nothing is printed and the locked
// file is said.
class CetakHTMLTerkunci : public LayarRekam, public ::testing::WithParamInterface<test::AkhirTunggu> {};

TEST_P(CetakHTMLTerkunci, ThePaymentIsReadWhenTheLockGoesOrNothingIsPrinted) {
    update();
    ASSERT_TRUE(f_->CmdCetakHTML->isEnabled());
    tekanSaatTerkunci(GetParam(), f_->CmdCetakHTML);
    if (GetParam() != test::AkhirTunggu::Lepas) {
        EXPECT_TRUE(shell_.dibuka.isEmpty());
        EXPECT_EQ(pesan_.texts(), QStringList{kTakTerbacaDikunci});
        return;
    }
    EXPECT_TRUE(pesan_.shown().empty()) << pesan_.texts().join('|').toStdString();
    ASSERT_EQ(shell_.dibuka.size(), 1u);
    const auto halaman = [&] { return BacaFileTeks(shell_.dibuka.last()).value_or(QString()); };
    const QString terkunci = halaman();
    EXPECT_TRUE(terkunci.contains(QStringLiteral("202403P1")));
    QTest::mouseClick(f_->CmdCetakHTML, Qt::LeftButton);
    ASSERT_EQ(shell_.dibuka.size(), 2u);
    EXPECT_EQ(terkunci, halaman());
}

INSTANTIATE_TEST_SUITE_P(Akhir, CetakHTMLTerkunci,
                         ::testing::ValuesIn(kSemuaAkhir), [](const auto& i) { return test::namaAkhir(i.param); });

TEST_F(LayarRekam, PickerIsModalOnceAndWritesTheCode) {
    pelanggan(QStringLiteral("Q'2"), QStringLiteral("Siti"), QStringLiteral("Jl. Melati"));
    QTest::mouseClick(f_->CmdMasterPelangganCari, Qt::LeftButton);
    masters::FormPilihPelanggan* p = f_->pencari();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objectName(), "CcPembayaranTagihanCari");
    EXPECT_EQ(p->windowTitle(), "MasterPelanggan");
    EXPECT_FALSE(f_->isEnabled());
    QTest::mouseClick(f_->CmdMasterPelangganCari, Qt::LeftButton);  // disabled form: no second one
    f_->CariPelanggan();
    EXPECT_EQ(f_->pencari(), p);
    EXPECT_EQ(p->model->columnCount(), 6);
    // Esc closes it and releases the form.
    QTest::keyClick(p->TxtCari, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(f_->pencari(), nullptr);
    EXPECT_TRUE(f_->isEnabled());
    // Search with an apostrophe, Enter in the list picks.
    f_->CariPelanggan();
    p = f_->pencari();
    ASSERT_NE(p, nullptr);
    p->TxtCari->setText(QStringLiteral("Q'2Siti"));  // the apostrophe is stripped: "Q2Siti"
    QTest::keyClick(p->TxtCari, Qt::Key_Return);
    EXPECT_EQ(p->model->rowCount(), 0);
    p->TxtCari->setText(QStringLiteral("Siti"));
    QTest::keyClick(p->TxtCari, Qt::Key_Return);
    ASSERT_EQ(p->model->rowCount(), 1);
    p->LV1->selectRow(0);
    QTest::keyClick(p->LV1, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f_->pencari(), nullptr);
    EXPECT_TRUE(f_->isEnabled());
    EXPECT_EQ(f_->TxtMasterPelangganKode->text(), "Q'2");
    EXPECT_EQ(f_->kotak[1]->text(), "Siti");
}

TEST_F(LayarRegister, ExportsReadBack) {
    bayar(QStringLiteral("A1"), iso(kHariIni), QStringLiteral("0012"));
    bayar(QStringLiteral("PEM-9"), iso(kHariIni.addDays(-90)));
    auto r = buka();
    QTest::mouseClick(r->CmdEksportLV1, Qt::LeftButton);
    ASSERT_EQ(shell_.dibuka.size(), 1u);
    IsiXlsx x = bacaXlsx(shell_.dibuka.last());
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.nilai.value("A1"), "PDAM Tirta & Co");
    EXPECT_EQ(x.nilai.value("A3"), "Telp 123");
    EXPECT_EQ(x.nilai.value("A5"), "Mulai Tgl:3/1/2024  Sampai Tgl:3/31/2024");
    EXPECT_EQ(x.nilai.value("A7"), "Faktur");
    EXPECT_EQ(x.nilai.value("K7"), "Kembali");
    EXPECT_TRUE(x.tebal.value("A7"));
    EXPECT_EQ(x.nilai.value("A8"), "A1");
    EXPECT_EQ(x.nilai.value("B8"), "3/31/2024");
    EXPECT_EQ(x.nilai.value("E8"), "0012");
    EXPECT_EQ(x.jenis.value("E8"), "s");
    EXPECT_FALSE(x.nilai.contains("A9"));
    EXPECT_FALSE(x.adaRumus);
    EXPECT_TRUE(x.lebar.isEmpty());  // no column widths fitted

    QTest::mouseClick(r->CmdEksportAll, Qt::LeftButton);
    ASSERT_EQ(shell_.dibuka.size(), 2u);
    x = bacaXlsx(shell_.dibuka.last());
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.nilai.value("A1"), "MasterPelangganKode");
    EXPECT_EQ(x.nilai.value("K1"), "Terlambat");
    EXPECT_EQ(x.nilai.value("N1"), "Pembayaran");
    EXPECT_FALSE(x.nilai.contains("O1"));
    EXPECT_EQ(x.nilai.value("F2"), "A1");
    EXPECT_EQ(x.nilai.value("F3"), "PEM-9");  // the whole table, Faktur order
    EXPECT_EQ(x.nilai.value("J2"), "0012");
    // Tanggal is a date cell, as the bills export writes it.
    EXPECT_EQ(x.jenis.value("G2"), "n");
    EXPECT_EQ(x.nilai.value("G2"), "45382");  // 31 March 2024

    QTest::mouseClick(r->CmdEksportHTML, Qt::LeftButton);
    ASSERT_EQ(shell_.dibuka.size(), 3u);
    QFile page(shell_.dibuka.last());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString isi = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(isi.contains(QStringLiteral("<strong>PDAM TIRTA &amp; CO</strong>")));
    EXPECT_TRUE(isi.contains(QStringLiteral("01-03-2024 s/d 31-03-2024\r\n</pre>\r\n<pre>\r\n"
                                            "TotalRekening:12  TotalDenda:500  TotalTagihan:512\r\n</pre>")));
    EXPECT_TRUE(isi.contains(QStringLiteral("<td>3/31/2024</td>")));
}


// The printed list (the HTML page) of a payment with no fine: one cell for
// each column the register shows, the empty ones too, so every value stays
// under its column as in the row of a payment with a fine.
TEST_F(LayarRegister, ThePrintedListKeepsEachValueUnderItsColumn) {
    bayar(QStringLiteral("A1"), iso(kHariIni));
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (MasterPelangganKode, Faktur, Tanggal, TagihanKode, "
                         "TagihanBulan, TotalRekening, Denda, Terlambat, TotalDenda, TotalTagihan, Pembayaran, "
                         "Kembali) VALUES ('P2','B2',?,'T2','Maret 2024','48500','','','','48500','50000','1500')"),
          {iso(kHariIni)});
    auto r = buka();
    QTest::mouseClick(r->CmdEksportHTML, Qt::LeftButton);
    ASSERT_EQ(shell_.dibuka.size(), 1u);
    QFile page(shell_.dibuka.last());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString isi = QString::fromUtf8(page.readAll());
    // The cells of each row of the page's table, in order.
    std::vector<QStringList> sel;
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression td(QStringLiteral("<td>(.*?)</td>"));
    for (auto b = tr.globalMatch(isi); b.hasNext();) {
        QStringList baris;
        for (auto c = td.globalMatch(b.next().captured(1)); c.hasNext();) baris << c.next().captured(1);
        sel.push_back(baris);
    }
    // The columns the register shows, the row number's excepted.
    QStringList kolom;
    for (int c = r->model->adaNomor() ? 1 : 0; c < r->model->columnCount(); ++c)
        if (!r->LV1->isColumnHidden(c)) kolom << r->model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(kolom, QStringList({"Faktur", "Tanggal", "TagihanKode", "TagihanBulan", "TotalRekening", "Denda",
                                  "Terlambat", "TotalDenda", "TotalTagihan", "Pembayaran", "Kembali"}));
    const std::vector<QStringList> harap = {
        {"A1", "3/31/2024", "T", "Maret 2024", "1000", "500", "1", "500", "1500", "20000", "0"},
        {"B2", "3/31/2024", "T2", "Maret 2024", "48500", "", "", "", "48500", "50000", "1500"}};
    EXPECT_EQ(sel, harap);
}

// Tab from the customer code runs through the form in its own order; the
// date box's fields count as one stop. The print buttons, disabled until the
// payment is saved, are skipped while they are disabled.
TEST_F(LayarRekam, TabFollowsTheFormsOrderAndSkipsDisabledButtons) {
    QApplication::setActiveWindow(f_);
    for (const bool cetakAktif : {false, true}) {
        SCOPED_TRACE(cetakAktif ? "print buttons enabled" : "print buttons disabled");
        AktifkanTombol(f_->CmdCetak, cetakAktif);
        AktifkanTombol(f_->CmdCetakHTML, cetakAktif);
        f_->TxtMasterPelangganKode->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> harap = {f_->TxtMasterPelangganKode, f_->CmdMasterPelangganCari, f_->kotak[1],
                                       f_->kotak[2], f_->kotak[3], f_->kotak[4], f_->TxtCetak};
        if (cetakAktif) harap.push_back(f_->CmdCetak);
        harap.insert(harap.end(), {f_->CmdClose, f_->txtTanggal, f_->InfotxtTanggal, f_->txtFaktur});
        for (int i = kKolomTanggal + 1; i < kJumlahKolomBayar; ++i) harap.push_back(f_->kotak[i]);
        harap.insert(harap.end(), {f_->TxtFontSize, f_->CmdSimpanEdit});
        if (cetakAktif) harap.push_back(f_->CmdCetakHTML);
        harap.push_back(f_->CmdBaru);
        EXPECT_EQ(urutanTab(harap.size()), namaSemua(harap));
    }
}

// The print-option lists, the customer's copies and the date mirror are
// painted in the form's colour where their text stands.
// The customer panel keeps its own design: the caption at the left in the
// frame line, grey, in Arial Narrow 8.5; only its background and fill take
// the form's colour.
TEST_F(LayarRekam, TheCustomerPanelKeepsItsDesign) {
    const CaptionPanel* p = f_->FrameMasterPelanggan;
    const Warna latar = dariQColor(f_->palette().color(QPalette::Window));
    EXPECT_EQ(p->panelStyle(), 0);
    EXPECT_EQ(p->frameColor(), warnaRGB(195, 195, 195));
    EXPECT_EQ(p->alignment(), 0);
    EXPECT_EQ(p->textColor(), warnaRGB(128, 128, 128));
    EXPECT_TRUE(p->roundedCornerTxtBox());
    EXPECT_EQ(p->caption(), "MasterPelanggan");
    EXPECT_EQ(p->captionFont().family(), "Arial Narrow");
    EXPECT_DOUBLE_EQ(p->captionFont().pointSizeF(), 8.5);
    EXPECT_EQ(p->colorFrom(), Warna(0));
    EXPECT_EQ(p->colorTo(), Warna(0));
    EXPECT_EQ(p->backColor(), latar);
    EXPECT_EQ(p->fillColor(), latar);
    // Drawn so: the frame line in light grey.
    const QImage g = f_->FrameMasterPelanggan->grab().toImage();
    EXPECT_EQ(g.pixelColor(g.width() / 2, g.height() - 1), QColor(195, 195, 195));
}

TEST_F(LayarRekam, TheTitleIsInCapitalsAndTheBoxesTakeTheFormsColour) {
    EXPECT_EQ(f_->windowTitle(), "PEMBAYARAN");
    const QColor latar = f_->palette().color(QPalette::Window);
    // Looked at clear of the text: an empty list box, the right part of a text box.
    std::vector<std::pair<QWidget*, double>> kotak = {{f_->TxtCetak, 0.33}, {f_->TxtFontSize, 0.33},
                                                      {f_->InfotxtTanggal, 0.8}};
    for (int i = 1; i < 5; ++i) kotak.push_back({f_->kotak[i], 0.8});
    f_->TxtCetak->setEditText(QString());
    f_->TxtFontSize->setEditText(QString());
    for (const auto& [k, x] : kotak) {
        const QImage g = k->grab().toImage();
        EXPECT_EQ(g.pixelColor(static_cast<int>(k->width() * x), k->height() / 2), latar)
            << k->objectName().toStdString();
    }
    // The code box keeps the ordinary white.
    const QImage g = f_->TxtMasterPelangganKode->grab().toImage();
    EXPECT_EQ(g.pixelColor(g.width() - 4, g.height() / 2), QColor(Qt::white));
}

// A payment without a date shows the picker's date in the mirror at every
// tick, and "Update" saves that date.
TEST_F(LayarRegister, APaymentWithoutADateShowsAndSavesThePickersDate) {
    pelanggan(QStringLiteral("P1"), QStringLiteral("Budi"), QStringLiteral("Jl. Baru"));
    bayar(QStringLiteral("F1"), iso(kHariIni));
    jalan(QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = NULL"));
    auto r = buka();
    QTest::mouseClick(r->OpsiFilterTanggal, Qt::LeftButton);  // undated: listed without the range
    pilih(*r, 0);
    QTest::mouseClick(r->CmdRubah, Qt::LeftButton);
    CcPembayaranTagihanInput* f = r->rekam();
    ASSERT_NE(f, nullptr);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QDate tampil = en.toDate(f->InfotxtTanggal->text(), QStringLiteral("dd-MMM-yyyy"));
    ASSERT_TRUE(tampil.isValid()) << f->InfotxtTanggal->text().toStdString();
    EXPECT_EQ(tampil, f->txtTanggal->date());
    EXPECT_EQ(tampil, kHariIni);  // the picker starts on today
    // A date the picker holds without telling is shown at the next tick.
    {
        const QSignalBlocker diam(f->txtTanggal);
        f->txtTanggal->setDate(QDate(2024, 2, 14));
    }
    EXPECT_EQ(f->TimerTanggal->interval(), 100);
    EXPECT_TRUE(test::Tunggu([f] { return f->InfotxtTanggal->text() == "14-Feb-2024"; }, "the date box's tick"))
        << f->InfotxtTanggal->text().toStdString();
    QTest::mouseClick(f->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Tanggal FROM PembayaranTagihan"))->toString(),
              "2024-02-14 00:00:00");
}

TEST_F(LayarRegister, ATableWorkbookWhoseReadFailsLeavesNoFileAndSaysWhy) {
    bayar(QStringLiteral("A1"), iso(kHariIni));
    auto r = buka();
    // Another copy of the program holds the file locked.
    db::Conn lain;
    ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(""))) << lain.error().toStdString();
    ASSERT_TRUE(lain.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(lain.exec(QStringLiteral("UPDATE PembayaranTagihan SET Denda = '1'")));
    QTest::mouseClick(r->CmdEksportAll, Qt::LeftButton);
    ASSERT_TRUE(lain.exec(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(shell_.dibuka.isEmpty());
    ASSERT_EQ(pesan_.shown().size(), 1u);
    EXPECT_TRUE(pesan_.last().teks.startsWith("Data tidak dapat dibaca dari database.\r\n"));
    EXPECT_GT(pesan_.last().teks.size(), 45) << pesan_.last().teks.toStdString();
    EXPECT_EQ(QDir(AppPaths::folder(QStringLiteral("xls"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
}  // namespace vandrel::test
