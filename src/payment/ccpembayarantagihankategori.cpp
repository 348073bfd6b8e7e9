#include "payment/ccpembayarantagihankategori.h"

#include "controls/widgets/glossbutton.h"
#include "controls/widgets/warna.h"

namespace vandrel::bayar {

CcPembayaranTagihanKategori::CcPembayaranTagihanKategori(QWidget* opener, SumberKoneksi sumber)
    : FormKategori(std::nullopt, opener, std::move(sumber)) {
    setObjectName(QStringLiteral("CcPembayaranTagihanKategori"));
    // The buttons rest in the window's own colour.
    const Warna latar = dariQColor(palette().color(QPalette::Window));
    CmdTambah()->setColorButtonUp(latar);
    CmdHapus()->setColorButtonUp(latar);
}

bool CcPembayaranTagihanKategori::hapusBaris(db::Conn& conn, const QString& tabel, qint64, const QString& kode) {
    const QString t = db::kutipNama(tabel);
    if (!conn.exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE rowid = (SELECT rowid FROM ") + t +
                       QStringLiteral(" WHERE Faktur = ? ORDER BY rowid LIMIT 1)"),
                   {kode}))
        return false;
    return conn.changes() == 1;
}

}  // namespace vandrel::bayar
