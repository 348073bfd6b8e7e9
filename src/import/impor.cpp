#include "impor.h"

#include "billing/datatagihan.h"
#include "core/skema.h"
#include "core/tanggal.h"
#include "masters/families/eksport.h"
#include "platform/apppaths.h"
#include "platform/db.h"
#include "platform/jam.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace vandrel::import {

namespace {

// The page cache an import keeps, in KiB (64 MiB): the rows it adds go to
// the ends of the table and of most indexes, so a larger cache only holds
// written pages that are not read again, beside the sheet held in memory.
constexpr long long kCacheKiB = 65536;
// Progress is told every so many steps, and at the last.
constexpr int kLangkahLapor = 1000;
// The dates read are remembered up to so many distinct texts, then forgotten.
constexpr int kTanggalDiingat = 100000;
// The most bad rows the message lists.
constexpr std::size_t kSalahDitulis = 30;

// Columns of the sheet named as the table's, in the table's order.
std::vector<KolomImpor> kolomSama(const QStringList& nama) {
    std::vector<KolomImpor> k;
    for (const QString& n : nama) k.push_back({n, n, {n}});
    return k;
}

Anggota anggota(const char* tabel, std::vector<KolomImpor> kolom, bool adaNama) {
    Anggota a;
    a.tabel = QString::fromLatin1(tabel);
    a.judul = QStringLiteral("IMPORT ") + a.tabel;
    a.kolom = std::move(kolom);
    a.kolomKode = QStringLiteral("Kode");
    if (adaNama) {
        a.posisiNama = 1;
        a.kolomNama = QStringLiteral("Nama");
    }
    return a;
}

// Table compare of text: ASCII letters without regard to case.
QString lipat(const QString& s) {
    QString o = s;
    for (QChar& c : o)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return o;
}

enum class Jenis { Teks250, Memo, Tanggal };

Jenis jenisKolom(const QString& tabel, const QString& kolom) {
    if (const DefinisiTabel* t = CariTabel(tabel))
        for (const auto& k : t->kolom)
            if (kolom.compare(QLatin1String(k.nama), Qt::CaseInsensitive) == 0) {
                const QString j = QString::fromLatin1(k.jenis).toLower();
                if (j == QLatin1String("memo")) return Jenis::Memo;
                if (j == QLatin1String("datetime")) return Jenis::Tanggal;
            }
    return Jenis::Teks250;
}

// A cell that is stored as it is: ASCII text (so valid UTF-8) of at most
// 250 characters that starts and ends with a visible character, so that
// trimming leaves it unchanged. Other cells take the full rules of nilai().
bool selPolos(Jenis j, std::string_view s) {
    auto terlihat = [](char c) { return c > ' ' && c < 0x7f; };
    if (j == Jenis::Tanggal || s.empty() || s.size() > kPanjangTeks || !terlihat(s.front()) || !terlihat(s.back()))
        return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// One row ready to be written (its values are taken from the table again,
// so that a large sheet is held only once): its match.
struct BarisSiap {
    int nomor;      // preview row number, from 1
    qint64 rowid;   // stored row matched, or -1
    QString kunci;  // folded match value
};

QString kolomJudul(const Anggota& a, int pos) { return a.kolom[static_cast<std::size_t>(pos)].judul; }

// The table's key column (the schema's), empty when it has none.
QString kolomKunciTabel(const QString& tabel) {
    if (const DefinisiTabel* t = CariTabel(tabel))
        for (const auto& k : t->kolom)
            if (k.kunci) return QString::fromLatin1(k.nama);
    return {};
}

}  // namespace

QStringList Anggota::judulKolom() const {
    QStringList l;
    for (const auto& k : kolom) l << k.judul;
    return l;
}

QStringList Anggota::kolomLembar() const {
    QStringList l;
    for (const auto& k : kolom) l << k.kolomLembar;
    return l;
}

std::vector<int> Anggota::panjangLembar() const {
    std::vector<int> l;
    for (const auto& k : kolom) l.push_back(jenisKolom(tabel, k.kolomTabel.first()) == Jenis::Memo ? 0 : kPanjangTeks);
    return l;
}

const Anggota& AnggotaPelanggan() {
    static const Anggota a = anggota("MasterPelanggan",
                                     kolomSama(KolomTabel(QStringLiteral("MasterPelanggan"))), true);
    return a;
}

const Anggota& AnggotaWilayah() {
    static const Anggota a = anggota("MasterWilayah", kolomSama(KolomTabel(QStringLiteral("MasterWilayah"))), true);
    return a;
}

const Anggota& AnggotaGolongan() {
    static const Anggota a = [] {
        // Every column of the table but the sixth level.
        auto k = kolomSama(KolomTabel(QStringLiteral("MasterGolongan"), {QStringLiteral("Meter6"), QStringLiteral("Harga6")}));
        k.back().kolomLembar = QStringLiteral("keterangan");
        k.back().kolomTabel = {QStringLiteral("keterangan")};
        Anggota g = anggota("MasterGolongan", std::move(k), true);
        g.judul = QStringLiteral("IMPORT MASTERGOLONGAN");
        return g;
    }();
    return a;
}

const Anggota& AnggotaTagihan() {
    static const Anggota a = [] {
        // The bill's 46 columns, as its edit form and spreadsheet take them.
        std::vector<KolomImpor> k;
        for (const QString& n : billing::kKolomTagihan) k.push_back({n, n, {n}});
        const std::pair<int, const char*> lembar[] = {{5, "TAHUN"},   {6, "MeterLAMA"}, {11, "total1"},
                                                      {14, "total2"}, {17, "total3"},   {20, "total4"},
                                                      {23, "total5"}, {26, "total6"},   {37, "keterangan"}};
        for (const auto& [i, n] : lembar) k[static_cast<std::size_t>(i)].kolomLembar = QString::fromLatin1(n);
        k[0].kolomTabel = {QStringLiteral("Faktur"), QStringLiteral("Kode")};
        return anggota("MasterTagihan", std::move(k), false);
    }();
    return a;
}

const QStringList& DaftarMode() {
    static const QStringList l{QStringLiteral("NORMAL"), QStringLiteral("UPDATE COLOM 1 BASED"),
                               QStringLiteral("UPDATE COLOM 2 BASED")};
    return l;
}

std::optional<Mode> BacaMode(const QString& teks) {
    const QString t = teks.trimmed();
    const auto& l = DaftarMode();
    if (t.compare(l[0], Qt::CaseInsensitive) == 0 || t.compare(l[1], Qt::CaseInsensitive) == 0)
        return Mode::Kode;
    if (t.compare(l[2], Qt::CaseInsensitive) == 0) return Mode::Nama;
    return std::nullopt;
}

std::optional<QString> TanggalSel(const QString& teks) {
    const QDateTime w = BacaTanggalJam(teks);
    if (!w.isValid()) return std::nullopt;
    return db::tulisTanggalWaktu(w);
}

QString HasilImpor::teks() const {
    if (ok) return QStringLiteral("Import sudah dilakukan    ");
    if (!pesan.isEmpty() && salah.empty()) return pesan;
    QString s = QStringLiteral("Import dibatalkan: tidak ada data yang disimpan.\r\n"
                               "Perbaiki baris berikut lalu ulangi import:");
    const std::size_t n = std::min<std::size_t>(salah.size(), kSalahDitulis);
    for (std::size_t i = 0; i < n; ++i)
        s += salah[i].kolom.isEmpty()
                 ? QStringLiteral("\r\nBaris %1: %2").arg(salah[i].baris).arg(salah[i].alasan)
                 : QStringLiteral("\r\nBaris %1, kolom %2: %3").arg(salah[i].baris).arg(salah[i].kolom, salah[i].alasan);
    if (salah.size() > n) s += QStringLiteral("\r\n… dan %1 kesalahan lain.").arg(salah.size() - n);
    return s;
}

namespace {

// The import's own page cache for its length, the connection's own size
// again afterwards.
class CacheImpor {
public:
    explicit CacheImpor(db::Conn& c) : c_(c) {
        const auto n = c_.scalar(QStringLiteral("PRAGMA cache_size"));
        // The size already (in KiB when negative): nothing to change.
        if (!n || n->toLongLong() == -kCacheKiB) return;
        lama_ = n->toLongLong();
        // Only the speed depends on it: a refusal is written and passed over.
        if (!c_.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKiB)))
            qWarning("Cache impor tidak dapat diperbesar: %s", qUtf8Printable(c_.error()));
    }
    ~CacheImpor() {
        if (lama_ && !c_.exec(QStringLiteral("PRAGMA cache_size = %1").arg(*lama_)))
            qWarning("Cache database tidak dapat dikembalikan: %s", qUtf8Printable(c_.error()));
    }
    CacheImpor(const CacheImpor&) = delete;
    CacheImpor& operator=(const CacheImpor&) = delete;

private:
    db::Conn& c_;
    std::optional<qint64> lama_;
};

