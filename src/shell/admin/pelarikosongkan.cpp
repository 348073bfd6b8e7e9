#include "shell/admin/pelarikosongkan.h"

#include "platform/db.h"
#include "platform/jam.h"

#include <QMetaObject>
#include <QPointer>

namespace vandrel::admin {

namespace {

PelariKosongkan::Fase faseDari(FaseKosongkan f) {
    switch (f) {
    case FaseKosongkan::Membaca: return PelariKosongkan::Fase::Membaca;
    case FaseKosongkan::Menghapus: return PelariKosongkan::Fase::Menghapus;
    case FaseKosongkan::Memeriksa: return PelariKosongkan::Fase::Memeriksa;
    case FaseKosongkan::Menyimpan: return PelariKosongkan::Fase::Menyimpan;
    }
    return PelariKosongkan::Fase::Membaca;
}

qint64 kini() { return Jam::sekarang().toMSecsSinceEpoch(); }

}  // namespace

PelariKosongkan::Permintaan PelariKosongkan::Permintaan::dari(db::Conn& bersama, const QString& tabel) {
    const auto hanyaBaca = bersama.scalar(QStringLiteral("PRAGMA query_only"));
    return {bersama.kunciBuka(), tabel, hanyaBaca && hanyaBaca->toLongLong() != 0};
}

PelariKosongkan::Penjarang::Penjarang() : terakhir_(kini()) {}

bool PelariKosongkan::Penjarang::lewat(bool terakhirKali) {
    const qint64 t = kini();
    // A clock set back lets the count through at once.
    if (!terakhirKali && t >= terakhir_ && t - terakhir_ < kSelangMs) return false;
    terakhir_ = t;
    return true;
}

PelariKosongkan::PelariKosongkan(Permintaan p, QObject* parent) : QObject(parent), p_(std::move(p)) {}

PelariKosongkan::~PelariKosongkan() { berhenti(); }

void PelariKosongkan::mulai() {
    if (dimulai()) return;
    // What the worker would make on first use is made here, before the
    // program's end is told of it: the stop then comes before its teardown.
    (void)TabelBisaDikosongkan();
    jarang_.emplace();  // reads the clock: its source is made here too
    jalankan([this] { kerja(); });
}

void PelariKosongkan::kerja() {
    masukFase(Fase::Membuka);
    hasil_ = kosongkan();
    // A statement ended by Batal failed because of it: stopped, not refused.
    if (!hasil_.berhasil && batal_.load()) hasil_.alasan.clear();
    masukFase(Fase::Selesai);
    QMetaObject::invokeMethod(this, &PelariKosongkan::akhir, Qt::QueuedConnection);
}

HasilKosongkan PelariKosongkan::kosongkan() {
    // Closed here, before the end is told: freeing a large page cache and
    // closing the file take long after a big pass, and the runner's thread
    // joins the worker at the end.
    db::Conn c;
    // Batal reaches the connection from its first statement: the opening,
    // and a wait there for another program's lock.
    if (p_.kunci && !c.buka(*p_.kunci, [this] { return hentikanLangkah(); })) return {false, {}, c.error()};
    if (p_.hanyaBaca && !c.exec(QStringLiteral("PRAGMA query_only = ON"))) return {false, {}, c.error()};
    pakaiConn(&c);
    HasilKosongkan h = KosongkanTabel(
        c, p_.tabel, [this](qint64 i, qint64 n) { return lapor(i, n); },
        [this](FaseKosongkan f) { return masukFase(faseDari(f)); });
    pakaiConn(nullptr);
    c.setPengawasLangkah({});
    return h;
}

bool PelariKosongkan::masukFase(Fase f) {
    std::unique_lock l(kunci_);
    // Batal given before a part begins stops the pass there.
    if (f != Fase::Selesai && batal_.load()) return false;
    if (masuk(f)) tahan(l);
    // Once the commit has begun, Batal is too late.
    return f == Fase::Menyimpan || !batal_.load();
}

bool PelariKosongkan::lapor(qint64 i, qint64 n) {
    if (!jarang_->lewat(i == n)) return !batal_.load();
    std::unique_lock l(kunci_);
    if (batal_.load()) return false;
    const quint64 nomor = ++dikirim_;
    QMetaObject::invokeMethod(
        this, [this, i, n, nomor] { tunjukkan(i, n, nomor); }, Qt::QueuedConnection);
    berubah_.wait(l, [this, nomor] { return diterima_ >= nomor || batal_.load(); });
    return !batal_.load();
}

void PelariKosongkan::tunjukkan(qint64 i, qint64 n, quint64 nomor) {
    const QPointer<PelariKosongkan> diri(this);
    emit kemajuan(i, n);
    if (!diri) return;
    const std::lock_guard l(kunci_);
    diterima_ = std::max(diterima_, nomor);
    berubah_.notify_all();
}

bool PelariKosongkan::hentikanLangkah() {
    const std::lock_guard l(kunci_);
    return langkahBerhenti();
}

void PelariKosongkan::sampaiDiJeda() {
    QMetaObject::invokeMethod(
        this, [this] { emit dijeda(); }, Qt::QueuedConnection);
}

void PelariKosongkan::akhir() {
    gabung();
    emit berakhir();
}

}  // namespace vandrel::admin
