/*
 * Checks the ribbon's fixed tables (eight buttons with their id, category and picture, two tabs
 * and three categories) and RencanaTombolRibbon, which keeps the buttons a user's rights allow.
 * caption turns a button list into its captions in order, so a whole plan compares as one list.
 */
#include "shell/tombolribbon.h"

#include <gtest/gtest.h>

using namespace vandrel;

namespace {
QStringList caption(const std::vector<TombolRibbon>& t) {
    QStringList out;
    for (const auto& b : t) out << b.caption;
    return out;
}
// A user row granting the rights whose stored text is "1".
HakAktif baris(std::initializer_list<std::pair<const char*, const char*>> kolom) {
    QStringList hak;
    for (const auto& [k, v] : kolom)
        if (QLatin1String(v) == QLatin1String("1")) hak << QString::fromLatin1(k);
    HakAktif h;
    h.baris = HakUser::dariHak(hak);
    return h;
}
// The captions keep their padding spaces exactly.
const QStringList kSemua{"PASSWORD",    "  WILAYAH ",  " GOLONGAN ",     " PELANGGAN ",
                         "INPUT METER", "  TAGIHAN  ", "  PEMBAYARAN  ", "PENGATURAN"};
}  // namespace

TEST(TombolRibbon, TheEightButtonsWithTheirIdentifiersCategoriesAndPictures) {
    const auto& b = SemuaTombolRibbon();
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(caption(b), kSemua);
    // Id, category and picture index for each button, in table order.
    const std::vector<std::tuple<QString, QString, int>> harap{
        {"rubahpassword", "3", 1},    {"MasterWilayah", "1", 44},     {"MasterGolongan", "1", 45},
        {"MasterPelanggan", "1", 46}, {"inputmeter", "2", 47},        {"MasterTagihan", "2", 48},
        {"PembayaranTagihan", "2", 49}, {"pengaturan", "3", 20}};
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].id, std::get<0>(harap[i]));
        EXPECT_EQ(b[i].kategori, std::get<1>(harap[i]));
        EXPECT_EQ(b[i].gambar, std::get<2>(harap[i]));
    }
}

TEST(TombolRibbon, TabsAndCategories) {
    ASSERT_EQ(TabRibbonUtama().size(), 2u);
    EXPECT_EQ(TabRibbonUtama()[0].caption, "MENU");
    EXPECT_EQ(TabRibbonUtama()[1].caption, " > ");
    ASSERT_EQ(KategoriRibbonUtama().size(), 3u);
    EXPECT_EQ(KategoriRibbonUtama()[0].caption, "MASTER");
    EXPECT_EQ(KategoriRibbonUtama()[1].caption, "TRANSAKSI");
    EXPECT_EQ(KategoriRibbonUtama()[2].caption, "PENGATURAN");
    // The third category sits on tab "2".
    EXPECT_EQ(KategoriRibbonUtama()[2].tab, "2");
}

TEST(TombolRibbon, RightsDecideTheButtons) {
    struct Kasus {
        const char* nama;
        HakAktif hak;
        QStringList harap;
    };
    HakAktif semua;
    semua.semua = true;
    const HakAktif tanpa;
    // PASSWORD and INPUT METER appear even with no user row, so they need no right. With semua
    // set, every button shows.
    const std::vector<Kasus> kasus{
        {"no users at all", semua, kSemua},
        {"no row", tanpa, {"PASSWORD", "INPUT METER"}},
        {"region only",
         baris({{"MasterWilayah", "1"}, {"MasterGolongan", "0"}, {"MasterPelanggan", "0"},
                {"MasterTagihan", "0"}, {"PembayaranTagihan", "0"}, {"Pengaturan", "0"}}),
         {"PASSWORD", "  WILAYAH ", "INPUT METER"}},
        {"every right",
         baris({{"MasterWilayah", "1"}, {"MasterGolongan", "1"}, {"MasterPelanggan", "1"},
                {"MasterTagihan", "1"}, {"PembayaranTagihan", "1"}, {"Pengaturan", "1"}}),
         kSemua},
        {"missing column grants nothing", baris({{"Pengaturan", "1"}}), {"PASSWORD", "INPUT METER", "PENGATURAN"}},
        {"column names ignore case", baris({{"masterwilayah", "1"}}), {"PASSWORD", "  WILAYAH ", "INPUT METER"}},
    };
    for (const auto& k : kasus) EXPECT_EQ(caption(RencanaTombolRibbon(k.hak)), k.harap) << k.nama;
}
