/*
 * Holds the fixed ribbon layout (tabs, categories within tabs, buttons within categories, with
 * their rights) and the screens each button opens. RencanaTombolRibbon filters buttons by the
 * user's rights, and PeriksaJalanLayar answers whether a screen is reachable, either straight from
 * a permitted button or through a kPintu entry whose parent screen is itself reachable.
 */
#include "shell/tombolribbon.h"

namespace vandrel {

const std::vector<TabRibbon>& TabRibbonUtama() {
    static const std::vector<TabRibbon> t{{"1", "MENU"}, {"2", " > "}};
    return t;
}

const std::vector<KategoriRibbon>& KategoriRibbonUtama() {
    static const std::vector<KategoriRibbon> k{
        {"1", "1", "MASTER"}, {"2", "1", "TRANSAKSI"}, {"3", "2", "PENGATURAN"}};
    return k;
}

const std::vector<TombolRibbon>& SemuaTombolRibbon() {
    static const std::vector<TombolRibbon> b{
        {"rubahpassword", "3", "PASSWORD", 1, {}},
        {"MasterWilayah", "1", "  WILAYAH ", 44, "MasterWilayah"},
        {"MasterGolongan", "1", " GOLONGAN ", 45, "MasterGolongan"},
        {"MasterPelanggan", "1", " PELANGGAN ", 46, "MasterPelanggan"},
        {"inputmeter", "2", "INPUT METER", 47, {}},
        {"MasterTagihan", "2", "  TAGIHAN  ", 48, "MasterTagihan"},
        {"PembayaranTagihan", "2", "  PEMBAYARAN  ", 49, "PembayaranTagihan"},
        {"pengaturan", "3", "PENGATURAN", 20, "Pengaturan"},
    };
    return b;
}

std::vector<TombolRibbon> RencanaTombolRibbon(const HakAktif& hak) {
    // The result keeps the order of SemuaTombolRibbon.
    std::vector<TombolRibbon> out;
    for (const auto& t : SemuaTombolRibbon())
        if (hak.boleh(t.kolomHak)) out.push_back(t);
    return out;
}

QStringList LayarTombolRibbon(const QString& id) {
    static const QHash<QString, QStringList> t{
        {"rubahpassword", {"FfRubahPassword"}},
        {"MasterGolongan", {"AbMasterGolongan"}},
        {"MasterWilayah", {"AbMasterWilayah"}},
        {"MasterPelanggan", {"AdMasterPelanggan"}},
        {"inputmeter", {"CcMasterTagihan", "CcMeterInputAdd"}},
        {"MasterTagihan", {"CcMasterTagihan"}},
        {"PembayaranTagihan", {"CcPembayaranTagihan"}},
        {"pengaturan", {"FfPengaturan"}},
    };
    // An unknown id gives an empty list, which contains no screen.
    return t.value(id);
}

namespace {
// Screens opened from another screen: by which screen, through a button
// that needs which right (empty: every user who has that screen).
struct Pintu {
    const char* layar;
    const char* dari;
    const char* hak;
};
constexpr Pintu kPintu[] = {
    {"AbMasterWilayahImport", "AbMasterWilayah", "MasterWilayahA"},
    {"AbMASTERGOLONGANImport", "AbMasterGolongan", "MasterGolonganA"},
    {"AdMasterPelangganImport", "AdMasterPelanggan", "MasterPelangganA"},
    {"CcMasterTagihanImport", "CcMasterTagihan", "MasterTagihanA"},
    {"CcTagihanBayar", "CcPembayaranTagihan", "PembayaranTagihanA"},
    // The three-level meter entry has no button: it is the meter entry's
    // other form, open to whoever has the meter entry.
    {"CcMeterInput", "CcMeterInputAdd", ""},
};
}  // namespace

JalanLayar PeriksaJalanLayar(const QString& layar, const HakAktif& hak) {
    JalanLayar hasil;
    // Only the first missing right is kept, so the caller learns one column to grant, found in the
    // order buttons and then entries are checked.
    auto tutup = [&](const QString& kolom) {
        if (hasil.kurang.isEmpty()) hasil.kurang = kolom;
    };
    for (const TombolRibbon& t : SemuaTombolRibbon()) {
        if (!LayarTombolRibbon(t.id).contains(layar)) continue;
        // One permitted button is enough, even if another button that opens the same screen is
        // denied.
        if (hak.boleh(t.kolomHak)) return {true, {}};
        tutup(t.kolomHak);
    }
    for (const Pintu& p : kPintu) {
        if (layar != QLatin1String(p.layar)) continue;
        // Example: CcTagihanBayar first needs CcPembayaranTagihan reachable, that is the
        // PembayaranTagihan button allowed; if not, that button's right is what is reported
        // missing.
        const JalanLayar dari = PeriksaJalanLayar(QLatin1String(p.dari), hak);
        if (!dari.boleh) {
            tutup(dari.kurang);
            continue;
        }
        if (hak.boleh(QLatin1String(p.hak))) return {true, {}};
        tutup(QLatin1String(p.hak));
    }
    // Reached when no path allows the screen; kurang names the first right found missing, if any.
    return hasil;
}

}  // namespace vandrel
