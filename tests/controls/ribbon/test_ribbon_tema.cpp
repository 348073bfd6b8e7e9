// Themes: colours, the compiled-in pictures and their sizes, LoadBackground,
// the temporary files and the error numbers.
#include "ribbonuji.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
using ribbon::Bag;

namespace {

// A temporary folder for the pictures' temporary files, so that every file
// they leave behind can be seen.
class RibbonTema : public ::testing::Test {
protected:
    // Every picture load in these tests writes its temporary file into this private folder, so
    // sisa() can show whatever a test leaves behind; the fixture's bar is pointed at it before any
    // test body runs.
    void SetUp() override {
        ASSERT_TRUE(sementara.isValid());
        ribbon::SumberGambar s;
        s.folderSementara = sementara.path();
        rb.setSumberGambar(s);
    }
    // Lists plain and hidden files only, so a leftover file of any name counts while subfolders
    // are ignored.
    QStringList sisa() const { return QDir(sementara.path()).entryList(QDir::Files | QDir::Hidden); }
    // A copy of one theme's pictures in a folder of its own.
    QString salinJenis(QTemporaryDir& akar, const QString& jenis) {
        // Copies all 41 pictures, 101 to 141, of one kind out of the compiled-in resources into
        // akar/jenis, so a test can then remove or overwrite one of them and point
        // SumberGambar::akar at akar.
        QDir(akar.path()).mkpath(jenis);
        for (int id = 101; id <= 141; ++id) {
            const QString ke = QString("%1/%2/%3.png").arg(akar.path(), jenis).arg(id);
            EXPECT_TRUE(QFile::copy(QString(":/ribbon/%1/%2.png").arg(jenis).arg(id), ke));
            // The copies are made owner-writable so that the later QFile::remove or truncating
            // open on one of them can succeed.
            QFile::setPermissions(ke, QFile::ReadOwner | QFile::WriteOwner);
        }
        return akar.path();
    }

    QTemporaryDir sementara;
    RibbonBar rb;
};

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// One row of expected colours for a theme number: the first Cat_Caption element's colour, the
// model's tab and current-tab fore colours, the first Button_Caption colour, and the bar's
// BackColor and ForeColor.
struct KasusWarna {
    int tema;
    QColor cat, tab, tabKini, tombol, back, fore;
};

class RibbonWarna : public RibbonTema, public ::testing::WithParamInterface<KasusWarna> {};

// Expected pixel size of compiled-in picture id for one kind. Only 141 depends on the kind:
// SILVER's is 1x1 and the others 499x157, the same sizes LoadBackground returns per theme. A width
// of -1 marks ids 113 to 117, whose width may vary.
QSize ukuranGambar(int id, const QString& jenis) {
    switch (id) {
    case 101: return {11, 142};
    case 102:
    case 103: return {7, 142};
    case 118:
    case 119:
    case 120: return {15, 14};
    case 121:
    case 124: return {4, 89};
    case 122:
    case 123:
    case 126: return {5, 89};
    case 125: return {4, 89};
    case 127:
    case 129:
    case 130:
    case 132: return {10, 24};
    case 128: return {18, 24};
    case 131: return {37, 24};
    case 133:
    case 134: return {5, 4};
    case 135:
    case 137:
    case 138:
    case 140: return {3, 66};
    case 136:
    case 139: return {49, 66};
    case 141: return jenis == "SILVER" ? QSize(1, 1) : QSize(499, 157);
    default: break;
    }
    if (id >= 104 && id <= 109) return {40, 23};
    if (id >= 110 && id <= 112) return {49, 45};
    return {-1, 26};  // 113 to 117: 13 to 22 wide
}

}  // namespace

TEST_P(RibbonWarna, WarnaTema) {
    const KasusWarna& k = GetParam();
    rb.setTheme(k.tema);
    EXPECT_EQ(rb.Theme(), k.tema);
    EXPECT_EQ(el(rb, Bag::Cat_Caption, 0).warna, k.cat);
    EXPECT_EQ(rb.model().TabForeColor.value(), k.tab);
    EXPECT_EQ(rb.model().CurrentTabForeColor.value(), k.tabKini);
    EXPECT_EQ(el(rb, Bag::Button_Caption, 0).warna, k.tombol);
    EXPECT_EQ(rb.BackColor(), k.back);
    EXPECT_EQ(rb.ForeColor(), k.fore);
}

