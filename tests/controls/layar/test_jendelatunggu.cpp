// A save behind the wait window, the window alone: a try says it met the
// lock the way the database layer does (db::TungguSingkat::catatTerkunci).
#include "controls/layar/jendelatunggu.h"

#include "controls/widgets/glossbutton.h"
#include "platform/db.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

JendelaTunggu* jendelaTampil() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<JendelaTunggu*>(w); j && j->isVisible()) return j;
    return nullptr;
}

// Runs a save whose tries meet the lock until `bebas` is set; `saatTampil`
// acts on the wait window once it shows (from inside the save's wait).
struct Hasil {
    CobaLagi::Akhir akhir = CobaLagi::Akhir::Menunggu;
    int percobaan = 0;
    QString teks;  // the window's text
};
Hasil simpan(QWidget& layar, const std::function<void(JendelaTunggu*, bool& bebas)>& saatTampil) {
    Hasil h;
    bool bebas = false;
    QTimer detak;
    QObject::connect(&detak, &QTimer::timeout, [&] {
        JendelaTunggu* j = jendelaTampil();
        if (!j || !h.teks.isEmpty()) return;
        h.teks = j->LblTunggu->text();
        EXPECT_EQ(j->parentWidget(), &layar);
        saatTampil(j, bebas);
    });
    detak.start(10);
    h.akhir = SimpanMenunggu(&layar, [&] {
        ++h.percobaan;
        if (!bebas) db::TungguSingkat::catatTerkunci();
        return bebas;
    });
    return h;
}

struct Cara {
    const char* nama;
    std::function<void(JendelaTunggu*, bool&)> aksi;
    CobaLagi::Akhir akhir;
};
void PrintTo(const Cara& c, std::ostream* os) { *os << c.nama; }

class CaraAkhir : public ::testing::TestWithParam<Cara> {};

TEST_P(CaraAkhir, TheWindowShowsWhileTheSaveWaitsAndGoesWithIt) {
    const int batasLama = db::batasTungguKunci();
    db::setBatasTungguKunci(60000);
    QWidget layar;
    layar.show();
    const Hasil h = simpan(layar, GetParam().aksi);
    db::setBatasTungguKunci(batasLama);
    EXPECT_EQ(h.akhir, GetParam().akhir);
    EXPECT_EQ(h.teks, kTeksMenungguKunci);
    EXPECT_GE(h.percobaan, GetParam().akhir == CobaLagi::Akhir::Selesai ? 2 : 1);
    EXPECT_EQ(jendelaTampil(), nullptr);
    EXPECT_TRUE(layar.findChildren<JendelaTunggu*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Tunggu, CaraAkhir,
    ::testing::Values(
        Cara{"TheLockGoes", [](JendelaTunggu*, bool& bebas) { bebas = true; }, CobaLagi::Akhir::Selesai},
        Cara{"Batal", [](JendelaTunggu* j, bool&) { QTest::mouseClick(j->CmdBatal, Qt::LeftButton); },
             CobaLagi::Akhir::Batal},
        Cara{"Escape", [](JendelaTunggu* j, bool&) { QTest::keyClick(j, Qt::Key_Escape); }, CobaLagi::Akhir::Batal},
        Cara{"ClosingTheWindow", [](JendelaTunggu* j, bool&) { j->close(); }, CobaLagi::Akhir::Batal}),
    [](const auto& i) { return std::string(i.param.nama); });

// A save that gets through at once shows no window.
TEST(JendelaTunggu, ASaveOnAFreeFileShowsNoWindow) {
    QWidget layar;
    int percobaan = 0;
    EXPECT_EQ(SimpanMenunggu(&layar, [&] { return ++percobaan > 0; }), CobaLagi::Akhir::Selesai);
    EXPECT_EQ(percobaan, 1);
    EXPECT_TRUE(layar.findChildren<JendelaTunggu*>().isEmpty());
}

}  // namespace
}  // namespace vandrel::test
