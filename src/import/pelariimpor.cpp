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

PelariImpor::~PelariImpor() { berhenti(); }

void PelariImpor::mulai() {
    if (dimulai() || !p_.anggota) return;
    // What the worker would make on first use is made here, before the
    // program's end is told of it: the stop then comes before its teardown.
    SiapkanImpor();
    jalankan([this] { kerja(); });
}

PelariImpor::Progres PelariImpor::progres() const { return {selesai_.load(), jumlah_.load()}; }

void PelariImpor::hentikanSemua() { akhir::hentikanSemua(); }

void PelariImpor::kerja() {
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
        pakaiConn(&c);
        hasil_ = Impor(
            c, *p_.anggota, p_.mode, *p_.baris,
            [this](int selesai, int jumlah) {
                selesai_ = selesai;
                jumlah_ = jumlah;
            },
            &batal_, [this](FaseImpor f) { masukFase(faseDari(f)); });
        pakaiConn(nullptr);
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
    if (!masuk(f)) return;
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
    return langkahBerhenti();
}

void PelariImpor::akhir() {
    gabung();
    emit berakhir();
}

}  // namespace vandrel::import
