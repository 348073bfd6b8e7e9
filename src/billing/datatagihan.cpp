#include "billing/datatagihan.h"

#include "core/skema.h"

namespace vandrel::billing {

const QStringList kKolomTagihan =
    KolomTabel(QStringLiteral("MasterTagihan"),
               {QStringLiteral("Kode"), QStringLiteral("TagihanBulan"), QStringLiteral("Golongan"),
                QStringLiteral("GolonganKode"), QStringLiteral("GolonganNama")});

bool kolomTanggalTagihan(const QString& kolom) {
    return kolom == QLatin1String("TanggalMeter") || kolom == QLatin1String("TanggalPembayaran");
}

QString kolomFilter(FilterTagihan f) {
    static const char* const nama[] = {"TahunBulan", "Status", "PelangganKode", "WilayahKode"};
    return QString::fromLatin1(nama[static_cast<int>(f)]);
}

namespace {

// A month's or a customer's bills come from the index of their column, the
// month's in the list's order. A status or a region holds many bills (a
// status most of them), which that column's index would give out of the
// list's order, to be sorted again for each slice of the fill: the list's
// index gives them in its order, the value taken from each entry.
QString kolomSyarat(FilterTagihan f) {
    const QString kolom = kolomFilter(f);
    return f == FilterTagihan::Status || f == FilterTagihan::WilayahKode ? masters::kolomLewatDaftar(kolom)
                                                                          : db::kutipNama(kolom);
}

}  // namespace

KlausaTagihan klausaFilterTagihan(const QStringList& teks) {
    KlausaTagihan k;
    for (int i = 0; i < 4 && i < teks.size(); ++i) {
        // "SEMUA" switches a box off; any other text (blanks kept) is
        // compared as it stands.
        if (!masters::filterAktif(teks.at(i))) continue;
        const auto f = static_cast<FilterTagihan>(i);
        k.teks += QStringLiteral(" AND ") + kolomSyarat(f) + QStringLiteral(" = ?");
        k.nilai << teks.at(i);
    }
    return k;
}

QStringList isiFilterTagihan(db::Conn& c, FilterTagihan f) {
    // Stepped along the column's index: a DISTINCT read of every bill froze
    // the screen at a few years of bills as the month box took its entries.
    return masters::entriFilter(db::nilaiBerbeda(c, QStringLiteral("MasterTagihan"), kolomFilter(f)));
}

masters::AnggotaDaftar anggotaCcMasterTagihan() {
    using masters::KolomDaftar;
    masters::AnggotaDaftar a;
    a.nama = QStringLiteral("CcMasterTagihan");
    a.tabel = QStringLiteral("MasterTagihan");
    a.judul = QStringLiteral("TAGIHAN");
    // The list's cells: shown only (the search and the spreadsheet take the
    // bill's own columns below).
    auto sel = [](KolomDaftar k) {
        k.dicari = false;
        k.dieksport = false;
        return k;
    };
    auto gabung = [&](const QString& judul, const char* kode, const char* blank, const char* nama) {
        KolomDaftar k;
        k.judul = judul;
        k.lebarTwip = 2000;
        k.sql = QStringLiteral("ifnull(%1, '') || '%2' || ifnull(%3, '')")
                    .arg(db::kutipNama(QLatin1String(kode)), QLatin1String(blank),
                         db::kutipNama(QLatin1String(nama)));
        return sel(k);
    };
    a.kolom = {masters::kolomNomor(),
               sel(masters::kolomTabel(QStringLiteral("Faktur"), 2111)),
               sel(masters::kolomTabel(QStringLiteral("TahunBulan"), 1500)),
               sel(masters::kolomTabel(QStringLiteral("MeterLama"), 1200)),
               sel(masters::kolomTabel(QStringLiteral("MeterBaru"), 1200)),
               sel(masters::kolomTabel(QStringLiteral("Volume"), 1000)),
               sel(masters::kolomTabel(QStringLiteral("Total"), 1500)),
               sel(masters::kolomTabel(QStringLiteral("Status"), 1500)),
               gabung(QStringLiteral("Pelanggan"), "PelangganKode", "   ", "PelangganNama"),
               gabung(QStringLiteral("Wilayah"), "WilayahKode", "   ", "WilayahNama"),
               gabung(QStringLiteral("Golongan"), "GolonganKode", "  ", "GolonganNama"),
               // The order column: a cell the screen keeps hidden.
               sel(masters::kolomTabel(QStringLiteral("Kode"), 0))};
    for (const QString& kolom : kKolomTagihan) {
        KolomDaftar k = masters::kolomTabel(kolom);
        k.tampil = false;
        const bool tanggal = kolomTanggalTagihan(kolom);
        k.dicari = !tanggal;
        k.eksport = tanggal ? masters::JenisEksport::Tanggal : masters::JenisEksport::Teks;
        a.kolom.push_back(k);
    }
    a.kolomKunci = QStringLiteral("Faktur");
    a.kolomIsi = QStringLiteral("Kode");
    a.urutan = QStringLiteral("Kode");
    a.hakTambah = QStringLiteral("MasterTagihanA");
    a.hakUbah = QStringLiteral("MasterTagihanB");
    a.hakHapus = QStringLiteral("MasterTagihanC");
    a.jumlahKolomHapus = 15;
    a.layarImport = QStringLiteral("CcMasterTagihanImport");
    a.namaHTML = QStringLiteral("MasterTagihan");
    a.salinanCari = true;
    return a;
}

}  // namespace vandrel::billing