// Theme 0's Button_Caption colour is taken from the application palette's WindowText, so that
// expectation is computed at run time; the test names become Tema0, Tema1 and Tema2.
INSTANTIATE_TEST_SUITE_P(
    TigaTema, RibbonWarna,
    ::testing::Values(
        KasusWarna{0, rgb(255, 255, 255), rgb(255, 255, 255), rgb(0, 0, 0),
                   QGuiApplication::palette().color(QPalette::WindowText), rgb(70, 70, 70), rgb(255, 255, 255)},
        KasusWarna{1, rgb(62, 106, 184), rgb(21, 66, 139), rgb(21, 66, 139), rgb(21, 66, 139), rgb(142, 176, 218),
                   rgb(21, 66, 139)},
        KasusWarna{2, rgb(92, 98, 106), rgb(92, 98, 106), rgb(92, 98, 106), rgb(92, 98, 106), rgb(208, 212, 221),
                   rgb(92, 98, 106)}),
    [](const ::testing::TestParamInfo<KasusWarna>& info) { return "Tema" + std::to_string(info.param.tema); });

// A new bar reports theme 0 and already has theme 0's back and fore colours, but it has no
// pictures and no TabForeColor until setTheme is called.
TEST_F(RibbonTema, SebelumTemaTanpaGambarDanWarna) {
    EXPECT_EQ(rb.Theme(), 0);
    EXPECT_FALSE(rb.ButtonCenter());
    EXPECT_FALSE(rb.model().TabForeColor.has_value());
    EXPECT_TRUE(el(rb, Bag::Barra2, 0).gambar.isNull());
    EXPECT_EQ(rb.BackColor(), rgb(70, 70, 70));
    EXPECT_EQ(rb.ForeColor(), rgb(255, 255, 255));
}

TEST_F(RibbonTema, NomorDiLuarJangkauanMenjadiNol) {
    for (int nomor : {5, -1, 3}) {
        // Setting theme 1 first makes the fall back to 0 visible, with BackColor returning from
        // rgb(142, 176, 218) to rgb(70, 70, 70); only 0 to 2 are kept, so 3 counts as out of range
        // as well.
        rb.setTheme(1);
        rb.setTheme(nomor);
        EXPECT_EQ(rb.Theme(), 0) << nomor;
        EXPECT_EQ(rb.BackColor(), rgb(70, 70, 70));
    }
}

TEST(RibbonGambarTema, UkuranSetiapGambar) {
    // Every one of the 41 pictures must exist in all three kinds with its listed size; for 113 to
    // 117 only a width of 13 to 22 and a height of 26 are checked.
    for (const QString jenis : {"BLACK", "BLUE", "SILVER"}) {
        for (int id = 101; id <= 141; ++id) {
            SCOPED_TRACE(QString("%1 %2").arg(jenis).arg(id).toStdString());
            const QImage g(QString(":/ribbon/%1/%2.png").arg(jenis).arg(id));
            ASSERT_FALSE(g.isNull());
            const QSize harus = ukuranGambar(id, jenis);
            if (harus.width() < 0) {
                EXPECT_GE(g.width(), 13);
                EXPECT_LE(g.width(), 22);
                EXPECT_EQ(g.height(), 26);
            } else {
                EXPECT_EQ(g.size(), harus);
            }
        }
    }
}