class Pengimpor {
public:
    Pengimpor(db::Conn& c, const Anggota& a, Mode m, const bukukerja::Tabel& t, const Progres& p,
              const std::atomic<bool>* batal, const KabarFase& fase)
        : c_(c), a_(a), t_(t), progres_(p), batal_(batal), fase_(fase) {
        for (const auto& k : a.kolom) {
            const Jenis j = jenisKolom(a.tabel, k.kolomTabel.first());
            jenis_.push_back(j);
        }
        posCocok_ = m == Mode::Kode ? a.posisiKode : a.posisiNama;
        kolomCocok_ = m == Mode::Kode ? a.kolomKode : a.kolomNama;
    }

    HasilImpor jalankan() {
        HasilImpor h;
        if (t_.jumlahKolom() != static_cast<int>(a_.kolom.size())) {
            h.pesan = QStringLiteral("Kolom lembar kerja tidak sesuai dengan kolom import.");
            return h;
        }
        if (!t_.adaKolomDitemukan()) {
            h.pesan = QStringLiteral("Import dibatalkan: lembar kerja tidak berisi satu pun kolom yang diimport (%1).")
                          .arg(a_.kolomLembar().join(QStringLiteral(", ")));
            return h;
        }
        const CacheImpor cache(c_);
        db::Transaksi tr(c_);
        if (!tr.ok()) return gagal(h, QStringLiteral("Database tidak dapat ditulis:\r\n") + sebab());
        // Matching looks a value up once per row: the schema repair's indexes
        // (the key, and ix_<table>_Kode / _Nama) make it an index search.
        cari_ = c_.prepare(QStringLiteral("SELECT rowid FROM ") + db::kutipNama(a_.tabel) + QStringLiteral(" WHERE ") +
                           db::kutipNama(kolomCocok_) + QStringLiteral(" = ? ORDER BY rowid LIMIT 2"));
        if (!cari_.ok()) return gagal(h, QStringLiteral("Database tidak dapat dibaca:\r\n") + sebab());
        const QString kunci = kolomKunciTabel(a_.tabel);
        if (!kunci.isEmpty() && a_.kolom[static_cast<std::size_t>(a_.posisiKunci)].kolomTabel.contains(kunci, Qt::CaseInsensitive) &&
            kunci.compare(kolomCocok_, Qt::CaseInsensitive) != 0) {
            cariKunci_ = c_.prepare(QStringLiteral("SELECT rowid FROM ") + db::kutipNama(a_.tabel) + QStringLiteral(" WHERE ") +
                                    db::kutipNama(kunci) + QStringLiteral(" = ? LIMIT 1"));
            if (!cariKunci_.ok()) return gagal(h, QStringLiteral("Database tidak dapat dibaca:\r\n") + sebab());
        }
        std::vector<BarisSiap> siap;
        kabar(FaseImpor::Memeriksa);
        if (!periksa(h, siap)) return h;
        kabar(FaseImpor::Menulis);
        if (!tulis(h, siap)) return h;
        if (berhenti()) return dibatalkan(h);
        // No statement is left open: a stop that came while none ran is
        // then forgotten as the commit starts.
        cari_.reset();
        cariKunci_.reset();
        // From here on the import is kept whatever comes: Batal is too late.
        menyimpan_ = true;
        kabar(FaseImpor::Menyimpan);
        if (!tr.commit()) return gagal(h, QStringLiteral("Import tidak dapat disimpan:\r\n") + sebab());
        h.ok = true;
        return h;
    }

private:
    // A failure after Batal is the Batal's: a statement it ended fails, and
    // the transaction is rolled back (a commit it ended included).
    HasilImpor& gagal(HasilImpor& h, const QString& pesan) {
        if (batal_ && batal_->load()) {
            h.langkahDihentikan = true;
            return dibatalkan(h);
        }
        h.pesan = pesan;
        h.ditambah = h.diubah = 0;
        return h;
    }

