// The captions that this platform's fonts made wider than their box, on the
// real screens as the program opens them: each shows whole now, or cut short
// with "…" and a tooltip that shows it whole. Nothing lies under a panel's
// caption band, and the titles set in Arial Black are drawn heavy.
#include "layar.h"
#include "tunggu.h"
#include "controls/layar/kitlayar.h"
#include "controls/layar/pascaption.h"
#include "controls/widgets/glossbutton.h"
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"
#include "shell/daftarlayar.h"
#include "shellfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QTableView>

using namespace vandrel;

namespace {

// A caption that was cut, and where it is: the screen by name, or the entry
// form its list opens for the first row ("Tambah" or "Ubah").
struct Kasus {
    const char* layar;
    const char* isian;  // nullptr: on the screen itself
    const char* teks;
};

const Kasus kKasus[] = {
    {"CcPembayaranTagihan", nullptr, "Filter Tanggal"},
    {"CcPembayaranTagihan", nullptr, "MasterPelanggan Kode"},
    {"CcPembayaranTagihan", nullptr, "Input Transaksi PembayaranTagihan Baru"},
    {"CcMasterTagihan", nullptr, "PelangganKode"},
    {"CcMasterTagihan", "Ubah", "TanggalPembayaran"},
    {"AdMasterPelanggan", "Tambah", "GolonganNama"},
    {"CcTagihanBayar", nullptr, "Nama Pelanggan :"},
    {"CcTagihanBayar", nullptr, "Alamat Pelanggan :"},
    {"CcMeterInput", nullptr, "Cetak Tagihan"},
    {"CcMeterInput", nullptr, "Total Rekening Air"},
    {"CcMeterInput", nullptr, "Total Sumbangan"},
};

QString teksDari(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const GlossButton*>(w)) return g->caption();
    return {};
}

QWidget* cariCaption(QWidget* akar, const QString& teks) {
    for (QWidget* w : akar->findChildren<QWidget*>())
        if (teksDari(w) == teks) return w;
    return nullptr;
}

// The width the widget has for its text: a check box's box and the gap
// beside it are not the text's.
int ruangTeks(const QWidget* w) {
    if (!qobject_cast<const QCheckBox*>(w)) return w->width();
    return w->width() - w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) -
           w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
}

class CaptionLayarTest : public test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        buatDatabase();
        db::Conn& c = sambung();
        ASSERT_TRUE(c.exec("INSERT INTO MasterPelanggan (Kode, Nama) VALUES ('PLG0001', 'Budi')"));
        ASSERT_TRUE(c.exec("INSERT INTO MasterTagihan (Faktur, Kode, PelangganKode, Total, Status) VALUES"
                           " ('202401PLG0001', '202401PLG0001', 'PLG0001', '57500', 'Belum Lunas')"));
        DaftarSemuaLayar();
        FrmUtama::tampilkan();
        QApplication::processEvents();
    }

    // The screen (or the entry form it opens), shown and fitted.
    QWidget* buka(const Kasus& k) {
        QWidget* layar = DaftarLayar::buka(QString::fromLatin1(k.layar));
        QApplication::processEvents();
        if (!layar || !k.isian) return layar;
        auto* daftar = qobject_cast<masters::FormDaftar*>(layar);
        if (!daftar) return nullptr;
        daftar->IsiLV1();
        EXPECT_TRUE(test::TungguIsi(*daftar));
        daftar->LV1->selectRow(0);
        if (QByteArray(k.isian) == "Tambah") daftar->Tambah();
        else daftar->FormIndukEdit();
        QApplication::processEvents();
        return daftar->isian();
    }
};

}  // namespace

TEST_F(CaptionLayarTest, CaptionsOnceCutShowWholeOrCutShortWithATooltip) {
    for (const Kasus& k : kKasus) {
        const QString teks = QString::fromUtf8(k.teks);
        SCOPED_TRACE(std::string(k.layar) + " / " + k.teks);
        QWidget* layar = buka(k);
        ASSERT_NE(layar, nullptr);
        QWidget* w = cariCaption(layar, teks);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(teksDari(w), teks);  // what the widget holds stays whole
        if (w->fontMetrics().horizontalAdvance(teks) <= ruangTeks(w)) continue;
        EXPECT_EQ(w->toolTip(), teks);
        const QString tampil = CaptionTampil(w);
        EXPECT_TRUE(tampil.endsWith(QChar(0x2026))) << tampil.toStdString();
        EXPECT_LE(w->fontMetrics().horizontalAdvance(tampil), ruangTeks(w));
    }
}

// Nothing of a label or box lies under a captioned panel's caption band, on
// the screens that group their fields in such panels.
TEST_F(CaptionLayarTest, NothingLiesUnderAPanelsCaptionBand) {
    const Kasus kPanel[] = {
        {"CcMeterInput", nullptr, ""},     {"CcMeterInputAdd", nullptr, ""}, {"CcTagihanBayar", nullptr, ""},
        {"FfRubahPassword", nullptr, ""}, {"FfPengaturan", nullptr, ""},
    };
    for (const Kasus& k : kPanel) {
        SCOPED_TRACE(k.layar);
        QWidget* layar = buka(k);
        ASSERT_NE(layar, nullptr);
        ASSERT_FALSE(layar->window()->findChildren<CaptionPanel*>().isEmpty());
        EXPECT_EQ(KontrolDiBawahPita(layar->window()), QStringList());
    }
}

// The titles and step numbers the screens set in Arial Black are drawn in a
// heavy face, whatever face stands in for it on this machine.
TEST_F(CaptionLayarTest, ArialBlackIsAHeavyFaceOnEveryScreen) {
    const char* kLayar[] = {"AbMasterWilayah",        "CcPembayaranTagihan",   "CcTagihanBayar",
                            "CcMeterInput",           "AdMasterPelangganImport", "AbMasterWilayahImport",
                            "AbMASTERGOLONGANImport", "CcMasterTagihanImport"};
    for (const char* nama : kLayar) {
        SCOPED_TRACE(nama);
        QWidget* layar = buka({nama, nullptr, ""});
        ASSERT_NE(layar, nullptr);
        int jumlah = 0;
        for (const QLabel* l : layar->findChildren<QLabel*>()) {
            if (l->font().family() != QLatin1String("Arial Black")) continue;
            ++jumlah;
            EXPECT_GE(QFontInfo(l->font()).weight(), QFont::Bold) << l->text().toStdString();
        }
        EXPECT_GT(jumlah, 0);
    }
}
