// The SQL word reader: the words of an SQL text as SQLite reads them
// (blanks and comments passed over, quoted and bare identifiers), and what
// a statement does to the savepoints of a transaction (bacaPerintahTitik).
#include "platform/bacasql.h"

#include <cstring>
#include <utility>

namespace vandrel::db::detail {

namespace {

// Reads the words of an SQL text that concern savepoints: blanks and
// comments are passed over, a word is read as SQLite reads an identifier
// (quoted by "", '', `` or [], or bare), and compared without regard to
// ASCII case.
class BacaSql {
public:
    explicit BacaSql(const char* sql) : p_(sql ? sql : "") {}
    // The next word in lower case (unquoted); nothing at the end or on a
    // quote left open.
    std::optional<std::string> kata() {
        lewati();
        const char c = *p_;
        if (c == '"' || c == '\'' || c == '`' || c == '[') return kutipan(c == '[' ? ']' : c);
        std::string k;
        for (; bagianNama(*p_); ++p_) k += kecil(*p_);
        if (k.empty()) return std::nullopt;
        return k;
    }
    // Whether nothing but blanks, comments and ';' is left.
    bool habis() {
        for (;;) {
            lewati();
            if (*p_ != ';') return *p_ == '\0';
            ++p_;
        }
    }

private:
    static char kecil(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static bool bagianNama(char c) {
        return c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    void lewati() {
        for (;;) {
            while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r' || *p_ == '\f' || *p_ == '\v') ++p_;
            if (p_[0] == '-' && p_[1] == '-') {
                while (*p_ && *p_ != '\n') ++p_;
            } else if (p_[0] == '/' && p_[1] == '*') {
                const char* akhir = std::strstr(p_ + 2, "*/");
                p_ = akhir ? akhir + 2 : p_ + std::strlen(p_);
            } else {
                return;
            }
        }
    }
    std::optional<std::string> kutipan(char tutup) {
        std::string k;
        for (++p_; *p_; ++p_) {
            if (*p_ != tutup) {
                k += kecil(*p_);
            } else if (tutup != ']' && p_[1] == tutup) {
                k += tutup;
                ++p_;
            } else {
                ++p_;
                return k;
            }
        }
        return std::nullopt;
    }
    const char* p_;
};

}  // namespace

PerintahTitik bacaPerintahTitik(const char* sql) {
    BacaSql b(sql);
    const std::optional<std::string> awal = b.kata();
    if (awal == "savepoint") return {PerintahTitik::Buat, b.kata()};
    if (awal == "release") {
        std::optional<std::string> k = b.kata();
        if (k == "savepoint") {
            BacaSql sisa = b;
            if (std::optional<std::string> nama = sisa.kata()) k = std::move(nama);
        }
        return {PerintahTitik::Lepas, k};
    }
    if (awal != "rollback") return {};
    BacaSql ke = b;
    if (b.habis()) return {};
    std::optional<std::string> k = ke.kata();
    if (k == "transaction") {
        BacaSql setelah = ke;
        if (setelah.habis()) return {};
        k = ke.kata();
        if (k && k != "to") k = ke.kata();  // the transaction's name
    }
    if (k != "to") return {PerintahTitik::BatalKe, std::nullopt};
    k = ke.kata();
    if (k == "savepoint") {
        BacaSql sisa = ke;
        if (std::optional<std::string> nama = sisa.kata()) k = std::move(nama);
    }
    return {PerintahTitik::BatalKe, k};
}

}  // namespace vandrel::db::detail