    // Whether the user stopped the import.
    bool berhenti() const { return !menyimpan_ && batal_ && batal_->load(std::memory_order_relaxed); }
    HasilImpor& dibatalkan(HasilImpor& h) {
        h.salah.clear();
        h.dibatalkan = true;
        h.pesan = PesanImporDibatalkan();
        h.ditambah = h.diubah = 0;
        return h;
    }
    void kabar(FaseImpor f) {
        if (fase_) fase_(f);
    }
    // The connection's reason for its last failure; never empty.
    QString sebab() const {
        return c_.error().isEmpty() ? QStringLiteral("kesalahan tanpa keterangan dari database") : c_.error();
    }

    void lapor(int i) {
        if (progres_ && (i % kLangkahLapor == 0 || i == 2 * t_.jumlahBaris())) progres_(i, 2 * t_.jumlahBaris());
    }

    // Checks every row; false with the bad rows or a database failure.
    bool periksa(HasilImpor& h, std::vector<BarisSiap>& siap) {
        const int n = t_.jumlahBaris();
        QHash<QString, int> baru;  // match values of rows to be added
        std::size_t angka = 0;     // the next of the table's bad number cells
        std::vector<char> angkaSalah(static_cast<std::size_t>(t_.jumlahKolom()));
        for (int b = 0; b < n; ++b) {
            if (berhenti()) return dibatalkan(h), false;
            lapor(b);
            if (t_.barisKosong(b)) {
                ++h.dilewati;
                continue;
            }
            BarisSiap r{b + 1, -1, {}};
            const std::size_t awalSalah = h.salah.size();
            std::fill(angkaSalah.begin(), angkaSalah.end(), 0);
            for (; angka < t_.angkaSalah.size() && t_.angkaSalah[angka].baris <= b; ++angka)
                if (t_.angkaSalah[angka].baris == b) {
                    const auto& sa = t_.angkaSalah[angka];
                    angkaSalah[static_cast<std::size_t>(sa.kolom)] = 1;
                    h.salah.push_back({t_.barisLembar(b), kolomJudul(a_, sa.kolom), alasanAngka(b, sa)});
                }
            bool kunciKosong = false;
            for (int k = 0; k < t_.jumlahKolom(); ++k) {
                if (angkaSalah[static_cast<std::size_t>(k)] ||
                    selPolos(jenis_[static_cast<std::size_t>(k)], t_.selUtf8(b, k)))
                    continue;
                const QVariant v = nilai(h, b, k);
                if (k == a_.posisiKunci) kunciKosong = v.isNull();
            }
            const QString cocok = t_.sel(b, posCocok_).trimmed();
            if (!cocok.isEmpty()) {
                if (!cari(h, r, cocok)) return false;
                r.kunci = lipat(cocok);
            }
            if (r.rowid < 0 && !(r.kunci.size() && baru.contains(r.kunci))) {
                if (kunciKosong)
                    h.salah.push_back({t_.barisLembar(b), kolomJudul(a_, a_.posisiKunci),
                                       QStringLiteral("kosong, padahal baris ini akan ditambahkan")});
                else if (!r.kunci.isEmpty())
                    baru.insert(r.kunci, r.nomor);
            }
            if (!kunciMilikLain(h, r)) return false;
            if (h.salah.size() == awalSalah) siap.push_back(std::move(r));
        }
        return h.salah.empty();
    }

