#pragma once
// The database of a benchmark on a year of bills, opened as the shared
// connection: the file given, else a copy of the shared seed (VANDREL_SEED_DB)
// in `folder`, else a new file there seeded with 20,000 customers x 12 months
// (~60 s; `setelah` may pay some of the bills). For benches that link
// vandrel_seedlib.
#include "core/global.h"
#include "seed.h"

#include <QDir>
#include <QString>

namespace vandrel::bench {

// The path opened; empty with the reason in `pesan` when it failed.
inline QString bukaSeedSetahun(QString path, const QString& folder, QString* pesan,
                               const seed::SetelahTagihan& setelah = {}) {
    if (path.isEmpty()) path = seed::BerkasBersama(folder);
    const bool baru = path.isEmpty();
    if (baru) path = QDir(folder).filePath(QStringLiteral("bills.db"));
    if (!seed::BukaAtauBuat(path, pesan)) return {};
    if (baru) {
        seed::Opsi o;
        o.pelanggan = 20000;
        o.wilayah = 20;
        o.golongan = 10;
        o.bulan = 12;
        const seed::Hasil h = seed::Isi(*ModVariableGlobal::Conn, o, setelah);
        if (!h.ok) {
            if (pesan) *pesan = h.pesan;
            return {};
        }
    }
    return path;
}

}  // namespace vandrel::bench
