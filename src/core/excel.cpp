/*
 * Wraps the global KoneksiExcel workbook: BukaKoneksiExcel replaces it, and BukaRecordsetExcel
 * reads one sheet from it through BacaLembarExcel, which itself touches no global state. Both
 * entry points write their message to one function-local static string that PesanKoneksiExcel
 * returns, so each call overwrites the previous reason.
 */
#include "excel.h"

#include "angka.h"
#include "global.h"

namespace vandrel {

namespace {

QString& pesanTerakhir() {
    static QString p;
    return p;
}

// Hands the program's number writer to the workbook reader, so numeric cells become text by
// tulisAngka.
QString tulis(double v) { return tulisAngka(v); }

}  // namespace

int BukaKoneksiExcel(const QString& path) {
    // Dropped first, so a failed open leaves no workbook rather than the previous one.
    ModVariableGlobal::KoneksiExcel.reset();
    QString e;
    auto buku = bukukerja::BukuKerja::buka(path, &tulis, &e);
    // Stored even when the open succeeds, replacing any older reason.
    pesanTerakhir() = e;
    if (!buku) return 1;
    ModVariableGlobal::KoneksiExcel = std::move(buku);
    return 0;
}

QString PesanKoneksiExcel() { return pesanTerakhir(); }

std::optional<QString> NamaLembarQuery(const QString& sql) {
    static const QString awal = QStringLiteral("select * from [");
    const QString s = sql.trimmed();
    // The prefix is matched after trimming and without regard to case, but its inner spacing must
    // match exactly; "select * from [Data]" gives "Data".
    if (!s.startsWith(awal, Qt::CaseInsensitive) || !s.endsWith(QLatin1Char(']'))) return std::nullopt;
    return s.mid(awal.size(), s.size() - awal.size() - 1);
}

namespace {

QString pesanBelumDibuka() { return QStringLiteral("Belum ada file Excel yang dibuka."); }
QString pesanPerintah() { return QStringLiteral("Perintah baca lembar kerja tidak dikenal."); }

}  // namespace

LembarExcel BacaLembarExcel(bukukerja::BukuKerja* buku, const QString& sql, const QStringList& kolom,
                            const bukukerja::Kemajuan& kemajuan, const std::vector<int>& panjangMaks) {
    LembarExcel h;
    const auto nama = NamaLembarQuery(sql);
    if (!buku || !nama) {
        // A missing workbook is reported ahead of a query in the wrong form.
        h.pesan = !buku ? pesanBelumDibuka() : pesanPerintah();
        return h;
    }
    h.tabel = buku->baca(*nama, kolom, &h.pesan, kemajuan, panjangMaks);
    return h;
}

std::optional<bukukerja::Tabel> BukaRecordsetExcel(const QString& sql, const QStringList& kolom,
                                                   const bukukerja::Kemajuan& kemajuan) {
    auto h = BacaLembarExcel(ModVariableGlobal::KoneksiExcel.get(), sql, kolom, kemajuan);
    pesanTerakhir() = h.pesan;
    return std::move(h.tabel);
}

}  // namespace vandrel