TEST(RibbonGambarTema, BagianTombolSamaDanTembusPandang) {
    // Pictures 135 to 140 are the same in all three kinds, while 133 and 134 are shared only by
    // BLACK and SILVER.
    for (int id = 135; id <= 140; ++id) {
        const QImage hitam(QString(":/ribbon/BLACK/%1.png").arg(id));
        EXPECT_EQ(QImage(QString(":/ribbon/BLUE/%1.png").arg(id)), hitam) << id;
        EXPECT_EQ(QImage(QString(":/ribbon/SILVER/%1.png").arg(id)), hitam) << id;
    }
    for (int id : {133, 134})
        EXPECT_EQ(QImage(QString(":/ribbon/BLACK/%1.png").arg(id)), QImage(QString(":/ribbon/SILVER/%1.png").arg(id)));
    // Corners of the edges and the glyphs let what lies behind show through.
    for (const QString jenis : {"BLACK", "BLUE", "SILVER"})
        for (int id : {133, 134, 135, 137, 138, 140}) {
            const QImage g(QString(":/ribbon/%1/%2.png").arg(jenis).arg(id));
            // The corner tested is the top-right one for 137 and 140, the bottom-left one for 133
            // and 134 and the top-left one for the rest; e.g. 133, at 5x4, is read at (0, 3).
            const int x = id == 137 || id == 140 ? g.width() - 1 : 0;
            const int y = id == 133 || id == 134 ? g.height() - 1 : 0;
            EXPECT_LT(g.pixelColor(x, y).alpha(), 255) << id;
        }
}

