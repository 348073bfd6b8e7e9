/*
 * Holds the database side of the administration screens: listing, reading, adding, changing and
 * deleting MasterUser rows, the password change, the letterhead row of Pengaturan and the emptying
 * of a fixed set of tables. Each add, change or delete of a user runs in a db::Transaksi. It
 * commits through akhiriPerubahanUser only if MasterUser is empty afterwards or keeps at least one
 * row granting the first right of DaftarHak. Values are written only to columns the table actually
 * has, through Isian and kolomAda. An empty std::optional means the database could not be read, as
 * distinct from an empty or negative answer.
 */
#include "shell/admin/logikaadmin.h"

#include "core/hakuser.h"
#include "core/sandi.h"
#include "platform/catatanubah.h"
#include "shell/sesi.h"

#include <QSet>

namespace vandrel::admin {

namespace {

const QString kTabelUser = QStringLiteral("MasterUser");
const QString kTabelPengaturan = QStringLiteral("Pengaturan");
const QString kHeader = QStringLiteral("Header");

// The columns a table has, by lower-case name; no value when its schema
// cannot be read.
std::optional<QSet<QString>> kolomAda(db::Conn& conn, const QString& tabel) {
    const auto info = conn.kolomTabel(tabel);
    if (!info) return std::nullopt;
    QSet<QString> ada;
    // Names are lower-cased so Isian::tambah and the contains("kode") and contains("jenis") checks
    // match whatever case the schema uses.
    for (const auto& k : *info) ada.insert(k.nama.toLower());
    return ada;
}

// Column names and their values, kept only for the columns the table has
// (a table made before some of its columns existed still gets the others).
struct Isian {
    QStringList kolom;
    QVariantList nilai;
    void tambah(const QSet<QString>& ada, const QString& k, const QVariant& v) {
        // Name and value are appended together, so kolom and nilai stay the same length. For
        // example, on a table without Jenis both are simply skipped.
        if (!ada.contains(k.toLower())) return;
        kolom << db::kutipNama(k);
        nilai << v;
    }
};

// The first row (in the database's order) that `where` finds; no value when
// there is none or the query failed (ok tells which).
std::optional<qint64> rowidPertama(db::Conn& conn, const QString& tabel, const QString& kolom,
                                   const QVariant& nilai, bool* ok) {
    // When several rows match, ORDER BY rowid with LIMIT 1 picks the oldest one.
    const auto v = conn.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
                                   .arg(db::kutipNama(tabel), db::kutipNama(kolom)),
                               {nilai});
    // ok is false only when scalar gave no value at all. A null value counts as no matching row,
    // with ok still true.
    if (ok) *ok = v.has_value();
    if (!v || v->isNull()) return std::nullopt;
    return v->toLongLong();
}

bool updateBaris(db::Conn& conn, const QString& tabel, const Isian& isi, qint64 rowid) {
    // An Isian with no columns the table knows counts as a failure instead of running an UPDATE
    // with an empty SET.
    if (isi.kolom.isEmpty()) return false;
    QStringList set;
    for (const auto& k : isi.kolom) set << k + QStringLiteral(" = ?");
    QVariantList p = isi.nilai;
    p << rowid;
    if (!conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                       .arg(db::kutipNama(tabel), set.join(QStringLiteral(", "))),
                   p))
        return false;
    // Exactly one changed row is required; 0 means the rowid no longer exists.
    return conn.changes() == 1;
}

bool insertBaris(db::Conn& conn, const QString& tabel, const Isian& isi) {
    if (isi.kolom.isEmpty()) return false;
    QStringList tanya;
    // There is one placeholder per column, for example three columns give "?, ?, ?".
    for (qsizetype i = 0; i < isi.kolom.size(); ++i) tanya << QStringLiteral("?");
    return conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(db::kutipNama(tabel), isi.kolom.join(QStringLiteral(", ")),
                              tanya.join(QStringLiteral(", "))),
                     isi.nilai);
}

