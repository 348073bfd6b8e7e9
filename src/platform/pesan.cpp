/*
 * Sends each message request to the first of three answerers that is set: the test handler, then
 * the real box registered at start-up, else the default answer worked out from the buttons. Both
 * answerers live in function-local statics shared by every call. jawabanDefault turns the 1-based
 * default position into an index into the list that jawabanTombol returns.
 */
#include "pesan.h"

namespace vandrel {

namespace {
Pesan::Handler& handler() {
    static Pesan::Handler h;
    return h;
}

Pesan::KotakAsli& kotakAsli() {
    static Pesan::KotakAsli k = nullptr;
    return k;
}
}  // namespace

std::vector<PesanJawab> Pesan::jawabanTombol(PesanTombol t) {
    switch (t) {
    case PesanTombol::Ok: return {PesanJawab::Ok};
    case PesanTombol::OkCancel: return {PesanJawab::Ok, PesanJawab::Cancel};
    case PesanTombol::YesNo: return {PesanJawab::Yes, PesanJawab::No};
    case PesanTombol::YesNoCancel: return {PesanJawab::Yes, PesanJawab::No, PesanJawab::Cancel};
    case PesanTombol::RetryCancel: return {PesanJawab::Retry, PesanJawab::Cancel};
    case PesanTombol::AbortRetryIgnore:
        return {PesanJawab::Abort, PesanJawab::Retry, PesanJawab::Ignore};
    }
    // Reached only for a value outside the enum's listed cases; it falls back to a single Ok.
    return {PesanJawab::Ok};
}

PesanJawab Pesan::jawabanDefault(const PesanPermintaan& p) {
    const auto list = jawabanTombol(p.tombol);
    // Example: YesNoCancel with tombolDefault 3 gives i = 2, so Cancel; a tombolDefault of 0 or 4
    // is out of range and gives the first button, Yes.
    const int i = p.tombolDefault - 1;
    if (i >= 0 && i < static_cast<int>(list.size())) return list[static_cast<size_t>(i)];
    return list.front();
}

PesanJawab Pesan::tampil(const PesanPermintaan& p) {
    if (handler()) return handler()(p);
    if (kotakAsli()) return kotakAsli()(p);
    return jawabanDefault(p);
}

PesanJawab Pesan::tampil(const QString& teks, PesanTombol tombol, const QString& judul,
                         PesanIkon ikon, int tombolDefault) {
    PesanPermintaan p;
    p.teks = teks;
    p.judul = judul;
    p.tombol = tombol;
    p.ikon = ikon;
    p.tombolDefault = tombolDefault;
    return tampil(p);
}

void Pesan::setHandler(Handler h) { handler() = std::move(h); }

void Pesan::setKotakAsli(KotakAsli k) { kotakAsli() = k; }

}  // namespace vandrel
