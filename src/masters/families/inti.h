#pragma once
// What the list screens and entry forms take from the core services, in one
// place: the shared connection, the logged-in user (colours: controls/layar), the
// letterhead, the automatic-code counters and the delete confirmation.
#include "core/hapusdata.h"
#include "platform/db.h"

#include <QString>
#include <memory>

namespace vandrel::masters {

// The shared connection (never null; an unopened one when there is none).
std::shared_ptr<db::Conn> conn();
// Opens the shared connection anew on the system's database file. A
// failure leaves the old connection in place; with an open one to keep, the
// opening never waits for another copy's lock.
void koneksi();

QString userAktif();

// Letterhead line 1 to 3.
QString header(int i);

// Steps the counter row of `kunci` up or down by one; the new value as text.
// Empty when the database refused.
QString tambahNomorUrut(const QString& kunci);
QString kurangiNomorUrut(const QString& kunci);
// The automatic code: the prefix followed by the counter padded to four digits.
QString susunKode(const QString& prefix, const QString& nomor);

// Asks (Yes/No, No as default) whether the row of `tabel` whose `kolomKunci`
// equals `kunci` is to be deleted, showing the values of its first
// `jumlahKolom` columns, and deletes it on Yes (with `hapus` when given,
// see CaraHapus; the row read with `baca`, see CaraBaca). True only when a
// row was really deleted.
[[nodiscard]] bool hapusData(const QString& tabel, const QString& kunci, int jumlahKolom,
               const QString& kolomKunci = QStringLiteral("Kode"), const CaraHapus& hapus = {},
               const CaraBaca& baca = {});

}  // namespace vandrel::masters