TEST_F(RibbonTema, TemaMemuatGambarKeElemenNol) {
    rb.setTheme(1);
    // Theme 1 loads from the BLUE kind; each of the 26 entries of gambarTema() must land in
    // element 0 of its Bag. Both sides are converted to ARGB32 so that pixels are compared, not
    // the stored format.
    for (const auto& g : ribbon::gambarTema()) {
        SCOPED_TRACE(g.id);
        const QImage harus(QString(":/ribbon/BLUE/%1.png").arg(g.id));
        EXPECT_EQ(el(rb, g.bag, 0).gambar.toImage().convertToFormat(QImage::Format_ARGB32),
                  harus.convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_EQ(ribbon::gambarTema().size(), 26u);
    // Each expected size is 15 times a pixel size from ukuranGambar, e.g. 75x60 = 15 × (5, 4) and
    // 45x990 = 15 × (3, 66); Barra2's height 2130 is 15 × 142, while its width 30720 is 15 × 2048.
    EXPECT_EQ(el(rb, Bag::Glip_off, 0).r.size(), QSizeF(75, 60));
    EXPECT_EQ(el(rb, Bag::Button_left, 0).r.size(), QSizeF(45, 990));
    EXPECT_EQ(el(rb, Bag::Cat_Dlg_over, 0).r.size(), QSizeF(225, 210));
    EXPECT_EQ(el(rb, Bag::Barra2, 0).r.size(), QSizeF(30720, 2130));  // stretched, size kept
    EXPECT_TRUE(sisa().isEmpty()) << sisa().join(",").toStdString();
}

TEST_F(RibbonTema, TemaDuaKaliHasilSama) {
    // Loading the same theme a second time must give the same picture and keep the number.
    rb.setTheme(2);
    const QImage a = el(rb, Bag::Cat_Center_on, 0).gambar.toImage();
    rb.setTheme(2);
    EXPECT_EQ(el(rb, Bag::Cat_Center_on, 0).gambar.toImage(), a);
    EXPECT_EQ(rb.Theme(), 2);
}

TEST_F(RibbonTema, LoadBackground) {
    // Background sizes for themes 0, 1 and 2; theme 2's 1x1 can only be SILVER's picture 141.
    const QSize ukuran[] = {{499, 157}, {499, 157}, {1, 1}};
    for (int t = 0; t <= 2; ++t) {
        rb.setTheme(t);
        const QPixmap a = rb.LoadBackground();
        // Loading twice checks that a second load gives the same image and, with sisa() below,
        // that neither load leaves its temporary file.
        const QPixmap b = rb.LoadBackground();
        EXPECT_EQ(a.size(), ukuran[t]) << t;
        EXPECT_EQ(a.toImage(), b.toImage());
    }
    EXPECT_TRUE(sisa().isEmpty());
}

TEST_F(RibbonTema, PropertiTersimpanTidakMenerapkanTema) {
    // Reading stored properties keeps the Theme number and ButtonCenter, but it loads no pictures,
    // sets no tab colours and ignores the stored BackColor and ForeColor; only LoadBackground uses
    // the number, giving theme 2's 1x1 background.
    PropertyBag bag(QVariantMap{{"Theme", 2}, {"ButtonCenter", true}, {"BackColor", 123}, {"ForeColor", 456}});
    rb.bacaProperti(bag);
    EXPECT_EQ(rb.Theme(), 2);
    EXPECT_TRUE(rb.ButtonCenter());
    EXPECT_TRUE(el(rb, Bag::Barra2, 0).gambar.isNull());
    EXPECT_FALSE(rb.model().CurrentTabForeColor.has_value());
    EXPECT_EQ(rb.BackColor(), rgb(70, 70, 70));  // saved colours are not read back
    EXPECT_EQ(rb.LoadBackground().size(), QSize(1, 1));  // follows the stored number

    // An empty bag yields the defaults Theme 0 and ButtonCenter false.
    RibbonBar baru;
    baru.bacaProperti(PropertyBag());
    EXPECT_EQ(baru.Theme(), 0);
    EXPECT_FALSE(baru.ButtonCenter());
}

TEST_F(RibbonTema, PropertiDitulis) {
    // Each setter emits PropertyChanged once, with the property name as its first argument, in
    // call order.
    QSignalSpy berubah(&rb, &RibbonBar::PropertyChanged);
    rb.setTheme(1);
    rb.setButtonCenter(true);
    EXPECT_EQ(berubah.count(), 2);
    EXPECT_EQ(berubah.at(0).at(0).toString(), "Theme");
    EXPECT_EQ(berubah.at(1).at(0).toString(), "ButtonCenter");
    PropertyBag bag;
    rb.simpanProperti(bag);
    EXPECT_EQ(bag.baca("Theme", 0).toInt(), 1);
    EXPECT_TRUE(bag.baca("ButtonCenter", false).toBool());
    // Colours are saved as numbers with red in the low byte: theme 1's back colour rgb(142, 176,
    // 218) becomes 0xDAB08E (0x8E = 142, 0xB0 = 176, 0xDA = 218), and its fore colour rgb(21, 66,
    // 139) becomes 0x8B4215.
    EXPECT_EQ(bag.baca("BackColor", 0).toLongLong(), 0xDAB08E);
    EXPECT_EQ(bag.baca("ForeColor", 0).toLongLong(), 0x8B4215);
    RibbonBar awal;
    PropertyBag kosong;
    awal.simpanProperti(kosong);
    EXPECT_TRUE(kosong.isEmpty());  // every value equals its default
}

TEST_F(RibbonTema, NomorTemaTersimpanYangSalahMenggagalkanLoadBackground) {
    // Unlike setTheme, which turns 5 into 0, a stored 5 is kept as it is; the failure only shows
    // when LoadBackground looks for that theme's picture and finds no resource.
    rb.bacaProperti(PropertyBag(QVariantMap{{"Theme", 5}}));
    EXPECT_EQ(rb.Theme(), 5);
    try {
        rb.LoadBackground();
        FAIL() << "no error";
    } catch (const RibbonError& e) {
        EXPECT_EQ(e.nomor(), ribbon::ErrResourceTidakAda);
        EXPECT_TRUE(e.sumber().endsWith(".cLoadResPicture")) << e.sumber().toStdString();
    }
    EXPECT_TRUE(sisa().isEmpty());
}

struct KasusBoolean {
    QVariant nilai;
    bool hasil;
};

TEST_F(RibbonTema, ButtonCenterMenerimaNilaiKebenaran) {
    // Numbers count as true unless they are 0, strings are read as True/False or as numbers with
    // surrounding spaces allowed, and a null QVariant counts as false.
    const KasusBoolean kasus[] = {
        {true, true}, {false, false}, {1, true}, {-1, true}, {0, false}, {2.5, true},
        {QString("True"), true}, {QString("false"), false}, {QString(" 0 "), false}, {QString("7"), true},
        {QVariant(), false},
    };
    for (const auto& k : kasus) {
        // Setting the opposite value first makes each case change the property, so a setter that
        // ignored its input would not pass.
        rb.setButtonCenter(!k.hasil);
        rb.setButtonCenter(k.nilai);
        EXPECT_EQ(rb.ButtonCenter(), k.hasil) << k.nilai.toString().toStdString();
    }
}

TEST_F(RibbonTema, ButtonCenterBukanKebenaranGagal) {
    rb.setButtonCenter(true);
    QSignalSpy berubah(&rb, &RibbonBar::PropertyChanged);
    // A word that is neither a truth value nor a number, an empty string and a QSize all throw
    // ErrTipeTidakCocok. The earlier true stays, and no PropertyChanged is counted because the spy
    // starts after setButtonCenter(true).
    for (const QVariant& nilai : {QVariant(QString("ya")), QVariant(QString()), QVariant(QSize(1, 1))}) {
        try {
            rb.setButtonCenter(nilai);
            FAIL() << "no error";
        } catch (const RibbonError& e) {
            EXPECT_EQ(e.nomor(), ribbon::ErrTipeTidakCocok);
        }
    }
    EXPECT_TRUE(rb.ButtonCenter());
    EXPECT_EQ(berubah.count(), 0);
}

TEST(RibbonError, NomorErrorSistemDenganOr) {
    // Each expected number is 10000 OR'd with the system code: 80 adds bit 64 to give 10064, 17 =
    // 16 + 1 shares bit 16 with 10000 and gives 10001, and 13 gives 10013.
    const std::pair<int, int> kasus[] = {{80, 10064}, {3, 10003}, {2, 10002}, {0, 10000}, {17, 10001}, {13, 10013}};
    for (auto [kode, nomor] : kasus) EXPECT_EQ(ribbon::nomorErrorSistem(kode), nomor) << kode;
    EXPECT_FALSE(ribbon::teksErrorSistem(2).isEmpty());
}

TEST_F(RibbonTema, FolderSementaraTidakAdaMemberiNomorSistem) {
    ribbon::SumberGambar s;
    // A folder that does not exist makes the first picture load fail with the system number for
    // ENOENT, expected to be 10002, and with the system text for ENOENT as its description.
    s.folderSementara = sementara.filePath("tidak-ada");
    rb.setSumberGambar(s);
    try {
        rb.setTheme(1);
        FAIL() << "no error";
    } catch (const RibbonError& e) {
        EXPECT_EQ(e.nomor(), ribbon::nomorErrorSistem(ENOENT));
        EXPECT_EQ(e.nomor(), 10002);
        EXPECT_TRUE(e.sumber().endsWith(".cLoadResPicture")) << e.sumber().toStdString();
        EXPECT_EQ(e.keterangan(), ribbon::teksErrorSistem(ENOENT));
    }
    // The colours and the number were set before the first picture failed.
    EXPECT_EQ(rb.Theme(), 1);
    EXPECT_EQ(rb.BackColor(), rgb(142, 176, 218));
    EXPECT_TRUE(el(rb, Bag::Barra2, 0).gambar.isNull());
    // With the folder still absent, LoadBackground fails as well.
    EXPECT_THROW(rb.LoadBackground(), RibbonError);
    EXPECT_TRUE(sisa().isEmpty());
}

TEST_F(RibbonTema, FolderSementaraKosongGagal) {
    ribbon::SumberGambar s;
    // TempFolder itself refuses an empty folder with 10002, reported from a source ending in
    // .cAniCursor rather than .cLoadResPicture.
    s.folderSementara = QString();
    try {
        ribbon::TempFolder(s);
        FAIL() << "no error";
    } catch (const RibbonError& e) {
        EXPECT_EQ(e.nomor(), 10002);
        EXPECT_TRUE(e.sumber().endsWith(".cAniCursor")) << e.sumber().toStdString();
    }
}

TEST_F(RibbonTema, Gambar140HilangMenghentikanTema) {
    QTemporaryDir akar;
    salinJenis(akar, "BLUE");
    // Only 140 is removed from the copy, so the theme load fails on that one picture.
    ASSERT_TRUE(QFile::remove(akar.filePath("BLUE/140.png")));
    ribbon::SumberGambar s = rb.sumberGambar();
    s.akar = akar.path();
    rb.setSumberGambar(s);
    try {
        rb.setTheme(1);
        FAIL() << "no error";
    } catch (const RibbonError& e) {
        EXPECT_EQ(e.nomor(), ribbon::ErrResourceTidakAda);
        EXPECT_TRUE(e.sumber().endsWith(".cLoadResPicture"));
    }
    EXPECT_EQ(rb.Theme(), 1);
    EXPECT_EQ(rb.ForeColor(), rgb(21, 66, 139));
    for (const auto& g : ribbon::gambarTema()) {
        SCOPED_TRACE(g.id);
        // Every other picture is loaded and only the element for 140 stays empty, while the theme
        // number and colours stay set.
        EXPECT_EQ(el(rb, g.bag, 0).gambar.isNull(), g.id == 140);
    }
    EXPECT_TRUE(sisa().isEmpty());
}

TEST_F(RibbonTema, GambarRusakTidakMeninggalkanBerkas) {
    QTemporaryDir akar;
    salinJenis(akar, "SILVER");
    QFile rusak(akar.filePath("SILVER/141.png"));
    ASSERT_TRUE(rusak.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Bytes that are no picture make LoadBackground fail with ErrGambarTidakSah, and its temporary
    // file must still be removed.
    rusak.write("bukan gambar");
    rusak.close();
    ribbon::SumberGambar s = rb.sumberGambar();
    s.akar = akar.path();
    rb.setSumberGambar(s);
    rb.setTheme(2);
    try {
        rb.LoadBackground();
        FAIL() << "no error";
    } catch (const RibbonError& e) {
        EXPECT_EQ(e.nomor(), ribbon::ErrGambarTidakSah);
        EXPECT_TRUE(e.sumber().endsWith(".cLoadResPicture"));
    }
    EXPECT_TRUE(sisa().isEmpty()) << sisa().join(",").toStdString();
}

TEST_F(RibbonTema, SetiapGambarLewatBerkasLrpYangDihapus) {
    QTemporaryDir akar;
    salinJenis(akar, "BLACK");
    QFile rusak(akar.filePath("BLACK/141.png"));
    ASSERT_TRUE(rusak.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rusak.write("GIF89a rusak");
    rusak.close();
    QStringList berkas;
    ribbon::SumberGambar s = rb.sumberGambar();
    s.akar = akar.path();
    // The hook sees each temporary file while it still exists; the failing background load from
    // the damaged 141 is counted among the 27 as well.
    s.amatiBerkas = [&](const QString& path) {
        EXPECT_TRUE(QFile::exists(path));
        berkas << path;
    };
    rb.setSumberGambar(s);
    rb.setTheme(0);
    EXPECT_THROW(rb.LoadBackground(), RibbonError);
    ASSERT_EQ(berkas.size(), 27);  // 26 theme pictures and the background
    EXPECT_EQ(QSet<QString>(berkas.begin(), berkas.end()).size(), 27);  // each load its own file
    for (const QString& path : berkas) {
        const QFileInfo info(path);
        // Each file carries the LRP prefix, lies directly in the fixture's folder and is gone once
        // the load has returned.
        EXPECT_TRUE(info.fileName().startsWith("LRP")) << path.toStdString();
        EXPECT_EQ(info.absolutePath(), QFileInfo(sementara.path()).absoluteFilePath());
        EXPECT_FALSE(info.exists()) << path.toStdString();
    }
    EXPECT_TRUE(sisa().isEmpty());
}

TEST(RibbonTemaSistem, TanpaFolderDiberikanMemakaiFolderSementaraSistem) {
    // A SumberGambar left as constructed makes TempFolder use the system temporary folder.
    EXPECT_EQ(ribbon::TempFolder(ribbon::SumberGambar{}), QDir::tempPath());
}