// Whether a row other than `kecuali` has the Kode or the Nama of `data`
// (trimmed, letter case ignored, also beyond ASCII); no value when the table
// cannot be read.
std::optional<bool> adaKembar(db::Conn& conn, const DataUser& data, qint64 kecuali) {
    bool ok = false;
    const db::RecordSet rs =
        conn.query(QStringLiteral("SELECT rowid, Kode, Nama FROM MasterUser"), {}, &ok);
    if (!ok) return std::nullopt;
    const auto sama = [](const QVariant& v, const QString& s) {
        // Both sides are trimmed and compared with Qt's case-insensitive comparison, so " Admin"
        // and "ADMIN" clash.
        return v.toString().trimmed().compare(s.trimmed(), Qt::CaseInsensitive) == 0;
    };
    for (int r = 0; r < rs.jumlah(); ++r) {
        // Callers pass 0 when adding and the row's own rowid when changing, so a row is not its
        // own duplicate.
        if (rs.nilai(r, 0).toLongLong() == kecuali) continue;
        if (sama(rs.nilai(r, 1), data.kode) || sama(rs.nilai(r, 2), data.nama)) return true;
    }
    return false;
}

// Whether MasterUser, as this connection sees it now and without the row
// `kecuali` (rowid; 0 for none), has rows of which none grants Pengaturan;
// no value when the table cannot be read.
std::optional<bool> tanpaPemegangPengaturan(db::Conn& conn, qint64 kecuali = 0) {
    bool ok = false;
    const db::RecordSet rs =
        conn.query(QStringLiteral("SELECT * FROM MasterUser WHERE rowid <> ?"), {kecuali}, &ok);
    if (!ok) return std::nullopt;
    const QString& hak = DaftarHak().front();
    for (int r = 0; r < rs.jumlah(); ++r)
        if (HakDiberi(rs.nilai(r, hak))) return false;
    // An empty remainder gives false, so removing the last user or working on an empty table is
    // not refused. For example, with users A (Pengaturan) and B (none), excluding A gives true.
    return !rs.kosong();
}

// Ends a change of MasterUser made inside `t`: committed unless it leaves
// nobody with the Pengaturan right.
HasilSimpan akhiriPerubahanUser(db::Conn& conn, db::Transaksi& t) {
    // This runs inside t after the write, so it sees the changed rows.
    const auto tanpa = tanpaPemegangPengaturan(conn);
    if (!tanpa) return HasilSimpan::Gagal;
    if (*tanpa) return HasilSimpan::TanpaPengaturan;
    return t.commit() ? HasilSimpan::Tersimpan : HasilSimpan::Gagal;
}

Isian isianUser(const QSet<QString>& ada, const DataUser& data,
                const std::optional<QString>& hashPassword) {
    Isian isi;
    // Kode is stored trimmed; Nama is stored as given.
    isi.tambah(ada, QStringLiteral("Kode"), data.kode.trimmed());
    isi.tambah(ada, QStringLiteral("Nama"), data.nama);
    // Without a hash the Password column is left out, so an update keeps the old password.
    if (hashPassword) isi.tambah(ada, QStringLiteral("Password"), *hashPassword);
    const QStringList& hak = DaftarHak();
    // Rights are stored as the text "1" or "0", in DaftarHak order.
    for (int i = 0; i < kJumlahHak; ++i) isi.tambah(ada, hak[i], TeksHak(data.hak[i]));
    return isi;
}

}  // namespace

QString PesanTanpaPengaturan() {
    return QStringLiteral("Minimal satu user harus mempunyai hak Pengaturan.");
}

QString PesanHapusTanpaPengaturan() {
    return PesanTanpaPengaturan() +
           QStringLiteral("\r\nUntuk menghapus semua user, hapus user lain lebih dahulu; "
                          "pemegang hak Pengaturan dihapus paling akhir.");
}

