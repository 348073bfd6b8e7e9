#include "masters/families/inti.h"

#include "core/global.h"
#include "core/hapusdata.h"
#include "core/koneksi.h"
#include "core/pengaturan.h"
#include "platform/db.h"

#include <optional>

namespace vandrel::masters {

namespace G = ModVariableGlobal;

std::shared_ptr<db::Conn> conn() {
    if (!G::Conn) G::Conn = std::make_shared<db::Conn>();
    return G::Conn;
}

void koneksi() {
    // A screen that reconnects while the database file cannot be opened keeps
    // working on the connection that was open. With one to keep, a file
    // another copy keeps locked is not waited for: the opening gives up at
    // once, and the next screen's reconnect opens it anew.
    std::shared_ptr<db::Conn> lama = G::Conn;
    const bool adaLama = lama && lama->terbuka();
    std::optional<db::TungguSingkat> singkat;
    if (adaLama) singkat.emplace();
    if (!Koneksi() && adaLama) G::Conn = lama;
}

QString userAktif() { return G::UserAktif; }

QString header(int i) {
    switch (i) {
    case 1: return G::Header1;
    case 2: return G::Header2;
    case 3: return G::Header3;
    default: return {};
    }
}

QString tambahNomorUrut(const QString& kunci) { return TambahNomorUrut(kunci).value_or(QString()); }

QString kurangiNomorUrut(const QString& kunci) { return KurangiNomorUrut(kunci).value_or(QString()); }

QString susunKode(const QString& prefix, const QString& nomor) {
    return FormatNomorUrut(prefix, nomor);
}

bool hapusData(const QString& tabel, const QString& kunci, int jumlahKolom,
               const QString& kolomKunci, const CaraHapus& hapus, const CaraBaca& baca) {
    return HapusData(tabel, kunci, static_cast<qint16>(jumlahKolom), kolomKunci, hapus, baca);
}

}  // namespace vandrel::masters
