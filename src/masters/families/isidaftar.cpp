#include "masters/families/isidaftar.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace vandrel::masters {

IsiDaftar::IsiDaftar(const AnggotaDaftar& a, ModelBaris& model, std::function<std::shared_ptr<db::Conn>()> sambungan)
    : a_(a), model_(model), irisan_(model), sambungan_(std::move(sambungan)), timerMulai_(std::make_unique<QTimer>()) {
    timerMulai_->setSingleShot(true);
    QObject::connect(timerMulai_.get(), &QTimer::timeout, timerMulai_.get(), [this] { cobaMulaiLagi(); });
    // At the end of a fill or search, with every row read: what other
    // connections wrote meanwhile is taken in before the rows are drawn.
    QObject::connect(&irisan_, &IrisanIsi::isiAkanSelesai, &irisan_, [this] { ambilTulisanLain(); });
    QObject::connect(&irisan_, &IrisanIsi::menungguKunci, &irisan_, [this](bool ya) {
        menungguIrisan_ = ya;
        beritahuMenunggu();
    });
}

IsiDaftar::~IsiDaftar() = default;

void IsiDaftar::hentikan() {
    timerMulai_->stop();
    irisan_.hentikan();
    menungguMulai_ = menungguIrisan_ = menungguAmbil_ = false;
    kunci_.lupakan();
    beritahuMenunggu();
}

IsiDaftar::Mulai IsiDaftar::mulai(Jenis jenis, const QVariantList& params, const QString& syarat, QString* alasan,
                                  bool ulang) {
    hentikan();
    jenis_ = jenis;
    params_ = params;
    syarat_ = syarat;
    perluIsiUlang_ = false;
    isiUlang_ = ulang ? isiUlang_ + 1 : 0;
    return coba(alasan, true);
}

Lanjutan IsiDaftar::buatLanjutan() {
    // Each slice reads with a statement of its own, from the last row read
    // on: no read lock is kept while the screen paints.
    const std::shared_ptr<const AnggotaDaftar> cari = cari_;
    Lanjutan lanjut;
    lanjut.kunci = static_cast<int>(kolomLanjut(cari ? *cari : a_).size()) - 1;
    lanjut.cocok = cari || isiBertenggat(a_, syarat_) ? static_cast<int>(selDaftar(a_).size()) : -1;
    if (!cari) lanjut.selKunci = selUrutan(a_);
    lanjut.buat = [this, params = params_, syarat = syarat_, cari, c = sambungan_()](const TitikLanjut& mulai) {
        QVariantList p = params;
        QString s = syarat;
        if (!cari && kait.syaratIrisan) kait.syaratIrisan(s, p);
        db::Stmt st = c->prepare(cari ? sqlPencarianBertahap(*c, *cari, s, mulai, p)
                                      : sqlIsiBertahap(a_, s, mulai, p));
        if (st.ok()) (void)st.bindSemua(p);  // a failed bind fails the statement (failed())
        return st;
    };
    return lanjut;
}

IsiDaftar::Mulai IsiDaftar::coba(QString* alasan, bool singkat) {
    // A read in this turn met another copy's lock already (the member's,
    // for its condition): none is tried again now.
    const db::TungguSingkat* luar = db::TungguSingkat::aktif();
    const bool sudahTerkunci = singkat && luar && luar->terkunci();
    std::optional<db::TungguSingkat> t;
    if (singkat) t.emplace();
    const auto terkunci = [&] { return sudahTerkunci || (t && t->terkunci()); };
    QString sebab;
    const bool jalan = !sudahTerkunci && bacaAwal(terkunci, sebab);
    menungguMulai_ = !jalan && terkunci() && kunci_.lagi();
    if (menungguMulai_) timerMulai_->start(kunci_.jedaMs());
    else kunci_.lupakan();
    beritahuMenunggu();
    if (jalan) return Mulai::Jalan;
    if (menungguMulai_) return Mulai::Menunggu;
    if (alasan) *alasan = sebab.isEmpty() ? sambungan_()->error() : sebab;
    return Mulai::Gagal;
}