    // Why a number cell is refused, with its text as the file gives it.
    QString alasanAngka(int b, const bukukerja::Tabel::SelAngkaSalah& sa) const {
        QString v = t_.sel(b, sa.kolom).trimmed();
        if (v.size() > 40) v = v.left(40) + QChar(0x2026);
        return sa.jenis == bukukerja::Tabel::AngkaSalah::TerlaluBesar
                   ? QStringLiteral("angka \"%1\" terlalu besar").arg(v)
                   : QStringLiteral("angka \"%1\" tidak dapat dibaca").arg(v);
    }

    QVariant nilai(HasilImpor& h, int b, int k) {
        const QString v = t_.sel(b, k).trimmed();
        if (v.isEmpty()) return {};
        const KolomImpor& kol = a_.kolom[static_cast<std::size_t>(k)];
        switch (jenis_[static_cast<std::size_t>(k)]) {
        case Jenis::Tanggal:
            if (auto iso = tanggal(v)) return *iso;
            h.salah.push_back({t_.barisLembar(b), kol.judul, QStringLiteral("tanggal \"%1\" tidak dapat dibaca").arg(v.left(40))});
            return {};
        case Jenis::Teks250:
            if (v.size() > kPanjangTeks) {
                h.salah.push_back({t_.barisLembar(b), kol.judul, QStringLiteral("lebih dari %1 karakter").arg(kPanjangTeks)});
                return {};
            }
            break;
        case Jenis::Memo: break;
        }
        return v;
    }

