#include "masters/families/datadaftar.h"

#include "core/angka.h"

#include "masters/families/eksport.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace vandrel::masters {

namespace {

QString daftarSel(const std::vector<KolomDaftar>& kolom) {
    QStringList q;
    for (const KolomDaftar& k : kolom) q << k.sql;
    return q.join(QStringLiteral(", "));
}

QString dari(const AnggotaDaftar& a, const QString& indeks = {}) {
    return QStringLiteral(" FROM ") + db::kutipNama(a.tabel) +
           (indeks.isEmpty() ? QString() : QStringLiteral(" INDEXED BY ") + db::kutipNama(indeks)) +
           QStringLiteral(" WHERE ");
}

// The index a read of `a` with `syarat` is made to walk, if any.
QString indeksBaca(const AnggotaDaftar& a, const QString& syarat) {
    return syarat.isEmpty() ? a.indeksCari : QString();
}

QString syaratIsi(const AnggotaDaftar& a) {
    return db::kutipNama(a.kolomIsi.isEmpty() ? a.kolomKunci : a.kolomIsi) +
           QStringLiteral(" <> ''");
}

// Rows equal in the order column follow their key: one order for every
// read, so a row put in its place after a save stands where a fill puts it.
QString urutan(const AnggotaDaftar& a) {
    QStringList k;
    for (const QString& kolom : kolomUrutan(a)) k << db::kutipNama(kolom);
    return QStringLiteral(" ORDER BY ") + k.join(QStringLiteral(", "));
}

// Rows whose values of `kolom` (SQL expressions, the rowid last) come after
// dari.nilai in ascending order (NULL first, as ORDER BY puts it), or equal
// them with a rowid not in dari.dibaca, from column `i` on. The comparisons
// take the columns' own collation, as the order does.
// SQLite 3.15 has no row values: (a, b) > (x, y) is written out as
//   a >= x AND (a > x OR (b >= y AND (b > y OR <rowid not taken>)))
// ">=" first, so that the order's index gives the range. The rowids taken
// are one bound text ",r1,r2,": a slice may end among many equal rows.
// The rowids taken as one text ",r1,r2,".
QString teksDibaca(const TitikLanjut& dari) {
    QByteArray dibaca(",");
    for (const qint64 r : dari.dibaca) dibaca += QByteArray::number(r) + ',';
    return QString::fromLatin1(dibaca);
}

QString syaratDari(const QStringList& kolom, const TitikLanjut& dari, int i, QVariantList& params) {
    const QString& c = kolom.at(i);
    if (i + 1 == kolom.size()) {
        params << teksDibaca(dari);
        return QStringLiteral("instr(?, ',' || ") + c + QStringLiteral(" || ',') = 0");
    }
    const QVariant& v = dari.nilai.at(i);
    if (v.isNull())
        return QStringLiteral("(") + c + QStringLiteral(" IS NOT NULL OR ") + syaratDari(kolom, dari, i + 1, params) +
               QStringLiteral(")");
    params << v << v;
    return c + QStringLiteral(" >= ? AND (") + c + QStringLiteral(" > ? OR ") + syaratDari(kolom, dari, i + 1, params) +
           QStringLiteral(")");
}

QString lanjutDari(const AnggotaDaftar& a, const TitikLanjut& dari, QVariantList& params) {
    const QStringList kolom = kolomLanjut(a);
    if (dari.nilai.size() + 1 != kolom.size()) return {};
    return QStringLiteral(" AND (") + syaratDari(kolom, dari, 0, params) + QStringLiteral(")");
}

QString selLanjut(const AnggotaDaftar& a) {
    return QStringLiteral(", ") + kolomLanjut(a).join(QStringLiteral(", "));
}

// Whether `syarat` leaves the planner no index but the list's: every
// column it names is written as kolomLewatDaftar() writes it, or is the
// list's first order column itself (the column its index starts with: a
// condition on it bounds the walk, see rentangIndeks).
bool lewatIndeksDaftar(const AnggotaDaftar& a, const QString& syarat) {
    const QString awal = db::kutipNama(a.urutan);
    for (qsizetype buka = syarat.indexOf(QLatin1Char('"')); buka >= 0;) {
        const qsizetype tutup = syarat.indexOf(QLatin1Char('"'), buka + 1);
        if (tutup < 0) return false;
        const bool plus = buka > 0 && syarat.at(buka - 1) == QLatin1Char('+');
        if (!plus && QStringView(syarat).mid(buka, tutup - buka + 1) != awal) return false;
        buka = syarat.indexOf(QLatin1Char('"'), tutup + 1);
    }
    return true;
}

// The terms of `syarat` that bound the list's first order column itself
// (" AND "Faktur" >= ?" and the like), repeated for the statement's WHERE
// beside the list's own condition so that the planner walks only that part
// of the list's index; their values, taken from `nilaiSyarat`, go to
// `params`. A slice that goes on from a row needs no lower bound: that row
// came from inside the range, and its own condition starts the walk there.
QString rentangIndeks(const AnggotaDaftar& a, const QString& syarat, const QVariantList& nilaiSyarat,
                      bool lanjut, QVariantList& params) {
    static const QString pola = QStringLiteral(R"( AND %1 (<=|<|>=|>) \?)");
    const QRegularExpression re(pola.arg(QRegularExpression::escape(db::kutipNama(a.urutan))));
    QString batas;
    for (auto it = re.globalMatch(syarat); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (lanjut && m.captured(1).startsWith(QLatin1Char('>'))) continue;
        const qsizetype i = QStringView(syarat).left(m.capturedStart()).count(QLatin1Char('?'));
        if (i >= nilaiSyarat.size()) continue;
        batas += m.captured(0);
        params << nilaiSyarat.at(i);
    }
    return batas;
}

// The order of a read in slices: that of kolomLanjut(), or, for a read
// that walks no narrow index and whose condition leaves it no other index
// (none, or one written with kolomLewatDaftar()), that of the list's index
// (KolomIndeksDaftar, when one starts with kolomUrutan()), whose entries
// end with the rowid: the index alone gives it, without a sort, and rows
// equal in kolomUrutan() come in the order of its further columns. A
// condition on other columns than the index's is then read from the rows.
QString urutanLanjut(const AnggotaDaftar& a, const QString& syarat) {
    QStringList kolom;
    if (lewatIndeksDaftar(a, syarat) && a.indeksCari.isEmpty())
        for (const QString& k : KolomIndeksDaftar(a.tabel, kolomUrutan(a))) kolom << db::kutipNama(k);
    if (kolom.isEmpty()) return QStringLiteral(" ORDER BY ") + kolomLanjut(a).join(QStringLiteral(", "));
    return QStringLiteral(" ORDER BY ") + kolom.join(QStringLiteral(", ")) + QStringLiteral(", ") +
           db::kutipNama(a.tabel) + QStringLiteral(".rowid");
}

int posisiSel(const AnggotaDaftar& a, const QString& kolom) {
    const std::vector<KolomDaftar> s = selDaftar(a);
    const QString q = db::kutipNama(kolom);
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].sql == q) return static_cast<int>(i);
    return -1;
}

