#include "masters/families/irisanisi.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

namespace vandrel::masters {

struct IrisanIsi::Isi {
    db::Stmt st;
    std::vector<BacaSel> bentuk;
    int irisan = 0;       // slices read
    bool siap = false;    // the statement stands on a row not yet read
    qint64 perkiraan = 0; // at most this many rows (0: unknown)
    QElapsedTimer jamPertama;  // the first slice's clock, from before its first row
    KursorIsi kursor;     // where the next statement begins, the rows taken
    // The last row is read (the statement's end and whether it failed are
    // kept); whether the end waits (tundaSelesai) and how long.
    bool habis = false, gagal = false, tunda = false;
    int tundaMs = 0;
    QString alasan;
    // Since when the slices meet another copy's lock.
    db::JamCoba kunci;
    // Page caches emptied before the fill's first read (db::cacheDikosongkan).
    std::uint64_t cacheKosong = 0;

    // Ends the statement and makes the next one from where the fill stands.
    void lanjutkan() {
        st = db::Stmt();
        st = kursor.lanjutkan();
        siap = false;
    }
};

IrisanIsi::IrisanIsi(ModelBaris& model, QObject* parent) : QObject(parent), model_(model) {
    irisan_ = new QTimer(this);
    // Started again after each slice, so that what waited during the slice
    // (input, painting, other timers) runs before the next one: a repeating
    // timer could run two slices back to back.
    irisan_->setInterval(0);
    irisan_->setSingleShot(true);
    connect(irisan_, &QTimer::timeout, this, [this] { langkah(); });
}

IrisanIsi::~IrisanIsi() { hentikan(); }

bool IrisanIsi::mulai(db::Stmt st, std::vector<BacaSel> bentuk, QString* alasan, qint64 perkiraanBaris,
                      Lanjutan lanjut) {
    hentikan();
    const std::uint64_t cacheKosong = db::cacheDikosongkan();
    // The first row within the first slice's time: a search that finds
    // nothing for long stops at the row its time ran out on. The time to it
    // (a sort before the first row, say) is part of that slice.
    QElapsedTimer jamPertama;
    jamPertama.start();
    st.setTenggat(std::chrono::steady_clock::now() + std::chrono::milliseconds(lamaIrisan(true)));
    const bool ada = st.ok() && st.next();
    if (!st.ok() || st.failed()) {
        if (alasan) *alasan = st.error();
        return false;
    }
    auto isi = std::make_unique<Isi>();
    isi->st = std::move(st);
    isi->bentuk = std::move(bentuk);
    isi->siap = ada;
    isi->perkiraan = perkiraanBaris;
    isi->jamPertama = jamPertama;
    isi->cacheKosong = cacheKosong;
    isi->kursor = KursorIsi(std::move(lanjut), isi->bentuk, model_.blok().jumlahSel());
    model_.mulaiIsian(*this, isi->kursor.bertahap());
    isi_ = std::move(isi);
    langkah();
    return true;
}

bool IrisanIsi::bacaIrisan(bool semua, bool pertama) {
    // The clock is read every kSetiap rows stepped through.
    constexpr int kSetiap = 16;
    const int lama = lamaIrisan(pertama);
    QElapsedTimer jam;
    jam.start();
    if (pertama && isi_->jamPertama.isValid()) jam = isi_->jamPertama;
    KursorIsi& k = isi_->kursor;
    const Lanjutan& l = k.lanjutan();
    // Where the slice ends, the statement stands on the last row taken (or
    // on an undecided row): the next slice goes on from it.
    for (int dilangkahi = 0;; ++dilangkahi) {
        if (!semua && batasIrisan_ > 0 && dilangkahi >= batasIrisan_) return false;
        if (!semua && batasIrisan_ <= 0 && dilangkahi % kSetiap == 0 && dilangkahi > 0 && jam.elapsed() >= lama)
            return false;
        if (!isi_->siap && (isi_->st.failed() || !isi_->st.next())) return true;
        isi_->siap = false;
        if (l.cocok >= 0) {
            int len = 0;
            const char* c = isi_->st.teksMentah(l.cocok, &len);
            if (!c && l.buat) {
                // Not decided when the time ran out: read again from this row.
                if (!semua) return false;
                k.catatAkhir(isi_->st, model_.blok(), model_.rowidIsi());
                isi_->lanjutkan();
                isi_->st.hapusTenggat();
                continue;
            }
            // The row the search's time ran out on: the slice ends there.
            if (!c || (len == 1 && c[0] == '0')) {
                (void)k.ambil(isi_->st, false);
                if (semua) continue;
                return false;
            }
        }
        if (k.ambil(isi_->st, true) == Ambil::Ganti) model_.gantiDiIsi(k.rowid());
        model_.bacaBaris(isi_->st, isi_->bentuk, k.rowid());
    }
}

void IrisanIsi::langkah(bool semua) {
    if (!isi_) return;
    if (isi_->habis) return akhiri(semua);
    const bool pertama = isi_->irisan++ == 0;
    const Lanjutan& l = isi_->kursor.lanjutan();
    // Read from the event loop, a slice does not sleep on another copy's
    // lock: it is read again at a later turn (cobaLagi).
    std::optional<db::TungguSingkat> singkat;
    if (!semua && l.buat) singkat.emplace();
    // On from the last row read, with a new statement.
    if (!isi_->st.ok() && l.buat) isi_->lanjutkan();
    if (semua)
        isi_->st.hapusTenggat();
    else if (!pertama)
        isi_->st.setTenggat(std::chrono::steady_clock::now() + std::chrono::milliseconds(lamaIrisan(false)));
    const bool habis = bacaIrisan(semua, pertama);
    isi_->st.hapusTenggat();
    const bool gagal = isi_->st.failed() || !isi_->st.ok();
    if (gagal && singkat && singkat->terkunci() && cobaLagi()) return;
    // Read, or given up past the limit: the wait is over.
    if (isi_->kunci.berjalan()) {
        isi_->kunci.lupakan();
        emit menungguKunci(false);
    }
    if (!habis && !gagal && l.buat) {
        isi_->kursor.catatAkhir(isi_->st, model_.blok(), model_.rowidIsi());
        // No statement is kept between slices: the file's read lock ends
        // here, before the screen paints.
        isi_->st = db::Stmt();
    }
    if (isi_->perkiraan > 0 && model_.siapkanRuang(isi_->perkiraan)) isi_->perkiraan = 0;
    // The view lays itself out and paints again for every announcement:
    // after the first slice the rows are shown every kUmumkanMs, and at the
    // end.
    if (pertama || habis || !umumkanJam_.isValid() ||
        umumkanJam_.elapsed() >= (lamaUmumkan_ >= 0 ? lamaUmumkan_ : kUmumkanMs)) {
        model_.umumkan();
        umumkanJam_.start();
    }
    model_.susulJumlah();
    if (!habis) {
        irisan_->start(0);
        return;
    }
    isi_->habis = true;
    isi_->gagal = isi_->st.failed();
    isi_->alasan = isi_->gagal ? isi_->st.error() : QString();
    // No statement is kept while the end waits.
    isi_->st = db::Stmt();
    akhiri(semua);
}

bool IrisanIsi::cobaLagi() {
    // The slice read nothing: the statement is made again from where the
    // fill stands (KursorIsi), the rows read so far shown meanwhile.
    const bool pertama = !isi_->kunci.berjalan();
    if (!isi_->kunci.lagi()) return false;
    if (pertama) emit menungguKunci(true);
    isi_->st = db::Stmt();
    isi_->siap = false;
    model_.umumkan();
    irisan_->start(isi_->kunci.jedaMs());
    return true;
}

void IrisanIsi::akhiri(bool semua) {
    while (!isi_->gagal) {
        isi_->tunda = false;
        isi_->tundaMs = 0;
        emit isiAkanSelesai();
        if (!isi_->tunda || isi_->gagal) break;
        if (!semua) {
            irisan_->start(isi_->tundaMs);
            return;
        }
    }
    const bool ok = !isi_->gagal;
    const QString alasan = isi_->alasan;
    const bool panjang = isi_->kursor.bertahap() && model_.blok().jumlah() >= kBarisKembalikan &&
                         db::cacheDikosongkan() == isi_->cacheKosong;
    hentikan();
    model_.rapikan(panjang);
    emit isiSelesai(ok, alasan);
}

void IrisanIsi::tundaSelesai(int ms) {
    if (!isi_ || !isi_->habis) return;
    isi_->tunda = true;
    isi_->tundaMs = std::max(isi_->tundaMs, ms);
}

void IrisanIsi::gagalkanSelesai(const QString& alasan) {
    if (!isi_ || !isi_->habis) return;
    isi_->gagal = true;
    isi_->alasan = alasan;
}

bool IrisanIsi::tuntaskan() {
    if (!isi_) return true;
    bool hasil = true;
    auto sambung = connect(this, &IrisanIsi::isiSelesai, this, [&hasil](bool ok, const QString&) { hasil = ok; });
    langkah(true);
    disconnect(sambung);
    return hasil;
}

void IrisanIsi::hentikan() {
    irisan_->stop();
    if (!isi_) return;
    isi_.reset();
    model_.lepasIsian();
}

bool IrisanIsi::terimaBaris(qint64 rowid, bool diAkhir) {
    if (diAkhir && !isi_->habis) {
        // Past every row read: the fill lists it at its place.
        isi_->kursor.lepas(rowid);
        return false;
    }
    isi_->kursor.tandai(rowid);
    return true;
}

}  // namespace vandrel::masters