    // TanggalSel, remembered: a sheet holds few distinct dates.
    std::optional<QString> tanggal(const QString& v) {
        auto it = tanggal_.constFind(v);
        if (it == tanggal_.constEnd()) {
            if (tanggal_.size() > kTanggalDiingat) tanggal_.clear();
            it = tanggal_.insert(v, TanggalSel(v));
        }
        return *it;
    }

    // When the table's key is written from another column than the one
    // matched (a bill's Faktur, matched by its Kode), a key that a stored row
    // other than the matched one holds, or that an earlier sheet row gives
    // to another row, is a bad row, named by its column. False on a database
    // failure.
    bool kunciMilikLain(HasilImpor& h, const BarisSiap& r) {
        if (!cariKunci_.ok()) return true;
        const QString kunci = t_.sel(r.nomor - 1, a_.posisiKunci).trimmed();
        if (kunci.isEmpty()) return true;
        const QString lipatan = lipat(kunci);
        const QString pemilik = r.rowid >= 0 ? QString::number(r.rowid) : QStringLiteral("+") + r.kunci;
        const auto it = kunciSheet_.constFind(lipatan);
        bool dipakai = it != kunciSheet_.constEnd() && *it != pemilik;
        if (!dipakai) {
            cariKunci_.reset();
            // A failed bind fails the statement (failed() below).
            if (!cariKunci_.bind(1, kunci) && cariKunci_.gagalNilai())
                return selDitolak(h, r.nomor - 1, a_.posisiKunci, cariKunci_);
            if (cariKunci_.next()) dipakai = cariKunci_.value(0).toLongLong() != r.rowid;
            if (cariKunci_.failed()) {
                gagal(h, QStringLiteral("Database tidak dapat dibaca:\r\n") + cariKunci_.error());
                return false;
            }
            kunciSheet_.insert(lipatan, pemilik);
        }
        if (dipakai)
            h.salah.push_back({t_.barisLembar(r.nomor - 1), kolomJudul(a_, a_.posisiKunci),
                               QStringLiteral("\"%1\" sudah dipakai baris lain di tabel").arg(kunci.left(40))});
        return true;
    }

