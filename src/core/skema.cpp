#include "skema.h"

#include "global.h"
#include "koneksi.h"
#include "platform/catatanubah.h"
#include "platform/db.h"

namespace vandrel {

namespace {

enum class Tipe { Teks250, Memo, TanggalWaktu, YaTidak, Lain, Tidak };

Tipe tipeDariKata(const QString& kata) {
    const QString k = kata.trimmed().toLower();
    if (k.isEmpty() || k == QLatin1String("text") || k == QLatin1String("uang")) return Tipe::Teks250;
    if (k == QLatin1String("boolean")) return Tipe::YaTidak;
    if (k == QLatin1String("memo")) return Tipe::Memo;
    if (k == QLatin1String("datetime")) return Tipe::TanggalWaktu;
    // Any other type word goes to the database as it is ("Long", "Double" …),
    // as long as it is a plain word.
    return db::namaAman(kata.trimmed()) ? Tipe::Lain : Tipe::Tidak;
}

// The column definition; q is the quoted column name, kata the type word.
QString definisi(const QString& q, Tipe t, const QString& kata) {
    switch (t) {
    case Tipe::Lain: return q + QLatin1Char(' ') + kata.trimmed();
    case Tipe::Teks250:
        return q + QStringLiteral(" TEXT COLLATE NOCASE CHECK(length(") + q +
               QStringLiteral(") <= ") + QString::number(kPanjangTeks) + QLatin1Char(')');
    case Tipe::Memo: return q + QStringLiteral(" TEXT COLLATE NOCASE");
    case Tipe::TanggalWaktu:
        return q + QStringLiteral(" DATETIME CHECK(") + q + QStringLiteral(" IS NULL OR (") + q +
               QStringLiteral(" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                              "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' AND length(") +
               q + QStringLiteral(") = 19))");
    case Tipe::YaTidak: return q + QStringLiteral(" INTEGER");
    case Tipe::Tidak: break;
    }
    return QString();
}

QString namaIndeksKunci(const QString& tabel) { return tabel + QStringLiteral("_kunci"); }

// The trigger that refuses a blank key, before an INSERT ("_tambah") or an
// UPDATE of the key ("_ubah").
bool buatPemicuKosong(db::Conn& c, const QString& tabel, const QString& kolom, bool tambah) {
    const QString qk = db::kutipNama(kolom);
    const QString nama = namaIndeksKunci(tabel) + (tambah ? QStringLiteral("_tambah") : QStringLiteral("_ubah"));
    if (!db::namaAman(nama) || qk.isEmpty()) return false;
    const QString saat = tambah ? QStringLiteral(" BEFORE INSERT ON ")
                                : QStringLiteral(" BEFORE UPDATE OF ") + qk + QStringLiteral(" ON ");
    return c.exec(QStringLiteral("CREATE TRIGGER ") + db::kutipNama(nama) + saat + db::kutipNama(tabel) +
                  QStringLiteral(" WHEN NEW.") + qk + QStringLiteral(" IS NULL OR trim(NEW.") + qk +
                  QStringLiteral(") = '' BEGIN SELECT RAISE(ABORT, ") +
                  db::kutipTeks(QStringLiteral("Kunci ") + tabel + QLatin1Char('.') + kolom +
                                QStringLiteral(" tidak boleh kosong")) +
                  QStringLiteral("); END"));
}

bool buatKunci(db::Conn& c, const QString& tabel, const QString& kolom) {
    const QString idx = namaIndeksKunci(tabel);
    if (!db::namaAman(idx)) return false;
    return c.exec(QStringLiteral("CREATE UNIQUE INDEX ") + db::kutipNama(idx) + QStringLiteral(" ON ") +
                  db::kutipNama(tabel) + QLatin1Char('(') + db::kutipNama(kolom) + QLatin1Char(')')) &&
           buatPemicuKosong(c, tabel, kolom, true) && buatPemicuKosong(c, tabel, kolom, false);
}

DefinisiTabel tabel(const char* nama, std::initializer_list<const char*> kolom, const char* kunci = "",
                    std::initializer_list<std::pair<const char*, const char*>> jenis = {}) {
    DefinisiTabel t{nama, {}};
    for (const char* k : kolom) {
        const char* j = "";
        for (const auto& [kn, jn] : jenis)
            if (qstrcmp(kn, k) == 0) j = jn;
        t.kolom.push_back({k, j, qstrcmp(k, kunci) == 0});
    }
    return t;
}

// Undoes and ends the savepoint `nama`; a failure is written to the error
// stream (the caller has failed already and reports that).
void batalkanSavepoint(db::Conn& c, const QString& nama) {
    bool ok = c.exec(QStringLiteral("ROLLBACK TO ") + nama);
    ok = c.exec(QStringLiteral("RELEASE ") + nama) && ok;
    if (!ok) qWarning("Savepoint %s tidak dapat dibatalkan: %s", qUtf8Printable(nama), qUtf8Printable(c.error()));
}

// Users are told apart by Kode and by Nama, each without regard to letter
// case (the columns compare NOCASE). A file that already holds two users
// with one code or name keeps them all: the index is then not made and the
// repair reports false.
bool pastikanUserUnik(db::Conn& c) {
    bool semua = true;
    for (const char* k : {"Kode", "Nama"}) {
        const QString kolom = QString::fromLatin1(k);
        const QString idx = QStringLiteral("MasterUser_") + kolom + QStringLiteral("_unik");
        if (!c.exec(QStringLiteral("SAVEPOINT user_unik"))) return false;
        const bool ok = c.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") + db::kutipNama(idx) +
                               QStringLiteral(" ON \"MasterUser\"(") + db::kutipNama(kolom) +
                               QLatin1Char(')'));
        if (!ok) batalkanSavepoint(c, QStringLiteral("user_unik"));
        else if (!c.exec(QStringLiteral("RELEASE user_unik"))) return false;
        semua = ok && semua;
    }
    return semua;
}

// Indexes for the lookups and filters of the registers and pickers, named
// "ix_<table>_<columns>" unless named. Made after the columns, kept when present.
struct DefinisiIndeks {
    const char* tabel;
    std::vector<const char*> kolom;
    // The index's name when the one made of the column names is too long.
    const char* nama = nullptr;
};

const std::vector<DefinisiIndeks>& DaftarIndeks() {
    static const std::vector<DefinisiIndeks> daftar = {
        // The bills register's list reads only these cells, in Kode order:
        // from this index alone, without the wide bill rows.
        {"MasterTagihan",
         {"Kode", "Faktur", "TahunBulan", "MeterLama", "MeterBaru", "Volume", "Total", "Status",
          "PelangganKode", "PelangganNama", "WilayahKode", "WilayahNama", "GolonganKode",
          "GolonganNama"},
         "ix_MasterTagihan_Daftar"},
        // The search with the copy of searched text walks this one, in the
        // list's order, and reads the list's cells (from the rows) only for
        // the rows it finds: a walk of a seventh of the pages of the index
        // above, which counts when another copy's save has emptied the page
        // cache. After the list's index: a read of every row takes that one.
        {"MasterTagihan", {"Kode", "Faktur"}},
        // The month filter: a month's bills in the list's order, so that
        // the first rows come without a sort of the month before them.
        {"MasterTagihan", {"TahunBulan", "Kode", "Faktur"}},
        {"MasterTagihan", {"Status"}},
        {"MasterTagihan", {"PelangganKode", "Status"}},
        {"MasterTagihan", {"WilayahKode"}},
        // The payments register's list and search read only these cells, in
        // Faktur order: from this index alone, without the wide payment rows.
        // Its date range too, the date taken from each entry: the index gives
        // the range's rows in the list's order, with no sort of the range.
        {"PembayaranTagihan",
         {"Faktur", "Tanggal", "TagihanKode", "TagihanBulan", "TotalRekening", "Denda", "Terlambat",
          "TotalDenda", "TotalTagihan", "Pembayaran", "Kembali"},
         "ix_PembayaranTagihan_Daftar"},
        // The payments of a date range in date order, from this index alone,
        // not from the wide payment rows (the register's opening reads them
        // so, and every other look-up by Tanggal).
        {"PembayaranTagihan",
         {"Tanggal", "Faktur", "TagihanKode", "TagihanBulan", "TotalRekening", "Denda", "Terlambat",
          "TotalDenda", "TotalTagihan", "Pembayaran", "Kembali"},
         "ix_PembayaranTagihan_Tanggal_Daftar"},
        {"PembayaranTagihan", {"MasterPelangganKode"}},
        {"PembayaranTagihan", {"TagihanKode"}},
        {"MasterPelanggan", {"Nama"}},
        {"MasterGolongan", {"Nama"}},
        {"MasterWilayah", {"Nama"}},
    };
    return daftar;
}

QString namaIndeks(const DefinisiIndeks& i, QStringList* kolom = nullptr) {
    QString nama = QStringLiteral("ix_") + QLatin1String(i.tabel);
    for (const char* k : i.kolom) {
        nama += QLatin1Char('_') + QLatin1String(k);
        if (kolom) *kolom << db::kutipNama(QLatin1String(k));
    }
    return i.nama ? QString::fromLatin1(i.nama) : nama;
}

// Indexes an older file may hold that the list above replaced: dropped once
// their replacement is made (the planner might prefer them).
const std::vector<std::pair<const char*, const char*>>& IndeksDiganti() {
    static const std::vector<std::pair<const char*, const char*>> daftar = {
        {"MasterTagihan", "ix_MasterTagihan_TahunBulan"},
        {"PembayaranTagihan", "ix_PembayaranTagihan_Tanggal"},
    };
    return daftar;
}

bool pastikanIndeks(db::Conn& c, const QString& tabel) {
    bool ok = true;
    for (const DefinisiIndeks& i : DaftarIndeks()) {
        if (tabel.compare(QLatin1String(i.tabel), Qt::CaseInsensitive) != 0) continue;
        QStringList kolom;
        const QString nama = namaIndeks(i, &kolom);
        ok = c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + db::kutipNama(nama) +
                    QStringLiteral(" ON ") + db::kutipNama(tabel) + QLatin1Char('(') +
                    kolom.join(QLatin1Char(',')) + QLatin1Char(')')) &&
             ok;
    }
    if (ok)
        for (const auto& [t, nama] : IndeksDiganti())
            if (tabel.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                ok = c.exec(QStringLiteral("DROP INDEX IF EXISTS ") + db::kutipNama(QLatin1String(nama))) && ok;
    return ok;
}

// Tables whose rows go into the log of changed rows (db::buatCatatanUbah):
// those a connection keeps a copy of searched text of (the bills register's
// search), so that another copy's save costs its copy only the rows saved;
// and the payments, whose register widens the span of Fakturs it read for
// a date range by the payments another copy writes into the range.
bool dicatat(const QString& tabel) {
    return tabel.compare(QLatin1String("MasterTagihan"), Qt::CaseInsensitive) == 0 ||
           tabel.compare(QLatin1String("PembayaranTagihan"), Qt::CaseInsensitive) == 0;
}

bool perbaiki(const char* nama) {
    const DefinisiTabel* t = CariTabel(QString::fromLatin1(nama));
    if (!t || !Koneksi()) return false;
    return PerbaikiTabel(*ModVariableGlobal::Conn, *t);
}

// Whether the file holds an index of that name (false when it cannot tell).
bool adaIndeks(db::Conn& conn, const QString& nama) {
    const auto ada = db::objekSkema(conn, "index", nama);
    return ada && ada->ada;
}

}  // namespace

const std::vector<DefinisiTabel>& DaftarTabel() {
    static const std::vector<DefinisiTabel> daftar = {
        tabel("MasterUser",
              {"Kode", "Nama", "Password", "Pengaturan", "MasterTagihan", "MasterTagihanA",
               "MasterTagihanB", "MasterTagihanC", "MasterPelanggan", "MasterPelangganA",
               "MasterPelangganB", "MasterPelangganC", "MasterWilayah", "MasterWilayahA",
               "MasterWilayahB", "MasterWilayahC", "MasterGolongan", "MasterGolonganA",
               "MasterGolonganB", "MasterGolonganC", "PembayaranTagihan", "PembayaranTagihanA",
               "PembayaranTagihanB", "PembayaranTagihanC"}),
        tabel("MasterTagihan",
              {"Faktur", "Kode", "TanggalMeter", "BulanTagihan", "TagihanBulan", "TahunBulan",
               "Bulan", "Tahun", "MeterLama", "MeterBaru", "Volume", "Meter1", "Harga1", "Total1",
               "Meter2", "Harga2", "Total2", "Meter3", "Harga3", "Total3", "Meter4", "Harga4",
               "Total4", "Meter5", "Harga5", "Total5", "Meter6", "Harga6", "Total6", "Rekening",
               "TotalRekening", "Beban", "Sumbangan", "Terlambat", "DendaSatuan", "Denda", "Total",
               "Pembayaran", "Kembali", "Keterangan", "Status", "TanggalPembayaran",
               "PelangganKode", "PelangganNama", "PelangganAlamat", "Wilayah", "WilayahKode",
               "WilayahNama", "Golongan", "GolonganKode", "GolonganNama"},
              "Faktur",
              {{"TanggalMeter", "DateTime"}, {"Keterangan", "Memo"},
               {"TanggalPembayaran", "DateTime"}}),
        tabel("MasterPelanggan",
              {"Kode", "Nama", "Alamat", "Telpon", "Wilayah", "WilayahNama", "Golongan",
               "GolonganNama", "Meter"},
              "Kode", {{"Alamat", "Memo"}}),
        tabel("MasterWilayah", {"Kode", "Nama"}, "Kode"),
        tabel("MasterGolongan",
              {"Kode", "Nama", "Meter1", "Harga1", "Meter2", "Harga2", "Meter3", "Harga3",
               "Meter4", "Harga4", "Meter5", "Harga5", "Meter6", "Harga6", "Beban", "Denda",
               "Sumbangan", "Keterangan"},
              "Kode"),
        tabel("PembayaranTagihan",
              {"MasterPelangganKode", "MasterPelangganNama", "MasterPelangganAlamat",
               "MasterPelangganGolonganKode", "MasterPelangganGolonganNama", "Faktur", "Tanggal",
               "TagihanKode", "TagihanBulan", "TotalRekening", "Denda", "Terlambat", "TotalDenda",
               "TotalTagihan", "Pembayaran", "Kembali"},
              "Faktur", {{"Tanggal", "DateTime"}}),
        tabel("Pengaturan",
              {"Kode", "Nama", "Jenis", "Nilai00", "Nilai01", "Nilai02", "Nilai03", "Nilai04",
               "Nilai05", "Nilai06", "Nilai07", "Nilai08", "Nilai09", "Nilai10", "Nilai11",
               "Nilai12", "Nilai13", "Nilai14", "Nilai15", "Nilai16", "Nilai17", "Nilai18",
               "Nilai19", "Nilai20"}),
    };
    return daftar;
}

const DefinisiTabel* CariTabel(const QString& nama) {
    for (const auto& t : DaftarTabel())
        if (nama.compare(QLatin1String(t.nama), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QStringList KolomTabel(const QString& tabel, const QStringList& kecuali) {
    QStringList kolom;
    if (const DefinisiTabel* t = CariTabel(tabel))
        for (const auto& k : t->kolom)
            if (!kecuali.contains(QLatin1String(k.nama), Qt::CaseInsensitive)) kolom << QLatin1String(k.nama);
    return kolom;
}

bool KolomTanggalWaktu(const QString& tabel, const QString& kolom) {
    const DefinisiTabel* t = CariTabel(tabel);
    if (!t) return false;
    for (const DefinisiKolom& k : t->kolom)
        if (kolom.compare(QLatin1String(k.nama), Qt::CaseInsensitive) == 0)
            return tipeDariKata(QLatin1String(k.jenis)) == Tipe::TanggalWaktu;
    return false;
}

std::optional<QString> KolomKunci(db::Conn& conn, const QString& tabel) {
    const QString idx = namaIndeksKunci(tabel);
    if (!db::namaAman(idx)) return std::nullopt;
    if (!adaIndeks(conn, idx)) return std::nullopt;
    auto rs = conn.query(QStringLiteral("PRAGMA index_info(") + db::kutipNama(idx) + QLatin1Char(')'));
    if (rs.jumlah() != 1) return std::nullopt;
    return rs.nilai(0, QStringLiteral("name")).toString();
}

bool PastikanKolom(db::Conn& c, const QString& tabel, const QString& kolom, bool kunci,
                   const QString& jenis) {
    if (!c.terbuka() || !db::namaAman(tabel) || !db::namaAman(kolom)) return false;
    const Tipe tipe = tipeDariKata(jenis);
    if (tipe == Tipe::Tidak) return false;
    const auto ada = c.kolomTabel(tabel);
    if (!ada) return false;
    for (const auto& k : *ada)
        if (k.nama.compare(kolom, Qt::CaseInsensitive) == 0) return true;  // kept as it is

    const QString qt = db::kutipNama(tabel);
    const QString def = definisi(db::kutipNama(kolom), tipe, jenis);
    // All or nothing: a column asked as key is made only together with its key.
    if (!c.exec(QStringLiteral("SAVEPOINT tambah_kolom"))) return false;
    bool ok = ada->empty()
                  ? c.exec(QStringLiteral("CREATE TABLE ") + qt + QStringLiteral(" (") + def +
                           QLatin1Char(')'))
                  : c.exec(QStringLiteral("ALTER TABLE ") + qt + QStringLiteral(" ADD COLUMN ") + def);
    if (ok && kunci) ok = buatKunci(c, tabel, kolom);
    if (!ok) {
        batalkanSavepoint(c, QStringLiteral("tambah_kolom"));
        return false;
    }
    return c.exec(QStringLiteral("RELEASE tambah_kolom"));
}

bool TambahKolom(const QString& tabel, const QString& kolom, bool kunci, const QString& jenis) {
    if (!Koneksi()) return false;
    return PastikanKolom(*ModVariableGlobal::Conn, tabel, kolom, kunci, jenis);
}

namespace {

// The SQL text the file keeps for its object (index or trigger) `nama`: an
// empty text when there is none, nullopt when the schema cannot be read.
std::optional<QString> sqlObjek(db::Conn& conn, const char* jenis, const QString& nama) {
    const auto o = db::objekSkema(conn, jenis, nama);
    if (!o) return std::nullopt;
    return o->ada ? QString::fromUtf8(o->sql) : QString();
}

}  // namespace

std::optional<QStringList> HapusIndeksCari(db::Conn& conn, const QString& tabel) {
    QStringList dibuang;
    for (const DefinisiIndeks& i : DaftarIndeks()) {
        if (tabel.compare(QLatin1String(i.tabel), Qt::CaseInsensitive) != 0) continue;
        const QString nama = namaIndeks(i);
        const auto sql = sqlObjek(conn, "index", nama);
        if (!sql) return std::nullopt;
        if (sql->isEmpty()) continue;
        if (!conn.exec(QStringLiteral("DROP INDEX ") + db::kutipNama(nama))) return std::nullopt;
        dibuang << *sql;
    }
    return dibuang;
}

bool BuatIndeksCari(db::Conn& conn, const QStringList& sql) {
    for (const QString& s : sql)
        if (!conn.exec(s)) return false;
    return true;
}

namespace {

// Whether the index `i` is of `tabel` and its first columns are `kolom`
// (names compared without regard to case).
bool mulaiDengan(const DefinisiIndeks& i, const QString& tabel, const QStringList& kolom) {
    if (tabel.compare(QLatin1String(i.tabel), Qt::CaseInsensitive) != 0 ||
        i.kolom.size() < static_cast<std::size_t>(kolom.size()))
        return false;
    for (int j = 0; j < kolom.size(); ++j)
        if (kolom.at(j).compare(QLatin1String(i.kolom[static_cast<std::size_t>(j)]), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

}  // namespace

QStringList KolomIndeksDaftar(const QString& tabel, const QStringList& awal) {
    for (const DefinisiIndeks& i : DaftarIndeks()) {
        if (!mulaiDengan(i, tabel, awal)) continue;
        QStringList kolom;
        for (const char* k : i.kolom) kolom << QLatin1String(k);
        return kolom;
    }
    return {};
}

QString IndeksTepat(db::Conn& conn, const QString& tabel, const QStringList& kolom) {
    for (const DefinisiIndeks& i : DaftarIndeks()) {
        if (i.kolom.size() != static_cast<std::size_t>(kolom.size()) || !mulaiDengan(i, tabel, kolom)) continue;
        const QString nama = namaIndeks(i);
        return adaIndeks(conn, nama) ? nama : QString();
    }
    return {};
}

std::optional<PemicuTambah> HapusPemicuTambah(db::Conn& conn, const QString& tabel) {
    const QString kunci = namaIndeksKunci(tabel) + QStringLiteral("_tambah");
    // The log's trigger on added rows.
    const QString catatan = QString::fromUtf8(db::catatan::namaPemicu(tabel.toUtf8(), true));
    if (!db::namaAman(kunci) || !db::namaAman(catatan)) return std::nullopt;
    // Their own texts, whatever made them: run again as they were, they make
    // the same triggers, with or without the key's index beside them.
    const auto sqlKunci = sqlObjek(conn, "trigger", kunci);
    const auto sqlCatatan = sqlObjek(conn, "trigger", catatan);
    if (!sqlKunci || !sqlCatatan) return std::nullopt;
    // The whole table is logged as changed when the log's trigger goes.
    if (!db::hentikanCatatanTambah(conn, tabel)) return std::nullopt;
    if (!sqlKunci->isEmpty() && !conn.exec(QStringLiteral("DROP TRIGGER ") + db::kutipNama(kunci)))
        return std::nullopt;
    return PemicuTambah{*sqlKunci, *sqlCatatan};
}

bool BuatPemicuTambah(db::Conn& conn, const PemicuTambah& p) {
    return (p.kunci.isEmpty() || conn.exec(p.kunci)) && (p.catatan.isEmpty() || conn.exec(p.catatan));
}

bool PerbaikiTabel(db::Conn& conn, const DefinisiTabel& t) {
    db::Transaksi tx(conn);
    if (!tx.ok()) return false;
    bool semua = true;
    for (const auto& k : t.kolom)
        semua = PastikanKolom(conn, QString::fromLatin1(t.nama), QString::fromLatin1(k.nama), k.kunci,
                              QString::fromLatin1(k.jenis)) &&
                semua;
    if (qstrcmp(t.nama, "MasterUser") == 0) semua = pastikanUserUnik(conn) && semua;
    semua = pastikanIndeks(conn, QString::fromLatin1(t.nama)) && semua;
    if (dicatat(QString::fromLatin1(t.nama))) semua = db::buatCatatanUbah(conn, QString::fromLatin1(t.nama)) && semua;
    return tx.commit() && semua;
}

bool PerbaikiTabelMasterUser() { return perbaiki("MasterUser"); }
bool PerbaikiTabelMasterTagihan() { return perbaiki("MasterTagihan"); }
bool PerbaikiTabelMasterPelanggan() { return perbaiki("MasterPelanggan"); }
bool PerbaikiTabelMasterWilayah() { return perbaiki("MasterWilayah"); }
bool PerbaikiTabelMasterGolongan() { return perbaiki("MasterGolongan"); }
bool PerbaikiTabelPembayaranTagihan() { return perbaiki("PembayaranTagihan"); }
bool BuatKolum() { return perbaiki("Pengaturan"); }

bool PerbaikiSemuaTabel() {
    bool ok = PerbaikiTabelMasterUser();
    ok = PerbaikiTabelMasterTagihan() && ok;
    ok = PerbaikiTabelMasterPelanggan() && ok;
    ok = PerbaikiTabelMasterWilayah() && ok;
    ok = PerbaikiTabelMasterGolongan() && ok;
    ok = PerbaikiTabelPembayaranTagihan() && ok;
    return ok;
}

}  // namespace vandrel
