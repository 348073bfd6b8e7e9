#include "hapusdata.h"

#include "format.h"
#include "global.h"
#include "platform/db.h"
#include "platform/pesan.h"
#include "skema.h"

#include <algorithm>

namespace vandrel {

namespace G = ModVariableGlobal;

namespace {
// A value as the question lists it: a date column in the lists' short form
// ("2/14/2024", the time of day only where there is one), others as stored.
QString teksNilai(const QString& tabel, const QString& kolom, const QVariant& v) {
    const QString s = v.toString();
    if (!KolomTanggalWaktu(tabel, kolom)) return s;
    const QByteArray iso = s.toUtf8();
    char pendek[kPanjangTanggalPendekIso];
    const int n = TanggalPendekDariIso(iso.constData(), static_cast<int>(iso.size()), pendek);
    return n < 0 ? s : QString::fromLatin1(pendek, n);
}
}  // namespace

void LaporTidakTerhapus(const QString& alasan) {
    Pesan::tampil(QStringLiteral("Data tidak terhapus.\r\n") + alasan, PesanTombol::Ok, QString(),
                  PesanIkon::Exclamation);
}

bool HapusData(const QString& tabel, const QString& nilai, qint16 jumlahKolom,
               const QString& kolomKunci, const CaraHapus& hapus, const CaraBaca& baca) {
    const QString kunci = kolomKunci.isEmpty() ? QStringLiteral("Kode") : kolomKunci;
    const QString crlf = QStringLiteral("\r\n");
    // Held for the whole call: while the question waits for the user, a
    // timer or another screen may reconnect and so replace Conn, and the row
    // listed must be deleted through the connection that found it.
    const std::shared_ptr<db::Conn> pegang = (G::KoneksiDb(), G::Conn);
    db::Conn& c = *pegang;

    db::RecordSet rs;
    bool adaBaris = false;
    if (db::namaAman(tabel) && db::namaAman(kunci) && !nilai.trimmed().isEmpty()) {
        const QString sql = QStringLiteral("SELECT rowid AS _baris_, * FROM ") + db::kutipNama(tabel) +
                            QStringLiteral(" WHERE ") + db::kutipNama(kunci) +
                            QStringLiteral(" = ? ORDER BY rowid LIMIT 1");
        G::SQL = sql;
        const auto bacaBaris = [&] {
            bool ok = false;
            rs = c.query(sql, {nilai}, &ok);
            adaBaris = ok && !rs.kosong();
            return ok;
        };
        if (!baca) (void)bacaBaris();  // a failed read lists nothing
        else if (!baca(c, bacaBaris)) return false;
    }

    QString daftar;
    if (adaBaris) {
        // Column 0 is the row's own id; the table's columns follow it.
        const int n = std::min({static_cast<int>(jumlahKolom), 31,
                                static_cast<int>(rs.kolom.size()) - 1});
        for (int i = 0; i < n; ++i) {
            if (i == 0) daftar = QStringLiteral("Apakah anda yakin akan menghapus data berikut:") + crlf + crlf;
            daftar += teksNilai(tabel, rs.kolom.value(i + 1), rs.nilai(0, i + 1)) + crlf;
        }
    }
    const QString teks = daftar + crlf + crlf + QStringLiteral("Jika yakin HAPUS silakan klik YES") +
                         crlf + crlf;
    const PesanJawab j = Pesan::tampil(teks, PesanTombol::YesNo, QStringLiteral("Hapus"),
                                       PesanIkon::Question, 2);
    if (j != PesanJawab::Yes || !adaBaris) return false;
    if (hapus) return hapus(c, rs.nilai(0, 0));
    const HasilHapusBaris h = HapusBarisData(c, tabel, kunci, rs.nilai(0, 0), nilai);
    // The database refused: the row stays and the user is told why.
    if (!h.ok) LaporTidakTerhapus(h.alasan);
    return h.terhapus;
}

HasilHapusBaris HapusBarisData(db::Conn& c, const QString& tabel, const QString& kolomKunci, const QVariant& rowid,
                               const QString& nilai) {
    const QString kunci = kolomKunci.isEmpty() ? QStringLiteral("Kode") : kolomKunci;
    HasilHapusBaris h;
    if (!db::namaAman(tabel) || !db::namaAman(kunci)) return h;
    const QString sql = QStringLiteral("DELETE FROM ") + db::kutipNama(tabel) +
                        QStringLiteral(" WHERE rowid = ? AND ") + db::kutipNama(kunci) +
                        QStringLiteral(" = ?");
    h.ok = c.exec(sql, {rowid, nilai});
    if (!h.ok) h.alasan = c.error();
    h.terhapus = h.ok && c.changes() == 1;
    return h;
}

}  // namespace vandrel