// UTF-16 length of UTF-8 text (the spreadsheet's column widths count it).
int panjangUtf16(const char* p, int len) {
    int n = 0;
    for (int i = 0; i < len; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace

QString kolomLewatDaftar(const QString& kolom) { return QStringLiteral("+") + db::kutipNama(kolom); }

KolomDaftar kolomNomor(int lebarTwip) {
    KolomDaftar k;
    k.judul = QStringLiteral("No");
    k.lebarTwip = lebarTwip;
    k.dicari = false;
    k.dieksport = false;
    return k;
}

KolomDaftar kolomTabel(const QString& kolom, int lebarTwip) {
    KolomDaftar k;
    k.judul = kolom;
    k.lebarTwip = lebarTwip;
    k.sql = db::kutipNama(kolom);
    return k;
}

std::vector<KolomDaftar> selDaftar(const AnggotaDaftar& a) {
    std::vector<KolomDaftar> s;
    for (const KolomDaftar& k : a.kolom)
        if (k.tampil && !k.sql.isEmpty()) s.push_back(k);
    return s;
}

QStringList judulDaftar(const AnggotaDaftar& a) {
    QStringList j;
    for (const KolomDaftar& k : a.kolom)
        if (k.tampil) j << k.judul;
    return j;
}

bool adaKolomNomor(const AnggotaDaftar& a) {
    for (const KolomDaftar& k : a.kolom)
        if (k.tampil) return k.sql.isEmpty();
    return false;
}

std::vector<BacaSel> bentukBaca(const AnggotaDaftar& a) {
    std::vector<BacaSel> b;
    for (const KolomDaftar& k : selDaftar(a)) b.push_back(k.baca);
    return b;
}

int selKunci(const AnggotaDaftar& a) { return posisiSel(a, a.kolomKunci); }
int selUrut(const AnggotaDaftar& a) { return posisiSel(a, a.urutan); }

std::vector<int> selUrutan(const AnggotaDaftar& a) {
    std::vector<int> sel;
    for (const QString& k : kolomUrutan(a)) sel.push_back(posisiSel(a, k));
    return sel;
}

QString sqlIsi(const AnggotaDaftar& a, const QString& syarat) {
    return QStringLiteral("SELECT ") + daftarSel(selDaftar(a)) + dari(a) + syaratIsi(a) + syarat +
           urutan(a);
}

namespace {

// The searched columns joined into one text, a missing value as empty text.
// printf() builds it in one piece ("%s" of no value is empty); a chain of
// "||" would copy the growing text once per column, for every row.
QString teksDicari(const AnggotaDaftar& a) {
    QStringList kolom;
    for (const KolomDaftar& k : a.kolom)
        if (k.dicari && !k.sql.isEmpty()) kolom << k.sql;
    // SQLite takes at most 127 arguments to a function.
    if (kolom.isEmpty() || kolom.size() > 100) {
        QStringList gabung;
        for (const QString& k : kolom)
            gabung << QStringLiteral("ifnull(") + k + QStringLiteral(", '')");
        return QStringLiteral("(") +
               (gabung.isEmpty() ? QStringLiteral("''") : gabung.join(QStringLiteral(" || "))) +
               QStringLiteral(")");
    }
    return QStringLiteral("printf('") + QStringLiteral("%s").repeated(kolom.size()) +
           QStringLiteral("', ") + kolom.join(QStringLiteral(", ")) + QStringLiteral(")");
}

}  // namespace

QString sqlPencarian(const AnggotaDaftar& a, const QString& syarat) {
    return QStringLiteral("SELECT ") + daftarSel(selDaftar(a)) + dari(a) + teksDicari(a) +
           QStringLiteral(" LIKE '%' || ? || '%'") + syarat + urutan(a);
}

QStringList kolomUrutan(const AnggotaDaftar& a) {
    QStringList k{a.urutan};
    if (a.urutan.compare(a.kolomKunci, Qt::CaseInsensitive) != 0) k << a.kolomKunci;
    return k;
}

QStringList kolomLanjut(const AnggotaDaftar& a) {
    QStringList sql;
    for (const QString& k : kolomUrutan(a)) sql << db::kutipNama(k);
    sql << db::kutipNama(a.tabel) + QStringLiteral(".rowid");
    return sql;
}

bool isiBertenggat(const AnggotaDaftar& a, const QString& syarat) {
    return !syarat.isEmpty() && lewatIndeksDaftar(a, syarat);
}

QString sqlIsiBertahap(const AnggotaDaftar& a, const QString& syarat, const TitikLanjut& mulai,
                       QVariantList& params) {
    if (!isiBertenggat(a, syarat))
        return QStringLiteral("SELECT ") + daftarSel(selDaftar(a)) + selLanjut(a) + dari(a) + syaratIsi(a) +
               syarat + lanjutDari(a, mulai, params) + urutanLanjut(a, syarat);
    // The condition as a column too (a missing value fails it), its values
    // bound for the column, for the bounds of the walk and for the
    // condition.
    const QString cocok = QStringLiteral("coalesce((1") + syarat + QStringLiteral("), 0)");
    const QVariantList nilaiSyarat = params;
    const QString batas = rentangIndeks(a, syarat, nilaiSyarat, !mulai.nilai.isEmpty(), params);
    params += nilaiSyarat;
    return QStringLiteral("SELECT ") + daftarSel(selDaftar(a)) + QStringLiteral(", ") + cocok + selLanjut(a) +
           dari(a) + syaratIsi(a) + batas + QStringLiteral(" AND ((1") + syarat + QStringLiteral(") OR tenggat())") +
           lanjutDari(a, mulai, params) + urutanLanjut(a, syarat);
}

bool siapkanSalinanCari(db::Conn& c, const AnggotaDaftar& a) {
    return !a.salinanCari || c.daftarSalinanCari(a.nama, a.tabel, teksDicari(a), 0, kolomUrutan(a));
}

std::shared_ptr<const AnggotaDaftar> anggotaPencarian(db::Conn& c, const AnggotaDaftar& a, const QString& syarat) {
    auto b = std::make_shared<AnggotaDaftar>(a);
    b->indeksCari.clear();
    if (!a.salinanCari) return b;
    if (!siapkanSalinanCari(c, a)) {
        qWarning().noquote() << QStringLiteral("Salinan pencarian %1 tidak bisa dibuat (%2): dicari langsung di tabel")
                                    .arg(a.nama, c.error());
        b->salinanCari = false;
    } else if (syarat.isEmpty()) {
        // Without the copy every row's text is read: the list's covering
        // index serves that better.
        b->indeksCari = IndeksTepat(c, a.tabel, kolomUrutan(a));
    }
    return b;
}

namespace {

// Whether a row holds the searched text (the first value, "?1").
QString cocokCari(const AnggotaDaftar& a) {
    return a.salinanCari ? QStringLiteral("cari_salinan(") + db::kutipTeks(a.nama) + QStringLiteral(", rowid, ?1)")
                         : teksDicari(a) + QStringLiteral(" LIKE '%' || ?1 || '%'");
}

}  // namespace

QString sqlPencarianBertahap(const AnggotaDaftar& a, const QString& syarat, const TitikLanjut& mulai,
                             QVariantList& params) {
    // The searched text is the first value ("?1", named twice); a row is
    // given when it is found or when the scan's time has run out on it.
    const QString cocok = cocokCari(a);
    return QStringLiteral("SELECT ") + daftarSel(selDaftar(a)) + QStringLiteral(", ") + cocok + selLanjut(a) +
           dari(a, indeksBaca(a, syarat)) + QStringLiteral("(") + cocok + QStringLiteral(" OR tenggat())") + syarat +
           lanjutDari(a, mulai, params) + urutanLanjut(a, syarat);
}

QString sqlPencarianUrut(const AnggotaDaftar& a, const TitikLanjut& mulai, QVariantList& params) {
    const QString tabel = db::kutipNama(a.tabel);
    const QStringList urut = kolomUrutan(a);
    // After the searched text (?1) and the member's values: the rowids
    // taken, then the order values where the last slice ended (NULL, the
    // least, from the first row).
    const qsizetype awal = params.size() + 1;
    params << teksDibaca(mulai);
    QStringList arg{db::kutipTeks(a.nama), QStringLiteral("?1"), QStringLiteral("?%1").arg(awal)};
    QStringList kunci;
    for (qsizetype i = 0; i < urut.size(); ++i) {
        params << (i < mulai.nilai.size() ? mulai.nilai.at(i) : QVariant());
        arg << QStringLiteral("?%1").arg(awal + 1 + i);
        // The entry that decided nothing stands where the last slice ended.
        kunci << QStringLiteral("CASE salinan_f WHEN 'S' THEN %1 ELSE %2 END").arg(arg.last(), db::kutipNama(urut.at(i)));
    }
    kunci << tabel + QStringLiteral(".rowid");
    // The function's entries (see cari_salinan_urut) one by one: a mark
    // and a rowid of 20 characters each.
    return QStringLiteral("WITH RECURSIVE salinan_temu(salinan_i, salinan_r, salinan_f, salinan_t) AS ("
                          "SELECT -1, NULL, NULL, cari_salinan_urut(%1) UNION ALL "
                          "SELECT salinan_i + 1, CAST(substr(salinan_t, salinan_i * 21 + 23, 20) AS INTEGER), "
                          "substr(salinan_t, salinan_i * 21 + 22, 1), salinan_t FROM salinan_temu "
                          "WHERE (salinan_i + 2) * 21 <= length(salinan_t)) SELECT ")
               .arg(arg.join(QStringLiteral(", "))) +
           daftarSel(selDaftar(a)) + QStringLiteral(", CASE salinan_f WHEN '1' THEN 1 END, ") +
           kunci.join(QStringLiteral(", ")) + QStringLiteral(" FROM salinan_temu LEFT JOIN ") + tabel +
           QStringLiteral(" ON ") + tabel +
           QStringLiteral(".rowid = salinan_r WHERE salinan_i >= 0 AND (salinan_f = 'S' OR ") + tabel +
           QStringLiteral(".rowid IS NOT NULL) ORDER BY salinan_i");
}

QString sqlPencarianBertahap(db::Conn& c, const AnggotaDaftar& a, const QString& syarat, const TitikLanjut& mulai,
                             QVariantList& params) {
    if (a.salinanCari && syarat.isEmpty() && !params.isEmpty() &&
        c.salinanCariUrut(a.nama, params.first().toString()))
        return sqlPencarianUrut(a, mulai, params);
    return sqlPencarianBertahap(a, syarat, mulai, params);
}

QString sqlEksport(const AnggotaDaftar& a, const QString& syarat) {
    std::vector<KolomDaftar> kolom;
    for (const KolomDaftar& k : a.kolom)
        if (k.dieksport && !k.sql.isEmpty()) kolom.push_back(k);
    return QStringLiteral("SELECT ") + daftarSel(kolom) + dari(a) + syaratIsi(a) + syarat +
           urutan(a);
}

QString sqlBarisIsi(const AnggotaDaftar& a, const QString& syarat) {
    return QStringLiteral("SELECT ") + daftarSel(selDaftar(a)) + dari(a) + syaratIsi(a) + syarat +
           QStringLiteral(" AND ") + db::kutipNama(a.tabel) + QStringLiteral(".rowid = ?");
}

QString sqlBarisCari(const AnggotaDaftar& a, const QString& syarat) {
    const QString cocok = cocokCari(a);
    return QStringLiteral("SELECT ") + daftarSel(selDaftar(a)) + dari(a) + QStringLiteral("(") + cocok +
           QStringLiteral(")") + syarat + QStringLiteral(" AND ") +
           db::kutipNama(a.tabel) + QStringLiteral(".rowid = ?");
}

bool bacaDaftar(db::Conn& c, const QString& sql, const QVariantList& params, BlokBaris& out,
                QString* alasan, const std::vector<BacaSel>& bentuk) {
    db::Stmt st = c.prepare(sql);
    const bool ok = st.ok() && st.bindSemua(params) && out.bacaStmt(st, bentuk);
    if (!ok && alasan) *alasan = st.ok() ? st.error() : c.error();
    return ok;
}

qint64 jumlahEksport(db::Conn& c, const AnggotaDaftar& a, const QString& syarat,
                     const QVariantList& params) {
    const auto n = c.scalar(QStringLiteral("SELECT COUNT(*)") + dari(a) + syaratIsi(a) + syarat,
                            params);
    return n ? n->toLongLong() : -1;
}

HasilEksport eksportDaftar(db::Conn& c, const AnggotaDaftar& a, const QString& syarat,
                           const QVariantList& params, const QString& path,
                           const std::function<bool(qint64 baris)>& lanjut) {
    QStringList judul;
    std::vector<JenisSel> jenis;
    for (const KolomDaftar& k : a.kolom) {
        if (!k.dieksport || k.sql.isEmpty()) continue;
        judul << k.judul;
        jenis.push_back(k.eksport == JenisEksport::Angka     ? JenisSel::Angka
                        : k.eksport == JenisEksport::Tanggal ? JenisSel::Tanggal
                                                             : JenisSel::Teks);
    }
    db::Stmt st = c.prepare(sqlEksport(a, syarat));
    if (!st.ok() || !st.bindSemua(params))
        return {StatusEksport::GagalBaca, st.ok() ? st.error() : c.error()};
    PenulisXlsx w(path);
    if (!w.ok()) return {StatusEksport::GagalBuat, w.error()};
    w.header(judul, jenis, std::max<int>(26, judul.size()));
    const int n = static_cast<int>(judul.size());
    qint64 ditulis = 0;
    while (st.next()) {
        for (int col = 0; col < n; ++col) {
            int len = 0;
            const char* p = st.teksMentah(col, &len);
            // SQLite's text is terminated, as the writer needs it.
            if (p && len > 0) w.sel(col, QByteArray::fromRawData(p, len), panjangUtf16(p, len));
        }
        w.barisBerikut();
        if (lanjut && ++ditulis % 1000 == 0 && !lanjut(ditulis)) {
            w.batal();
            return {StatusEksport::Batal, {}};
        }
    }
    if (st.failed()) {
        w.batal();
        return {StatusEksport::GagalBaca, st.error()};
    }
    if (!w.tutup()) return {StatusEksport::GagalTulis, w.error()};
    return {StatusEksport::Tertulis, {}, w.selTerpotong()};
}

HasilSimpanBaris simpanBarisDaftar(db::Conn& c, const PermintaanSimpan& p) {
    HasilSimpanBaris h;
    auto isian = [&](const QString& kolom) -> const IsianKolom* {
        for (const IsianKolom& i : p.isian)
            if (i.kolom == kolom) return &i;
        return nullptr;
    };
    for (const QString& w : p.wajib) {
        const IsianKolom* i = isian(w);
        if (i && i->teks.isEmpty()) return {StatusSimpanBaris::Kosong, w, 0, {}, 0};
    }
    QStringList kolom;
    QVariantList nilai;
    for (const IsianKolom& i : p.isian) {
        if (!i.tulis) continue;
        // A typo in an amount would be read as its leading number and billed.
        if (i.angka && !i.teks.trimmed().isEmpty() && !adalahAngka(i.teks))
            return {StatusSimpanBaris::BukanAngka, i.kolom, 0, {}, 0};
        if (i.panjangMaks > 0 && i.teks.size() > i.panjangMaks)
            return {StatusSimpanBaris::TerlaluPanjang, i.kolom, i.panjangMaks, {}, 0};
        kolom << db::kutipNama(i.kolom);
        nilai << (i.kosongNull && i.teks.isEmpty() ? QVariant() : QVariant(i.teks));
    }
    const IsianKolom* kodeIsian = isian(p.kolomKunci);
    const QString kode = kodeIsian ? kodeIsian->teks : QString();
    const QString tabel = db::kutipNama(p.tabel);
    const QString kunci = db::kutipNama(p.kolomKunci);
    auto gagal = [&] { return HasilSimpanBaris{StatusSimpanBaris::Gagal, {}, 0, c.error(), 0}; };

    db::Transaksi t(c);
    if (!t.ok()) return gagal();
    QVariant rowid;
    if (p.ubah) {
        const auto r = c.scalar(QStringLiteral("SELECT rowid FROM ") + tabel +
                                    QStringLiteral(" WHERE ") + kunci + QStringLiteral(" = ?"),
                                {p.kunciAsal});
        if (!r) return gagal();
        if (r->isNull()) return {StatusSimpanBaris::BarisHilang, {}, 0, {}, 0};
        rowid = *r;
    }
    const auto dipakai = c.scalar(
        QStringLiteral("SELECT COUNT(*) FROM ") + tabel + QStringLiteral(" WHERE ") + kunci +
            QStringLiteral(" = ?") + (p.ubah ? QStringLiteral(" AND rowid <> ?") : QString()),
        p.ubah ? QVariantList{kode, rowid} : QVariantList{kode});
    if (!dipakai) return gagal();
    if (dipakai->toLongLong() > 0) return {StatusSimpanBaris::KodeDipakai, p.kolomKunci, 0, {}, 0};

    bool ok = false;
    if (p.ubah) {
        QStringList set;
        for (const QString& k : kolom) set << k + QStringLiteral(" = ?");
        nilai << rowid;
        ok = c.exec(QStringLiteral("UPDATE ") + tabel + QStringLiteral(" SET ") +
                        set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                    nilai) &&
             c.changes() == 1;
    } else {
        ok = c.exec(QStringLiteral("INSERT INTO ") + tabel + QStringLiteral(" (") +
                        kolom.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        QStringList(kolom.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QStringLiteral(")"),
                    nilai);
    }
    if (!ok) return gagal();
    const qint64 id = p.ubah ? rowid.toLongLong() : c.lastInsertRowid();
    if (!t.commit()) return gagal();
    h.status = StatusSimpanBaris::Tersimpan;
    h.rowid = id;
    return h;
}

HasilBacaBaris bacaBarisDaftar(db::Conn& c, const QString& tabel, const QString& kolomKunci,
                               const QString& kunci) {
    HasilBacaBaris h;
    h.baris = c.query(QStringLiteral("SELECT * FROM ") + db::kutipNama(tabel) + QStringLiteral(" WHERE ") +
                          db::kutipNama(kolomKunci) + QStringLiteral(" = ? ORDER BY rowid LIMIT 1"),
                      {kunci}, &h.ok);
    if (!h.ok) h.alasan = c.error();
    return h;
}

HasilHapus hapusBarisDaftar(db::Conn& c, const QString& tabel, const QString& kolomKunci,
                            const QString& kunci) {
    db::Transaksi t(c);
    if (!t.ok()) return {StatusHapus::Gagal, c.error()};
    const QString sql = QStringLiteral("DELETE FROM ") + db::kutipNama(tabel) +
                        QStringLiteral(" WHERE rowid = (SELECT rowid FROM ") +
                        db::kutipNama(tabel) + QStringLiteral(" WHERE ") +
                        db::kutipNama(kolomKunci) + QStringLiteral(" = ? ORDER BY rowid LIMIT 1)");
    if (!c.exec(sql, {kunci})) return {StatusHapus::Gagal, c.error()};
    const int n = c.changes();
    if (!t.commit()) return {StatusHapus::Gagal, c.error()};
    return {n == 1 ? StatusHapus::Terhapus : StatusHapus::TidakAda, {}};
}

bool filterAktif(const QString& teks) { return teks.trimmed().toLower() != QLatin1String("semua"); }

QStringList entriFilter(std::optional<QStringList> nilai) {
    QStringList hasil = nilai ? std::move(*nilai) : QStringList();
    // Put first within the array the values came in: a prepend would take
    // a new array twice the size, a year's customers' megabyte of fresh
    // memory to fault in.
    hasil.append(QString::fromLatin1(kSemua));
    std::rotate(hasil.begin(), hasil.end() - 1, hasil.end());
    return hasil;
}

BacaSekali::BacaSekali(db::Conn& c) : c_(c), buka_(!c.dalamTransaksi() && c.exec(QStringLiteral("BEGIN"))) {}

BacaSekali::~BacaSekali() {
    if (buka_ && !c_.exec(QStringLiteral("COMMIT")) && !c_.exec(QStringLiteral("ROLLBACK")))
        qWarning("Transaksi baca tidak dapat diakhiri: %s", qUtf8Printable(c_.error()));
}

}  // namespace vandrel::masters