    // A cell the lookup cannot take (a NUL in it): a bad row named by its
    // row and column, as a write refused for the cell is; told once for a
    // cell looked up twice (a bill's code, also its key).
    bool selDitolak(HasilImpor& h, int b, int pos, const db::Stmt& st) {
        const BarisSalah s{t_.barisLembar(b), kolomJudul(a_, pos), QStringLiteral("ditolak database: ") + st.error()};
        if (h.salah.empty() || h.salah.back().baris != s.baris || h.salah.back().kolom != s.kolom) h.salah.push_back(s);
        return true;
    }

    bool cari(HasilImpor& h, BarisSiap& r, const QString& cocok) {
        cari_.reset();
        // A failed bind fails the statement (failed() below).
        if (!cari_.bind(1, cocok) && cari_.gagalNilai()) return selDitolak(h, r.nomor - 1, posCocok_, cari_);
        int n = 0;
        while (cari_.next()) {
            if (n++ == 0) r.rowid = cari_.value(0).toLongLong();
        }
        if (cari_.failed()) {
            gagal(h, QStringLiteral("Database tidak dapat dibaca:\r\n") + cari_.error());
            return false;
        }
        if (n > 1) {
            h.salah.push_back({t_.barisLembar(r.nomor - 1), kolomJudul(a_, posCocok_),
                               QStringLiteral("cocok dengan lebih dari satu baris di tabel")});
            r.rowid = -1;
        }
        return true;
    }