QString TeksHak(bool diberi) { return diberi ? QStringLiteral("1") : QStringLiteral("0"); }

bool HakDiberi(const QVariant& tersimpan) {
    // Only a value whose text is "1" grants the right; null, "0", an empty text or a missing
    // column all count as not granted.
    return !tersimpan.isNull() && tersimpan.toString() == QLatin1String("1");
}

std::optional<std::vector<BarisDaftarUser>> DaftarUser(db::Conn& conn) {
    // The rowid is column 0, which st.bulat(0) reads. A missing Kode or Nama column gives index <
    // 0, which nilai turns into a null QVariant.
    db::Stmt st = conn.prepare(QStringLiteral("SELECT rowid AS baris_ke, * FROM MasterUser ORDER BY rowid"));
    if (!st.ok()) return std::nullopt;
    const int kode = st.columnIndex(QStringLiteral("Kode"));
    const int nama = st.columnIndex(QStringLiteral("Nama"));
    auto nilai = [&st](int i) { return i < 0 ? QVariant() : st.value(i); };
    std::vector<BarisDaftarUser> hasil;
    while (st.next()) {
        // The code is kept as the file holds it too: a delete must match it
        // even when its bytes are not UTF-8.
        hasil.push_back({nilai(kode).toString().trimmed(), nilai(nama).toString(),
                         kode < 0 ? QVariant() : st.nilaiMentah(kode), st.bulat(0)});
    }
    // A step that fails partway through returns no list rather than a partial one.
    if (st.failed()) return std::nullopt;
    return hasil;
}

std::optional<DataUser> BacaUser(db::Conn& conn, const QString& kode) {
    bool ok = false;
    // Looks up the first row with this code; a failed query and an unknown code both end as no
    // value here.
    const auto baris = rowidPertama(conn, kTabelUser, QStringLiteral("Kode"), kode, &ok);
    if (!baris) return std::nullopt;
    return BacaUser(conn, *baris);
}

std::optional<DataUser> BacaUser(db::Conn& conn, qint64 baris) {
    bool ok = false;
    const db::RecordSet rs =
        conn.query(QStringLiteral("SELECT * FROM MasterUser WHERE rowid = ?"), {baris}, &ok);
    if (!ok || rs.kosong()) return std::nullopt;
    DataUser d;
    d.kode = rs.nilai(0, QStringLiteral("Kode")).toString();
    d.nama = rs.nilai(0, QStringLiteral("Nama")).toString();
    const QStringList& hak = DaftarHak();
    // A right whose column is absent reads as null and so as not granted.
    for (int i = 0; i < kJumlahHak; ++i) d.hak[i] = HakDiberi(rs.nilai(0, hak[i]));
    return d;
}

HasilSimpan TambahUser(db::Conn& conn, const DataUser& data, const QString& password) {
    return TambahUserDenganHash(conn, data, hashPassword(password));
}

HasilSimpan TambahUserDenganHash(db::Conn& conn, const DataUser& data, const QString& hash) {
    // An empty hash means hashing failed, so nothing is written.
    if (hash.isEmpty()) return HasilSimpan::Gagal;
    const auto ada = kolomAda(conn, kTabelUser);
    if (!ada) return HasilSimpan::Gagal;
    // The duplicate check and the insert share one transaction, so no other writer can add the
    // same code or name between them.
    db::Transaksi t(conn);
    if (!t.ok()) return HasilSimpan::Gagal;
    const auto kembar = adaKembar(conn, data, 0);
    if (!kembar) return HasilSimpan::Gagal;
    if (*kembar) return HasilSimpan::Kembar;
    if (!insertBaris(conn, kTabelUser, isianUser(*ada, data, hash))) return HasilSimpan::Gagal;
    return akhiriPerubahanUser(conn, t);
}