bool IsiDaftar::bacaAwal(const std::function<bool()>& terkunci, QString& sebab) {
    const std::shared_ptr<db::Conn> c = sambungan_();
    // A read that met the lock tells nothing (a mark or entry not read):
    // the reads after it are not made, the start is tried again.
    const auto gagal = [&](const db::Stmt* st) {
        sebab = st && st->ok() && st->failed() ? st->error() : c->error();
        return false;
    };
    // Taken before the read: a write made while the rows arrive moves it,
    // and the log names its rows after that entry.
    tanda_ = c->tanda();
    catatan_ = db::catatan::terakhirDicatat(*c, a_.tabel, true);
    if (terkunci()) return gagal(nullptr);
    // A search reads with a member of its own (its copy of searched text
    // made ready, the index it walks).
    cari_ = jenis_ == Jenis::Cari ? anggotaPencarian(*c, a_, syarat_) : nullptr;
    Lanjutan lanjut = buatLanjutan();
    db::Stmt st = lanjut.buat({});
    if (!st.ok() || st.failed() || terkunci()) return gagal(&st);
    // At most as many rows as the table's largest rowid.
    const auto maks = c->scalar(QStringLiteral("SELECT max(rowid) FROM ") + db::kutipNama(a_.tabel));
    if (terkunci()) return gagal(nullptr);
    const qint64 perkiraan = maks && maks->isValid() ? maks->toLongLong() : 0;
    irisanPertama_ = true;
    putaran_ = 0;
    const bool jalan = irisan_.mulai(std::move(st), bentukBaca(a_), &sebab, perkiraan, std::move(lanjut));
    irisanPertama_ = false;
    return jalan;
}

void IsiDaftar::beritahuMenunggu() {
    if (menunggu() == ditunjukkan_) return;
    ditunjukkan_ = menunggu();
    if (kait.menunggu) kait.menunggu(ditunjukkan_);
}

void IsiDaftar::cobaMulaiLagi() {
    QString alasan;
    if (coba(&alasan, !tuntas_) == Mulai::Gagal && kait.gagal) kait.gagal(alasan);
}

bool IsiDaftar::tuntaskan() {
    tuntas_ = true;
    if (menungguMulai_) {
        timerMulai_->stop();
        cobaMulaiLagi();
    }
    const bool ok = !menungguMulai_ && irisan_.tuntaskan();
    tuntas_ = false;
    return ok;
}

void IsiDaftar::ambilTulisanLain() {
    const std::shared_ptr<db::Conn> sambungan = sambungan_();
    db::Conn& c = *sambungan;
    // Read in one statement (the first slice held every row), or nothing
    // moved since the fill began: the rows read are the file's. A table
    // whose rows the log does not name (the small lists') keeps the rows
    // as they came, each once.
    if (!catatan_) return;
    std::optional<db::TungguSingkat> singkat;
    if (!tuntas_) singkat.emplace();
    // Waiting only while a round meets the lock (set again below); the hook
    // is told on the way out, whichever way that is.
    menungguAmbil_ = false;
    const std::unique_ptr<IsiDaftar, void (*)(IsiDaftar*)> beritahu(this, [](IsiDaftar* i) { i->beritahuMenunggu(); });
    // Rows the walk passed by are read in the first round in any case.
    const bool luar = jenis_ == Jenis::Isi && kait.barisLuar && !kait.barisLuar(syarat_, params_).empty();
    if (irisanPertama_ && !luar) return;
    // What is drawn is the file as it stands then: after each round the log
    // is asked again; writes still coming after a few rounds are taken in
    // at the next turns of the event loop, the fill's end waiting, up to
    // kPutaranMaks rounds: the list then shows the last state read.
    for (int i = 0; i < kPutaranAmbil; ++i) {
        if (c.tidakBerubahSejak(tanda_) && (putaran_ > 0 || !luar)) return;
        if (putaran_ >= kPutaranMaks) return;
        switch (ambilSekali(c)) {
        case Hasil::Ok:
            ++putaran_;
            kunci_.lupakan();
            break;
        case Hasil::IsiUlang:
            // Refills in a row are bounded: past them the list shows what
            // the last one read.
            perluIsiUlang_ = isiUlang_ < kIsiUlangMaks;
            return;
        case Hasil::Terkunci:
            // Tried again at a later turn, the rows as they are; past the
            // limit the fill ends as a read that failed.
            menungguAmbil_ = kunci_.lagi();
            if (menungguAmbil_) {
                irisan_.tundaSelesai(kunci_.jedaMs());
                return;
            }
            kunci_.lupakan();
            irisan_.gagalkanSelesai(alasanKunci_);
            return;
        }
    }
    if (!c.tidakBerubahSejak(tanda_) && putaran_ < kPutaranMaks) irisan_.tundaSelesai();
}

