// The file's key: a raw key derived from the password and the file's own
// salt with Argon2id, once per process for each salt and password, kept in
// memory only (the raw key's cache), and given to SQLCipher.
#define SQLITE_HAS_CODEC 1
#include "platform/dbbagian.h"

#include <QFile>
#include <map>
#include <sodium.h>
#include <sqlite3.h>

namespace vandrel::db::detail {

namespace {

// Argon2id cost of turning a file password into its raw key (about 30–60 ms
// once per file and password in a process).
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 32u * 1024u * 1024u;

// Derived keys by (salt, hash of password); in memory only.
std::map<QByteArray, Kunci>& cacheKunci() {
    static std::map<QByteArray, Kunci> c;
    return c;
}

// The raw-key form SQLCipher understands: x'<key hex>' or x'<key hex><salt hex>'.
QByteArray teksKunci(const Kunci& k, const QByteArray& salt = {}) {
    QByteArray hex = QByteArray(reinterpret_cast<const char*>(k.data()), k.size()).toHex();
    if (!salt.isEmpty()) hex += salt.toHex();
    return "x'" + hex + "'";
}

}  // namespace

bool sodiumSiap() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::optional<Kunci> turunkanKunci(const QByteArray& salt, const QString& password) {
    if (!sodiumSiap() || salt.size() != kSaltBytes) return std::nullopt;
    QByteArray pw = password.toUtf8();
    std::array<unsigned char, 32> ph{};
    crypto_generichash(ph.data(), ph.size(), reinterpret_cast<const unsigned char*>(pw.constData()),
                       static_cast<unsigned long long>(pw.size()),
                       reinterpret_cast<const unsigned char*>(salt.constData()),
                       static_cast<size_t>(salt.size()));
    QByteArray id = salt + QByteArray(reinterpret_cast<const char*>(ph.data()), ph.size());
    sodium_memzero(ph.data(), ph.size());
    auto& cache = cacheKunci();
    if (auto it = cache.find(id); it != cache.end()) {
        sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
        return it->second;
    }
    Kunci k{};
    const int rc = crypto_pwhash(k.data(), k.size(), pw.constData(),
                                 static_cast<unsigned long long>(pw.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()),
                                 kOpsLimit, kMemLimit, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
    if (rc != 0) return std::nullopt;
    cache.emplace(id, k);
    return k;
}

bool pasangKunci(sqlite3* db, const Kunci& k, const QByteArray& salt) {
    QByteArray t = teksKunci(k, salt);
    const int rc = sqlite3_key(db, t.constData(), static_cast<int>(t.size()));
    sodium_memzero(t.data(), static_cast<size_t>(t.size()));
    return rc == SQLITE_OK;
}

QByteArray bacaSalt(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(kSaltBytes);
}

}  // namespace vandrel::db::detail
