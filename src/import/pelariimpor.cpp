#include "import/pelariimpor.h"

#include "platform/db.h"

#include <QMetaObject>

namespace vandrel::import {

namespace {

PelariImpor::Fase faseDari(FaseImpor f) {
    switch (f) {
    case FaseImpor::Memeriksa: return PelariImpor::Fase::Memeriksa;
    case FaseImpor::Menulis: return PelariImpor::Fase::Menulis;
    case FaseImpor::MembuatIndeks: return PelariImpor::Fase::MembuatIndeks;
    case FaseImpor::Menyimpan: return PelariImpor::Fase::Menyimpan;
    }
    return PelariImpor::Fase::Memeriksa;
}

}  // namespace

PelariImpor::PelariImpor(Permintaan p, QObject* parent) : QObject(parent), p_(std::move(p)) {
    if (!p_.baris) p_.baris = std::make_shared<const bukukerja::Tabel>();
}

PelariImpor::~PelariImpor() {
    batalkan();
    gabung();
    terdaftar_.reset();
}

void PelariImpor::mulai() {
    if (thread_.joinable() || !p_.anggota) return;
    // What the worker would make on first use is made here, before the
    // program's end is told of it: the stop then comes before its teardown.
    SiapkanImpor();
    terdaftar_.emplace([this] { batalkan(); }, [this] { gabung(); });
    thread_ = std::thread([this] { kerja(); });
}

void PelariImpor::batalkan() {
    batal_ = true;
    const std::lock_guard l(kunci_);
    // The commit, once begun, runs to its end.
    if (conn_ && fase_ != Fase::Menyimpan) conn_->hentikan();
    berubah_.notify_all();
}

PelariImpor::Progres PelariImpor::progres() const { return {selesai_.load(), jumlah_.load()}; }

PelariImpor::Fase PelariImpor::fase() const {
    const std::lock_guard l(kunci_);
    return fase_;
}

void PelariImpor::tunggu() { gabung(); }

void PelariImpor::setJeda(std::optional<Fase> f) {
    const std::lock_guard l(kunci_);
    jeda_ = f;
}

bool PelariImpor::tungguJeda() {
    std::unique_lock l(kunci_);
    berubah_.wait(l, [this] { return dijeda_ || fase_ == Fase::Selesai; });
    return dijeda_;
}

void PelariImpor::lanjutkan(std::optional<Fase> berikut) {
    const std::lock_guard l(kunci_);
    if (berikut) jeda_ = berikut;
    lanjut_ = true;
    dijeda_ = false;
    berubah_.notify_all();
}

void PelariImpor::hentikanSemua() { akhir::hentikanSemua(); }

void PelariImpor::kerja() {
    // exit() called on this thread stops the program's other works and
    // does not wait for this one.
    const auto utas = terdaftar_->diUtasnya();
    masukFase(Fase::Membuka);
    db::Conn c;
    // Batal reaches the connection from its first statement: the opening,
    // and a wait there for another program's lock.
    if (p_.kunci && !c.buka(*p_.kunci, [this] { return hentikanLangkah(); })) {
        // After Batal, the opening's statement failed because of it.
        hasil_.dibatalkan = hasil_.langkahDihentikan = batal_.load();
        hasil_.pesan = hasil_.dibatalkan ? PesanImporDibatalkan()
                                         : QStringLiteral("Database tidak dapat ditulis:\r\n") + c.error();
    } else {
        {
            const std::lock_guard l(kunci_);
            conn_ = &c;
        }
        hasil_ = Impor(
            c, *p_.anggota, p_.mode, *p_.baris,
            [this](int selesai, int jumlah) {
                selesai_ = selesai;
                jumlah_ = jumlah;
            },
            &batal_, [this](FaseImpor f) { masukFase(faseDari(f)); });
        {
            const std::lock_guard l(kunci_);
            conn_ = nullptr;
        }
        c.setPengawasLangkah({});
    }
    // A statement ended by the interrupt or by the watcher: either way it
    // failed once Batal was set.
    langkahDihentikan_ = hasil_.langkahDihentikan;
    masukFase(Fase::Selesai);
    QMetaObject::invokeMethod(this, &PelariImpor::akhir, Qt::QueuedConnection);
}

void PelariImpor::masukFase(Fase f) {
    std::unique_lock l(kunci_);
    fase_ = f;
    berubah_.notify_all();
    if (jeda_ != f) return;
    if (f == Fase::MembuatIndeks)
        jedaDiLangkah_ = true;
    else
        tahan(l);
}

bool PelariImpor::hentikanLangkah() {
    std::unique_lock l(kunci_);
    if (jedaDiLangkah_) {
        jedaDiLangkah_ = false;
        tahan(l);
    }
    return fase_ != Fase::Menyimpan && batal_.load();
}

void PelariImpor::tahan(std::unique_lock<std::mutex>& l) {
    dijeda_ = true;
    lanjut_ = false;
    jeda_.reset();
    berubah_.notify_all();
    berubah_.wait(l, [this] { return lanjut_ || batal_.load(); });
    dijeda_ = false;
}

void PelariImpor::akhir() {
    gabung();
    emit berakhir();
}

void PelariImpor::gabung() {
    const std::lock_guard l(gabung_);
    if (thread_.joinable()) thread_.join();
}

}  // namespace vandrel::import