HasilSimpan UbahUser(db::Conn& conn, const QString& kodeLama, const DataUser& data,
                     const std::optional<QString>& passwordBaru) {
    bool ok = false;
    // ok separates a failed lookup (Gagal) from a code that matches no row (TidakDitemukan).
    const auto rowid = rowidPertama(conn, kTabelUser, QStringLiteral("Kode"), kodeLama, &ok);
    if (!ok) return HasilSimpan::Gagal;
    if (!rowid) return HasilSimpan::TidakDitemukan;
    return UbahUser(conn, *rowid, data, passwordBaru);
}

HasilSimpan UbahUser(db::Conn& conn, qint64 baris, const DataUser& data,
                     const std::optional<QString>& passwordBaru) {
    std::optional<QString> hash;
    // A missing new password leaves the hash empty, so the stored password is kept.
    if (passwordBaru) hash = hashPassword(*passwordBaru);
    return UbahUserDenganHash(conn, baris, data, hash);
}

HasilSimpan UbahUserDenganHash(db::Conn& conn, qint64 baris, const DataUser& data,
                               const std::optional<QString>& hash) {
    // A hash that is present but empty means hashing failed.
    if (hash && hash->isEmpty()) return HasilSimpan::Gagal;
    const auto ada = kolomAda(conn, kTabelUser);
    if (!ada) return HasilSimpan::Gagal;
    db::Transaksi t(conn);
    if (!t.ok()) return HasilSimpan::Gagal;
    // The row is counted inside the transaction to report TidakDitemukan rather than a failed
    // update.
    const auto ada2 = conn.scalar(QStringLiteral("SELECT count(*) FROM MasterUser WHERE rowid = ?"), {baris});
    if (!ada2) return HasilSimpan::Gagal;
    if (ada2->toLongLong() == 0) return HasilSimpan::TidakDitemukan;
    const auto kembar = adaKembar(conn, data, baris);
    if (!kembar) return HasilSimpan::Gagal;
    if (*kembar) return HasilSimpan::Kembar;
    if (!updateBaris(conn, kTabelUser, isianUser(*ada, data, hash), baris)) return HasilSimpan::Gagal;
    return akhiriPerubahanUser(conn, t);
}

std::optional<bool> HapusMenyisakanTanpaPengaturan(db::Conn& conn, qint64 baris) {
    return tanpaPemegangPengaturan(conn, baris);
}

QString PesanHapusUserTidakDitemukan() {
    return QStringLiteral("Data pengguna tidak ditemukan, tidak ada yang dihapus.");
}

HasilSimpan HapusUser(db::Conn& conn, qint64 baris, const QVariant& kode) {
    db::Transaksi t(conn);
    if (!t.ok()) return HasilSimpan::Gagal;
    // The delete needs both the rowid and the raw Kode read into the list, and ifnull lets a null
    // code match a null code. If the row's code changed after listing, nothing is deleted and the
    // result is TidakDitemukan.
    if (!conn.exec(QStringLiteral("DELETE FROM MasterUser WHERE rowid = ? AND ifnull(Kode, '') = ifnull(?, '')"),
                   {baris, kode}))
        return HasilSimpan::Gagal;
    if (conn.changes() != 1) return HasilSimpan::TidakDitemukan;
    return akhiriPerubahanUser(conn, t);
}

HasilGantiPassword GantiPassword(db::Conn& conn, const QString& nama, const QString& lama,
                                 const QString& baru1, const QString& baru2) {
    const CekGantiPassword cek = PeriksaGantiPassword(conn, nama, lama, baru1, baru2);
    return cek.hasil == HasilGantiPassword::Berhasil ? TulisGantiPassword(conn, cek) : cek.hasil;
}

