#include "masters/families/inti.h"

#include "core/global.h"
#include "core/hapusdata.h"
#include "core/koneksi.h"
#include "core/pengaturan.h"

namespace vandrel::masters {

namespace G = ModVariableGlobal;

std::shared_ptr<db::Conn> conn() {
    if (!G::Conn) G::Conn = std::make_shared<db::Conn>();
    return G::Conn;
}

void koneksi() {
    // A screen that reconnects while the database file cannot be opened keeps
    // working on the connection that was open.
    std::shared_ptr<db::Conn> lama = G::Conn;
    if (!Koneksi() && lama && lama->terbuka()) G::Conn = lama;
}

QString userAktif() { return G::UserAktif; }

QColor warnaDariTeks(const QString& teks, const QColor& bawaan) {
    constexpr quint32 kTidakAda = 0xFFFFFFFF;
    const quint32 v = G::NilaiWarna(teks, kTidakAda);
    if (v == kTidakAda) return bawaan;
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

QColor warnaTema() { return warnaDariTeks(G::WarnaTema, QColor(150, 176, 200)); }
QColor warnaBaris1() { return warnaDariTeks(G::WarnaBaris1, QColor(230, 230, 230)); }
QColor warnaBaris2() { return warnaDariTeks(G::WarnaBaris2, QColor(250, 250, 255)); }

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
               const QString& kolomKunci) {
    return HapusData(tabel, kunci, static_cast<qint16>(jumlahKolom), kolomKunci);
}

}  // namespace vandrel::masters
