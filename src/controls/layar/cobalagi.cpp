#include "controls/layar/cobalagi.h"

#include "platform/db.h"

namespace vandrel {

namespace {
// The try running on this thread (nested tries: the innermost).
thread_local const bool* terakhirAktif = nullptr;
}  // namespace

CobaLagi::CobaLagi(std::function<bool()> coba, QObject* induk) : QObject(induk), coba_(std::move(coba)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (cobaSekali()) akhiri(akhir_);
    });
}

CobaLagi::~CobaLagi() = default;

bool CobaLagi::mulai() {
    timer_.stop();
    jam_.lupakan();
    (void)jam_.lagi();  // the limit counts from this first try
    return cobaSekali();
}

bool CobaLagi::cobaSekali() {
    // Decided before the try, so that what the work was told inside it
    // (diulang) is what happens after it.
    terakhir_ = jam_.habis();
    const bool* luar = terakhirAktif;
    terakhirAktif = &terakhir_;
    bool berhasil = false;
    bool terkunci = false;
    {
        db::TungguSingkat singkat;
        berhasil = coba_();
        terkunci = singkat.terkunci();
    }
    terakhirAktif = luar;
    if (berhasil || !terkunci) {
        akhir_ = Akhir::Selesai;
        return true;
    }
    if (terakhir_) {
        akhir_ = Akhir::Habis;
        return true;
    }
    akhir_ = Akhir::Menunggu;
    timer_.start(jedaMs_ >= 0 ? jedaMs_ : jam_.jedaMs());
    return false;
}

void CobaLagi::batal() {
    if (!menunggu()) return;
    timer_.stop();
    akhiri(Akhir::Batal);
}

void CobaLagi::akhiri(Akhir a) {
    akhir_ = a;
    emit selesai(a);
}

bool CobaLagi::diulang() {
    const db::TungguSingkat* t = db::TungguSingkat::aktif();
    return terakhirAktif && !*terakhirAktif && t && t->terkunci();
}

}  // namespace vandrel