CekGantiPassword PeriksaGantiPassword(db::Conn& conn, const QString& nama, const QString& lama,
                                      const QString& baru1, const QString& baru2) {
    // The account is found whatever the letter case of the name, beyond
    // ASCII too (the column's NOCASE folds only ASCII letters, so the rows
    // are compared here); the change then asks for the name exactly as
    // stored.
    CekGantiPassword cek;
    bool ok = false;
    const db::RecordSet rs = conn.query(
        QStringLiteral("SELECT rowid AS baris_ke, Nama, Password FROM MasterUser ORDER BY rowid"), {}, &ok);
    if (!ok) return cek;
    int r = 0;
    while (r < rs.jumlah() && rs.nilai(r, 1).toString().compare(nama, Qt::CaseInsensitive) != 0) ++r;
    // An unknown name, or a failed query above, returns cek unchanged.
    if (r == rs.jumlah()) return cek;
    const QVariant tersimpan = rs.nilai(r, 2);
    if (tersimpan.isNull()) return cek;
    cek.hasil = HasilGantiPassword::LamaSalah;
    // The name must also match exactly as stored. For example, typing "budi" for a stored "Budi"
    // ends as LamaSalah, the same as a wrong password.
    if (rs.nilai(r, 1).toString() != nama || !CocokPassword(lama, tersimpan.toString())) return cek;
    cek.hasil = HasilGantiPassword::BaruBeda;
    if (baru1 != baru2) return cek;
    cek.hasil = HasilGantiPassword::TidakBisa;
    // The hash is computed once here, and the write stores exactly this value.
    cek.hash = hashPassword(baru1);
    if (cek.hash.isEmpty()) return cek;
    cek.hasil = HasilGantiPassword::Berhasil;
    // The rowid and the stored hash are kept so the write can change only the row that was
    // checked.
    cek.baris = rs.nilai(r, 0);
    cek.tersimpan = tersimpan.toString();
    return cek;
}

HasilGantiPassword TulisGantiPassword(db::Conn& conn, const CekGantiPassword& cek) {
    if (cek.hasil != HasilGantiPassword::Berhasil) return HasilGantiPassword::TidakBisa;
    // Matching on the old stored hash means that if the password changed between check and write,
    // no row changes and the result is TidakBisa.
    if (!conn.exec(QStringLiteral("UPDATE MasterUser SET Password = ? WHERE rowid = ? AND Password = ?"),
                   {cek.hash, cek.baris, cek.tersimpan}) ||
        conn.changes() != 1)
        return HasilGantiPassword::TidakBisa;
    return HasilGantiPassword::Berhasil;
}

bool SimpanKopSurat(db::Conn& conn, const std::array<QString, kJumlahBarisKop>& baris) {
    const auto ada = kolomAda(conn, kTabelPengaturan);
    if (!ada) return false;
    Isian isi;
    // Both Kode and Jenis are set to "Header" when the table has those columns.
    isi.tambah(*ada, QStringLiteral("Kode"), kHeader);
    isi.tambah(*ada, QStringLiteral("Jenis"), kHeader);
    for (int i = 0; i < 5; ++i)
        isi.tambah(*ada, QStringLiteral("Nilai%1").arg(i + 1, 2, 10, QLatin1Char('0')), baris[i]);
    for (int i = 0; i < 5; ++i)
        isi.tambah(*ada, QStringLiteral("Nilai%1").arg(i + 11), baris[i + 5]);

    db::Transaksi t(conn);
    if (!t.ok()) return false;
    bool ok = false;
    std::optional<qint64> rowid;
    // The row is found by Kode first, then by Jenis if that column is absent or matches nothing.
    // If neither finds a row, a new one is inserted.
    if (ada->contains(QStringLiteral("kode"))) {
        rowid = rowidPertama(conn, kTabelPengaturan, QStringLiteral("Kode"), kHeader, &ok);
        if (!ok) return false;
    }
    if (!rowid && ada->contains(QStringLiteral("jenis"))) {
        rowid = rowidPertama(conn, kTabelPengaturan, QStringLiteral("Jenis"), kHeader, &ok);
        if (!ok) return false;
    }
    const bool tertulis = rowid ? updateBaris(conn, kTabelPengaturan, isi, *rowid)
                                : insertBaris(conn, kTabelPengaturan, isi);
    // Commits only if the update or insert succeeded.
    return tertulis && t.commit();
}

