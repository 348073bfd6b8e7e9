/*
 * Tests the screen map. The fixture builds a shown window holding a ribbon, buttons and line
 * edits. TulisPetaLayar writes one tab-separated line for each shown widget or ribbon part, and
 * baca reads it back keyed by path. The second test checks that PasangPetaLayar arms the writer
 * only when VANDREL_PETA_LAYAR names a file, and that SIGUSR1 then writes the map to it.
 */
#include "shell/petalayar.h"
#include "tunggu.h"

#include "controls/ribbon/ribbonbar.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>

using namespace vandrel;

namespace {

// A window with a named button, an unnamed button and a ribbon of one
// button; its map lines by path.
class PetaLayar : public ::testing::Test {
protected:
    // Two 41x33 pixmaps give the ribbon button's picture index 1 an image.
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            QPixmap p(41, 33);
            p.fill(Qt::blue);
            gambar_.tambah(p);
        }
        jendela_.setObjectName(QStringLiteral("Jendela"));
        auto* susun = new QVBoxLayout(&jendela_);
        ribbon_ = new RibbonBar(&jendela_);
        ribbon_->setObjectName(QStringLiteral("RibbonBar1"));
        ribbon_->setImageList(&gambar_);
        ribbon_->AddTab(QStringLiteral("1"), QStringLiteral("MENU"));
        ribbon_->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("MASTER"));
        ribbon_->AddButton(QStringLiteral("MasterWilayah"), QStringLiteral("1"), QStringLiteral("WILAYAH"), 1);
        susun->addWidget(ribbon_);
        auto* simpan = new QPushButton(QStringLiteral("Simpan"), &jendela_);
        simpan->setObjectName(QStringLiteral("CmdSimpan"));
        susun->addWidget(simpan);
        susun->addWidget(new QPushButton(QStringLiteral("Batal"), &jendela_));
        auto* cari = new QLineEdit(QStringLiteral("PLG001234"), &jendela_);
        cari->setObjectName(QStringLiteral("TxtCari"));
        susun->addWidget(cari);
        auto* sandi = new QLineEdit(QStringLiteral("rahasia"), &jendela_);
        sandi->setObjectName(QStringLiteral("TxtPassword"));
        sandi->setEchoMode(QLineEdit::Password);
        susun->addWidget(sandi);
        // A hidden button, to check that hidden widgets are left out of the map.
        auto* tersembunyi = new QPushButton(QStringLiteral("Hapus"), &jendela_);
        tersembunyi->setObjectName(QStringLiteral("CmdHapus"));
        tersembunyi->hide();
        // Moved and shown so mapToGlobal gives real screen positions. Refresh and processEvents
        // lay out the ribbon before any rectangle is read.
        jendela_.move(40, 30);
        jendela_.resize(600, 300);
        jendela_.show();
        ribbon_->Refresh();
        QCoreApplication::processEvents();
    }

    // Each line is path, class, x, y, width, height and text, seven columns in all. A line with
    // any other count is dropped, and the path keys the other six.
    QMap<QString, QStringList> baca(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QMap<QString, QStringList> peta;
        for (const QByteArray& b : f.readAll().split('\n')) {
            const QStringList kolom = QString::fromUtf8(b).split(QLatin1Char('\t'));
            if (kolom.size() == 7) peta.insert(kolom[0], kolom.mid(1));
        }
        return peta;
    }

    QTemporaryDir dir_;
    DaftarGambar gambar_;
    QWidget jendela_;
    RibbonBar* ribbon_ = nullptr;
};

}  // namespace

TEST_F(PetaLayar, ShownWidgetsAndRibbonButtonsWithScreenRectangles) {
    const QString path = dir_.filePath(QStringLiteral("peta.txt"));
    ASSERT_TRUE(TulisPetaLayar(path));
    const auto peta = baca(path);

    auto* simpan = jendela_.findChild<QPushButton*>(QStringLiteral("CmdSimpan"));
    // The map holds screen coordinates, so they are compared with the button's global top-left
    // corner.
    const QPoint pojok = simpan->mapToGlobal(QPoint(0, 0));
    ASSERT_TRUE(peta.contains(QStringLiteral("Jendela/CmdSimpan")));
    EXPECT_EQ(peta[QStringLiteral("Jendela/CmdSimpan")],
              (QStringList{QStringLiteral("QPushButton"), QString::number(pojok.x()), QString::number(pojok.y()),
                           QString::number(simpan->width()), QString::number(simpan->height()),
                           QStringLiteral("Simpan")}));
    // Unnamed: known by its text under its named parent; hidden: left out.
    EXPECT_EQ(peta.value(QStringLiteral("Jendela/?")).value(5), QStringLiteral("Batal"));
    EXPECT_FALSE(peta.contains(QStringLiteral("Jendela/CmdHapus")));
    // A box's text, never a password's.
    EXPECT_EQ(peta.value(QStringLiteral("Jendela/TxtCari")).value(5), QStringLiteral("PLG001234"));
    // The password box is listed, but its text column is empty.
    EXPECT_EQ(peta.value(QStringLiteral("Jendela/TxtPassword")).value(5), QString());

    const QStringList tombol = peta.value(QStringLiteral("Jendela/RibbonBar1#MasterWilayah"));
    ASSERT_EQ(tombol.size(), 6);
    EXPECT_EQ(tombol[0], QStringLiteral("RibbonButton"));
    EXPECT_EQ(tombol[5], QStringLiteral("WILAYAH"));
    // A press in the middle of the rectangle given is a press on the button.
    const QPoint tengah(tombol[1].toInt() + tombol[3].toInt() / 2, tombol[2].toInt() + tombol[4].toInt() / 2);
    QString diklik;
    QObject::connect(ribbon_, &RibbonBar::ButtonClick, ribbon_, [&](const QString& id, const QString&) { diklik = id; });
    // The screen point is mapped back into the ribbon's coordinates for the click.
    QTest::mouseClick(ribbon_, Qt::LeftButton, {}, ribbon_->mapFromGlobal(tengah));
    EXPECT_EQ(diklik, QStringLiteral("MasterWilayah"));
    // Tabs are keyed by their index after '#'.
    EXPECT_EQ(peta.value(QStringLiteral("Jendela/RibbonBar1#tab0")).value(5), QStringLiteral("MENU"));
}

TEST_F(PetaLayar, WrittenOnSignalOnlyWhenAsked) {
    const QString path = dir_.filePath(QStringLiteral("peta.txt"));
    // Its destructor runs even when an ASSERT returns early, so the handler is cancelled and the
    // variable cleared for the tests that follow.
    struct Lingkungan {
        ~Lingkungan() {
            BatalPetaLayar();
            qunsetenv("VANDREL_PETA_LAYAR");
        }
    } pulihkan;
    qunsetenv("VANDREL_PETA_LAYAR");
    // With no variable set, arming fails.
    EXPECT_FALSE(PasangPetaLayar());
    qputenv("VANDREL_PETA_LAYAR", path.toLocal8Bit());
    ASSERT_TRUE(PasangPetaLayar());
    // Arming alone writes nothing.
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    // The file may appear only after raise returns, so the test waits for it.
    ASSERT_TRUE(test::Tunggu([&] { return QFile::exists(path); }, "the map written on the signal"));
    EXPECT_TRUE(baca(path).contains(QStringLiteral("Jendela/CmdSimpan")));
}
