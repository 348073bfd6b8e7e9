#include "payment/ccpembayarantagihankategori.h"

#include "controls/widgets/glossbutton.h"
#include "controls/widgets/warna.h"
#include "masters/families/datadaftar.h"

namespace vandrel::payment {

CcPembayaranTagihanKategori::CcPembayaranTagihanKategori(QWidget* opener, SumberKoneksi sumber)
    : FormKategori(std::nullopt, opener, std::move(sumber)) {
    setObjectName(QStringLiteral("CcPembayaranTagihanKategori"));
    // The buttons rest in the window's own colour.
    const Warna latar = dariQColor(palette().color(QPalette::Window));
    CmdTambah()->setColorButtonUp(latar);
    CmdHapus()->setColorButtonUp(latar);
}

bool CcPembayaranTagihanKategori::hapusBaris(db::Conn& conn, const QString& tabel, qint64, const QString& kode) {
    // The first row holding the number, as the list family deletes.
    return masters::hapusBarisDaftar(conn, tabel, QStringLiteral("Faktur"), kode).status ==
           masters::StatusHapus::Terhapus;
}

}  // namespace vandrel::payment
