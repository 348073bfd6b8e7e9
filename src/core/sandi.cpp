/*
 * Turns text into and out of a fixed three-character code per character, and hashes and checks
 * passwords with libsodium's argon2id. The encoder and decoder share one pair of lookup maps,
 * built once from kTabel on first use. Both refuse a text of kBatasSandi characters or more before
 * any lookup. The password functions first make sure sodium_init has run once for the process, and
 * they wipe their UTF-8 copy of the password before returning.
 */
#include "sandi.h"

#include "platform/pesan.h"

#include <sodium.h>

#include <QByteArray>
#include <QHash>
#include <mutex>

namespace vandrel {

namespace {

// One row of the table: a character and its three-character code, which is ASCII and read as
// Latin-1.
struct Entri {
    char16_t huruf;
    const char* kode;
};

// Never change an entry: stored texts are read back with this one table.
const Entri kTabel[] = {
    {u'a', "IMK"}, {u'b', "mu~"}, {u'c', "]!["}, {u'd', "*>]"},
    {u'e', "bkq"}, {u'f', "U7D"}, {u'g', "#WL"}, {u'h', ":m%"},
    {u'i', "3+!"}, {u'j', "3_I"}, {u'k', "QN/"}, {u'l', "ml{"},
    {u'm', "-^w"}, {u'n', "iRW"}, {u'o', "@qs"}, {u'p', "?;E"},
    {u'q', "anb"}, {u'r', "nHo"}, {u's', "u02"}, {u't', ">H'"},
    {u'u', "%&^"}, {u'v', ")eS"}, {u'w', "rTF"}, {u'x', "I'1"},
    {u'y', "Z5_"}, {u'z', "zAT"}, {u'A', "kkU"}, {u'B', "GJJ"},
    {u'C', "!I6"}, {u'D', "VC5"}, {u'E', "~wq"}, {u'F', "+Ol"},
    {u'G', "%&$"}, {u'H', "}'R"}, {u'I', "AP!"}, {u'J', "_QX"},
    {u'K', "XF>"}, {u'L', "g%N"}, {u'M', "B_q"}, {u'N', "~E|"},
    {u'O', "C=!"}, {u'P', "I:F"}, {u'Q', "IMO"}, {u'R', "dK1"},
    {u'S', "TF_"}, {u'T', "V)}"}, {u'U', "#Ha"}, {u'V', "LF;"},
    {u'W', "F<e"}, {u'X', ":\"C"}, {u'Y', "xd="}, {u'Z', "UN("},
    {u'0', "+BP"}, {u'1', "D3l"}, {u'2', "*H="}, {u'3', "XUu"},
    {u'4', "BPG"}, {u'5', "B*L"}, {u'6', "A~9"}, {u'7', "Y$z"},
    {u'8', "7K9"}, {u'9', "=P#"}, {u' ', "&Wf"}, {u'!', "2{7"},
    {u'"', "t>w"}, {u'#', "]FZ"}, {u'$', "?_D"}, {u'%', "pk2"},
    {u'&', "PnQ"}, {u'\'', "V7v"}, {u'(', "h^+"}, {u')', "9[i"},
    {u'*', "m7&"}, {u'+', "NVh"}, {u',', "c;@"}, {u'-', "|[M"},
    {u'.', "eSs"}, {u'/', "c=H"}, {u':', "JF&"}, {u';', "M;!"},
    {u'<', "/3C"}, {u'=', ";bG"}, {u'>', "tF|"}, {u'?', "gdW"},
    {u'@', "-|U"}, {u'[', "h)I"}, {u']', "\"vx"}, {u'^', "7JY"},
    {u'_', "(+M"}, {u'{', "EJz"}, {u'|', "ar7"}, {u'}', "phs"},
    {u'~', "-=P"},
};

// Holds both directions of kTabel as hash maps. keHuruf is keyed by the whole three-character
// group, so decoding needs an exact match for each group.
struct Tabel {
    QHash<QChar, QString> keKode;
    QHash<QString, QChar> keHuruf;
    Tabel() {
        for (const Entri& e : kTabel) {
            keKode.insert(QChar(e.huruf), QString::fromLatin1(e.kode));
            keHuruf.insert(QString::fromLatin1(e.kode), QChar(e.huruf));
        }
    }
};

// A function-local static is built on the first call, and C++ initialises it once even when
// several threads call at the same time.
const Tabel& tabel() {
    static const Tabel t;
    return t;
}

// Positions were once counted in a 16-bit integer; a text that long is
// refused the same way as it always was: a box and the empty result.
bool terlaluPanjang(const QString& teks) {
    // Example: a text of 32766 characters passes, and one of 32767 shows the box.
    if (teks.size() < kBatasSandi) return false;
    Pesan::tampil(QStringLiteral("Error# = 6\r\nDescription = Overflow\r\nSource = Vandrel"),
                  PesanTombol::Ok, QStringLiteral("Program Error!"), PesanIkon::Critical);
    return true;
}

bool siapkanSodium() {
    static std::once_flag sekali;
    static bool siap = false;
    // sodium_init runs exactly once. If it fails (a negative result), that failure is remembered,
    // and every later call returns false without trying again.
    std::call_once(sekali, [] { siap = sodium_init() >= 0; });
    return siap;
}

}  // namespace

QString EnkripsiTeks(const QString& teks) {
    if (terlaluPanjang(teks)) return QString();
    const auto& t = tabel().keKode;
    QString out;
    // Each known character grows to three, so "ab" becomes six characters.
    out.reserve(teks.size() * 3);
    for (const QChar c : teks) {
        const auto it = t.constFind(c);
        if (it != t.constEnd())
            out += *it;
        else
            out += c;
    }
    return out;
}

QString DekripsiTeks(const QString& teks) {
    if (terlaluPanjang(teks)) return QString();
    const auto& t = tabel().keHuruf;
    QString out;
    out.reserve(teks.size() / 3 + 1);
    // Example: a 7-character input gives groups at 0, 3 and 6. mid clips the last group to one
    // character, which matches no code and is copied as it is.
    for (qsizetype i = 0; i < teks.size(); i += 3) {
        const QString grup = teks.mid(i, 3);
        const auto it = t.constFind(grup);
        if (it != t.constEnd())
            out += *it;
        else
            out += grup;
    }
    return out;
}

QString hashPassword(const QString& plain) {
    if (!siapkanSodium()) return QString();
    QByteArray utf8 = plain.toUtf8();
    // The buffer is sized for the longest hash string libsodium writes, including its terminator.
    char hasil[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(hasil, utf8.constData(),
                                         static_cast<unsigned long long>(utf8.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    // The UTF-8 copy is wiped before rc is checked, so it is cleared on failure too.
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    if (rc != 0) return QString();
    // The hash string is ASCII, so the Latin-1 conversion keeps it unchanged.
    return QString::fromLatin1(hasil);
}

bool checkPassword(const QString& plain, const QString& stored) {
    if (stored.isEmpty() || !siapkanSodium()) return false;
    const QByteArray simpan = stored.toLatin1();
    // A stored text of crypto_pwhash_STRBYTES bytes or more is refused before libsodium reads it,
    // so the text and its terminator fit the length the library expects.
    if (simpan.size() >= crypto_pwhash_STRBYTES) return false;
    QByteArray utf8 = plain.toUtf8();
    const int rc = crypto_pwhash_str_verify(simpan.constData(), utf8.constData(),
                                            static_cast<unsigned long long>(utf8.size()));
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    // libsodium returns 0 only on a match; a wrong password or a malformed hash gives -1.
    return rc == 0;
}

}  // namespace vandrel