IsiDaftar::Hasil IsiDaftar::ambilSekali(db::Conn& c) {
    const int urut = selUrut(a_), kunci = selKunci(a_);
    // Only rows whose every cell comes from the row itself can be read
    // again one by one.
    bool dariBarisnya = urut >= 0 && kunci >= 0 && (jenis_ == Jenis::Isi || cari_);
    for (const KolomDaftar& k : selDaftar(a_))
        if (k.sql.contains(QLatin1String("select"), Qt::CaseInsensitive)) dariBarisnya = false;
    if (!dariBarisnya) return Hasil::IsiUlang;
    const qint64 batas = std::max<qint64>(kBarisAmbilMaks, model_.blok().jumlah() / kPecahanAmbil);
    BlokBaris baru(model_.blok().jumlahSel());
    std::vector<qint64> baris, rowidBaru;
    db::Tanda kini;
    std::optional<db::catatan::Entri> akhir;
    {
        std::optional<db::TungguSingkat> singkat;
        if (!tuntas_) singkat.emplace();
        const auto terkunci = [&] { return singkat && singkat->terkunci(); };
        // The log and the rows it names as one state of the file.
        BacaSekali baca(c);
        // Taken inside the read: what is written after it is the next
        // round's.
        kini = c.tanda();
        bool banyak = false;
        akhir = db::catatan::barisSejak(
            c, a_.tabel, *catatan_,
            [&](qint64 b) {
                // A row may come more than once: the duplicates go below.
                if (std::ssize(baris) < 4 * batas)
                    baris.push_back(b);
                else
                    banyak = true;
            },
            true);
        if (terkunci()) return kunciDitemui(c);
        if (jenis_ == Jenis::Isi && kait.barisLuar) {
            const std::vector<qint64> luar = kait.barisLuar(syarat_, params_);
            baris.insert(baris.end(), luar.begin(), luar.end());
        }
        std::sort(baris.begin(), baris.end());
        baris.erase(std::unique(baris.begin(), baris.end()), baris.end());
        if (!akhir || banyak || std::ssize(baris) > batas) return Hasil::IsiUlang;
        if (!bacaBarisTertulis(c, baris, baru, rowidBaru)) return terkunci() ? kunciDitemui(c) : Hasil::IsiUlang;
        if (terkunci()) return kunciDitemui(c);
    }
    if (kait.setelahBaca) kait.setelahBaca();
    if (!baris.empty()) {
        if (kait.sebelumGanti) kait.sebelumGanti();
        const bool diganti = model_.gantiRowid(baris, baru, rowidBaru, urut, urut == kunci ? -1 : kunci);
        if (kait.setelahGanti) kait.setelahGanti();
        if (!diganti) return Hasil::IsiUlang;
    }
    tanda_ = kini;
    catatan_ = akhir;
    return Hasil::Ok;
}

IsiDaftar::Hasil IsiDaftar::kunciDitemui(const db::Conn& c) {
    alasanKunci_ = c.error();
    return Hasil::Terkunci;
}

bool IsiDaftar::bacaBarisTertulis(db::Conn& c, const std::vector<qint64>& baris, BlokBaris& baru,
                                  std::vector<qint64>& rowidBaru) {
    if (baris.empty()) return true;
    // Each row as the list's condition takes it now (none when it no
    // longer matches or is gone).
    QString syarat = syarat_;
    QVariantList params = params_;
    QString sql;
    if (jenis_ == Jenis::Isi) {
        if (kait.syaratBaris) kait.syaratBaris(syarat, params);
        sql = sqlBarisIsi(a_, syarat);
    } else {
        sql = sqlBarisCari(*cari_, syarat);
    }
    params << QVariant();
    db::Stmt st = c.prepare(sql);
    const std::vector<BacaSel> bentuk = bentukBaca(a_);
    for (const qint64 r : baris) {
        params.last() = r;
        const int sebelum = baru.jumlah();
        if (!st.ok() || !st.bindSemua(params) || !baru.bacaStmt(st, bentuk) || !st.reset()) {
            qWarning().noquote() << QStringLiteral("Baris yang ditulis selama pengisian %1 tidak terbaca (%2)")
                                        .arg(a_.nama, st.ok() ? st.error() : c.error());
            return false;
        }
        rowidBaru.insert(rowidBaru.end(), static_cast<std::size_t>(baru.jumlah() - sebelum), r);
    }
    return true;
}

}  // namespace vandrel::masters