    bool tulis(HasilImpor& h, const std::vector<BarisSiap>& siap) {
        QStringList kolom, ubah, tanya;
        std::vector<int> dari;
        for (std::size_t p = 0; p < a_.kolom.size(); ++p)
            for (const QString& kt : a_.kolom[p].kolomTabel) {
                const QString q = db::kutipNama(kt);
                kolom << q;
                tanya << QStringLiteral("?");
                ubah << q + QStringLiteral(" = coalesce(?, ") + q + QLatin1Char(')');
                dari.push_back(static_cast<int>(p));
            }
        // Rows to be added were checked for a blank key already: the key's
        // insert trigger is dropped for the writes and made again after them.
        const auto baru = std::count_if(siap.begin(), siap.end(), [](const BarisSiap& r) { return r.rowid < 0; });
        const auto pemicu = baru > 0 ? HapusPemicuTambah(c_, a_.tabel) : std::optional<PemicuTambah>(PemicuTambah());
        if (!pemicu) return gagal(h, QStringLiteral("Database tidak dapat ditulis:\r\n") + sebab()), false;
        const QString tabel = db::kutipNama(a_.tabel);
        db::Stmt ins = c_.prepare(QStringLiteral("INSERT INTO ") + tabel + QStringLiteral(" (") + kolom.join(QStringLiteral(", ")) +
                                  QStringLiteral(") VALUES (") + tanya.join(QStringLiteral(", ")) + QLatin1Char(')'));
        db::Stmt upd = c_.prepare(QStringLiteral("UPDATE ") + tabel + QStringLiteral(" SET ") + ubah.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE rowid = ?"));
        if (!ins.ok() || !upd.ok()) return gagal(h, QStringLiteral("Database tidak dapat ditulis:\r\n") + sebab()), false;
        const auto indeks = tambahMassal(baru) ? HapusIndeksCari(c_, a_.tabel) : std::optional<QStringList>(QStringList());
        if (!indeks) return gagal(h, QStringLiteral("Database tidak dapat ditulis:\r\n") + sebab()), false;
        QHash<QString, qint64> ditambah;
        HasilImpor abaikan;  // the rows were checked already
        std::vector<QVariant> nilaiBaris(a_.kolom.size());
        std::vector<std::string_view> teksBaris(a_.kolom.size());
        std::vector<char> polos(a_.kolom.size());
        int i = t_.jumlahBaris();
        for (const BarisSiap& r : siap) {
            if (berhenti()) return dibatalkan(h), false;
            lapor(i++);
            qint64 rowid = r.rowid;
            if (rowid < 0 && !r.kunci.isEmpty()) rowid = ditambah.value(r.kunci, -1);
            db::Stmt& st = rowid < 0 ? ins : upd;
            st.reset();
            for (int k = 0; k < t_.jumlahKolom(); ++k) {
                const auto uk = static_cast<std::size_t>(k);
                teksBaris[uk] = t_.selUtf8(r.nomor - 1, k);
                polos[uk] = selPolos(jenis_[uk], teksBaris[uk]);
                if (!polos[uk]) nilaiBaris[uk] = nilai(abaikan, r.nomor - 1, k);
            }
            int kolomGagal = -1;  // the first cell the statement refused
            for (std::size_t j = 0; j < dari.size(); ++j) {
                const auto k = static_cast<std::size_t>(dari[j]);
                const int idx = static_cast<int>(j) + 1;
                const bool ok = polos[k] ? st.bindTeksTetap(idx, teksBaris[k]) : st.bind(idx, nilaiBaris[k]);
                if (!ok && kolomGagal < 0) kolomGagal = static_cast<int>(k);
            }
            if (kolomGagal < 0 && rowid >= 0 && !st.bind(static_cast<int>(dari.size()) + 1, rowid))
                return ditolak(h, r, st, -1);
            if (kolomGagal >= 0 || !st.exec()) return ditolak(h, r, st, kolomGagal);
            if (rowid < 0) {
                ++h.ditambah;
                if (!r.kunci.isEmpty()) ditambah.insert(r.kunci, c_.lastInsertRowid());
            } else {
                ++h.diubah;
            }
        }
        if (berhenti()) return dibatalkan(h), false;
        if (!indeks->isEmpty()) kabar(FaseImpor::MembuatIndeks);
        if (!BuatIndeksCari(c_, *indeks) || !BuatPemicuTambah(c_, *pemicu))
            return gagal(h, QStringLiteral("Database tidak dapat ditulis:\r\n") + sebab()), false;
        lapor(2 * t_.jumlahBaris());
        return true;
    }

    // A write the database refused: a fault of the row's values names its
    // row and column (the cell refused, or the column the database names);
    // a fault of the file or the disk is told as such, without a row.
    bool ditolak(HasilImpor& h, const BarisSiap& r, const db::Stmt& st, int kolom) {
        if (kolom < 0 && !st.gagalNilai()) {
            gagal(h, QStringLiteral("Import dibatalkan: tidak ada data yang disimpan.\r\n"
                                    "Database tidak dapat ditulis: ") + st.error());
            return false;
        }
        const QString judul = kolom >= 0 ? kolomJudul(a_, kolom) : kolomDalamPesan(st.error());
        h.salah.push_back({t_.barisLembar(r.nomor - 1), judul, QStringLiteral("ditolak database: ") + st.error()});
        gagal(h, QString());
        return false;
    }

    // The member's column whose table column the database's message names
    // ("… failed: Tabel.Kolom"); empty when it names none.
    QString kolomDalamPesan(const QString& pesan) const {
        for (std::size_t p = 0; p < a_.kolom.size(); ++p)
            for (const QString& kt : a_.kolom[p].kolomTabel) {
                const QString nama = a_.tabel + QLatin1Char('.') + kt;
                const qsizetype i = pesan.indexOf(nama, 0, Qt::CaseInsensitive);
                const qsizetype j = i + nama.size();
                if (i >= 0 && (j == pesan.size() || !(pesan[j].isLetterOrNumber() || pesan[j] == QLatin1Char('_'))))
                    return a_.kolom[p].judul;
            }
        return {};
    }

    // Whether so many rows are added that the lookup indexes are better made
    // again afterwards (one sort) than kept up row by row. Made again, each
    // index reads every row of the table, those held before too: worth it
    // only when the rows added are at least twice those held.
    bool tambahMassal(qint64 baru) {
        if (baru < kBarisTambahMassal) return false;
        const auto ada = c_.scalar(QStringLiteral("SELECT count(*) FROM ") + db::kutipNama(a_.tabel));
        return ada && baru >= 2 * ada->toLongLong();
    }

    db::Conn& c_;
    const Anggota& a_;
    const bukukerja::Tabel& t_;
    const Progres& progres_;
    const std::atomic<bool>* batal_;
    const KabarFase& fase_;
    bool menyimpan_ = false;  // the commit has begun
    std::vector<Jenis> jenis_;
    QHash<QString, std::optional<QString>> tanggal_;
    int posCocok_;
    QString kolomCocok_;
    db::Stmt cari_;
    db::Stmt cariKunci_;                 // the key's holder, when not matched on it
    QHash<QString, QString> kunciSheet_;  // keys given so far: the row they go to
};

}  // namespace