const QStringList& TabelBisaDikosongkan() {
    // Only these names pass JumlahBaris and KosongkanTabel, so the table name placed into their
    // SQL always comes from this list.
    static const QStringList t{
        QStringLiteral("MasterTagihan"), QStringLiteral("MasterPelanggan"),
        QStringLiteral("MasterWilayah"), QStringLiteral("MasterGolongan"),
        QStringLiteral("PembayaranTagihan"),
    };
    return t;
}

std::optional<qint64> JumlahBaris(db::Conn& conn, const QString& tabel) {
    if (!TabelBisaDikosongkan().contains(tabel)) return std::nullopt;
    const auto v = conn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db::kutipNama(tabel)));
    // A failed count or a null result gives no value.
    if (!v || v->isNull()) return std::nullopt;
    return v->toLongLong();
}

HasilKosongkan KosongkanTabel(db::Conn& conn, const QString& tabel,
                              const std::function<bool(qint64, qint64)>& kemajuan,
                              const std::function<bool(FaseKosongkan)>& fase) {
    HasilKosongkan hasil;
    // A name outside the list returns hasil untouched, before any transaction is opened.
    if (!TabelBisaDikosongkan().contains(tabel)) return hasil;
    // Without a fase callback every phase goes ahead. A callback that returns false stops at that
    // phase with hasil as it stands, without a commit.
    const auto masuk = [&fase](FaseKosongkan f) { return !fase || fase(f); };
    // A refusal of the database keeps its reason for the message.
    auto gagal = [&conn, &hasil](const QString& alasan = QString()) {
        // An empty reason falls back to the connection's last error.
        hasil.alasan = alasan.isEmpty() ? conn.error() : alasan;
        return hasil;
    };
    const QString nama = db::kutipNama(tabel);
    db::Transaksi t(conn);
    if (!t.ok()) return gagal();
    if (!masuk(FaseKosongkan::Membaca)) return hasil;
    bool ok = false;
    const db::RecordSet rs =
        conn.query(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(nama), {}, &ok);
    if (!ok) return gagal();
    const qint64 n = rs.jumlah();
    // n is recorded before deleting, so a stopped run still reports how many rows there were.
    hasil.n = n;
    db::Stmt hapus = conn.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(nama));
    if (!hapus.ok()) return gagal(hapus.error());
    if (!masuk(FaseKosongkan::Menghapus)) return hasil;
    // The change log takes the whole table once instead of an entry per row.
    if (!db::hentikanCatatanHapus(conn, tabel)) return gagal();
    for (qint64 i = 1; i <= n; ++i) {
        // One row that cannot go keeps the whole table as it was.
        if (!hapus.reset() || !hapus.bind(1, rs.nilai(static_cast<int>(i - 1), 0)) || !hapus.exec())
            return gagal(hapus.error());
        // A progress callback returning false stops the run without a commit.
        if (kemajuan && !kemajuan(i, n)) return hasil;
    }
    if (!db::lanjutkanCatatanHapus(conn, tabel)) return gagal();
    if (!masuk(FaseKosongkan::Memeriksa)) return hasil;
    // The table is counted again inside the transaction; any remaining row returns without a
    // commit and leaves berhasil unset.
    const auto sisa = conn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(nama));
    if (!sisa || sisa->isNull()) return gagal();
    if (sisa->toLongLong() != 0) return hasil;
    if (!masuk(FaseKosongkan::Menyimpan)) return hasil;
    // berhasil is true only when the commit itself succeeds; a failed commit records the
    // connection's error.
    hasil.berhasil = t.commit();
    if (!hasil.berhasil) return gagal();
    return hasil;
}

}  // namespace vandrel::admin
