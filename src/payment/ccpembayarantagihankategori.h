#pragma once
// CcPembayaranTagihanKategori: the payments subsystem's one-column editor,
// a member of the FormKategori family. Its caption is "Form1", which names
// no table, so its list stays empty and its add and delete change nothing.
// It differs from the family in three points: its buttons take the window's
// own background colour, a delete matches the row by Faktur (not Kode), and
// closing it enables the window that opened it (the payment record form).
#include "masters/customers/formkategori.h"

namespace vandrel::payment {

class CcPembayaranTagihanKategori : public FormKategori {
    Q_OBJECT
public:
    // opener: the payment record form, enabled again when the editor closes.
    explicit CcPembayaranTagihanKategori(QWidget* opener, SumberKoneksi sumber = {});

protected:
    // Deletes the first row whose Faktur is the listed code.
    bool hapusBaris(db::Conn& conn, const QString& tabel, qint64 rowid, const QString& kode) override;
};

}  // namespace vandrel::payment
