#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace vandrel {

// Message boxes and questions. Every screen goes through here so that tests
// can answer them and read what was shown.
enum class PesanTombol { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PesanIkon { None, Critical, Question, Exclamation, Information };
enum class PesanJawab { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct PesanPermintaan {
    QString teks;
    QString judul;
    PesanTombol tombol = PesanTombol::Ok;
    PesanIkon ikon = PesanIkon::None;
    int tombolDefault = 1;  // 1-based position of the default button
};

class Pesan {
public:
    using Handler = std::function<PesanJawab(const PesanPermintaan&)>;

    static PesanJawab tampil(const PesanPermintaan& p);
    static PesanJawab tampil(const QString& teks, PesanTombol tombol = PesanTombol::Ok,
                             const QString& judul = QString(), PesanIkon ikon = PesanIkon::None,
                             int tombolDefault = 1);
    // The answer that pressing Enter at once would give.
    static PesanJawab jawabanDefault(const PesanPermintaan& p);
    // The answers a set of buttons offers, in the order of the buttons.
    static std::vector<PesanJawab> jawabanTombol(PesanTombol t);
    // Replace the box (tests); an empty handler restores the real box.
    static void setHandler(Handler h);
    // The real box. It needs widgets, so the screens' side of the platform
    // puts it here when the program starts (seamlayar.cpp); without it (a
    // program without screens) every message gets its default answer.
    using KotakAsli = PesanJawab (*)(const PesanPermintaan& p);
    static void setKotakAsli(KotakAsli k);
};

}  // namespace vandrel
