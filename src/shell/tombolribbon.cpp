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
    std::vector<TombolRibbon> out;
    for (const auto& t : SemuaTombolRibbon())
        if (hak.boleh(t.kolomHak)) out.push_back(t);
    return out;
}

}  // namespace vandrel