QString PesanImporDibatalkan() {
    return QStringLiteral("Import dibatalkan: tidak ada data yang disimpan.");
}

HasilImpor Impor(db::Conn& conn, const Anggota& anggota, const QString& mode, const bukukerja::Tabel& baris,
                 const Progres& progres, const std::atomic<bool>* batal, const KabarFase& fase) {
    const auto m = BacaMode(mode);
    HasilImpor h;
    if (!m) {
        h.pesan = QStringLiteral("Mode import \"%1\" tidak dikenal. Pilih NORMAL, UPDATE COLOM 1 BASED "
                                 "atau UPDATE COLOM 2 BASED.")
                      .arg(mode.trimmed());
        return h;
    }
    if (*m == Mode::Nama && !anggota.adaNama()) {
        h.pesan = QStringLiteral("Tabel %1 tidak mempunyai kolom Nama: mode UPDATE COLOM 2 BASED tidak "
                                 "dapat dipakai untuk import ini.")
                      .arg(anggota.tabel);
        return h;
    }
    return Pengimpor(conn, anggota, *m, baris, progres, batal, fase).jalankan();
}

void SiapkanImpor() {
    // A date of each form the rule reads, with a time of day.
    for (const char* t : {"1/2/2024 10:11:12 PM", "2024-01-02T10:11", "2-Jan-24", "Jan 2, 2024", "10:11"})
        (void)TanggalSel(QString::fromLatin1(t));
    (void)BacaMode(QString());
    for (const Anggota* a : {&AnggotaPelanggan(), &AnggotaWilayah(), &AnggotaGolongan(), &AnggotaTagihan()})
        (void)a->panjangLembar();
    (void)KolomIndeksDaftar(AnggotaTagihan().tabel, {});
    (void)db::kutipNama(AnggotaTagihan().tabel);
}

QString BuatTemplate(const Anggota& anggota, QString* error) {
    const QString path = masters::namaFileBaru(AppPaths::folder(QStringLiteral("xls")), anggota.tabel,
                                               Jam::sekarang().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                                               QStringLiteral(".xlsx"));
    masters::PenulisXlsx w(path);
    if (w.ok()) {
        w.header(anggota.judulKolom());
        if (w.tutup()) return path;
    }
    QFile::remove(path);
    if (error) *error = QStringLiteral("File Excel tidak dapat dibuat:\r\n") + path + QStringLiteral("\r\n") + w.error();
    return QString();
}

}  // namespace vandrel::import
