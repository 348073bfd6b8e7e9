/*
 * Implements FormKategori, a separate window that lists and edits the Kode column of one of two
 * fixed tables. Each action asks koneksi() for the connection afresh. tambah and hapus write first
 * and then refill the list through IsiLV1, and the list is also refilled each time the window is
 * activated. Each row carries its rowid in a hidden role, so a delete hits exactly that row. After
 * construction, tampilkan blocks the opener and fills the list; closing emits ditutup and, through
 * WA_DeleteOnClose, destroys the window.
 */
#include "masters/customers/formkategori.h"
#include "core/skema.h"
#include "platform/twips.h"

#include "controls/widgets/glossbutton.h"
#include "controls/layar/kitlayar.h"
#include "masters/families/inti.h"
#include "platform/pesan.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

namespace vandrel {

namespace {

// The role under which each row's rowid is stored on column 0, kept apart from the displayed text.
constexpr int kPeranRowid = Qt::UserRole + 1;

// Twips to pixels.

}  // namespace

QString namaTabelKategori(TabelKategori t) {
    switch (t) {
    case TabelKategori::MasterPelangganWilayah: return QStringLiteral("MasterPelangganWilayah");
    case TabelKategori::MasterPelangganGolongan: return QStringLiteral("MasterPelangganGolongan");
    }
    // Reached only for a value outside the enumerators, which the switch lists in full.
    return {};
}

std::optional<TabelKategori> tabelKategoriDariNama(const QString& nama) {
    // Case-insensitive after trimming: " masterpelangganwilayah " maps to MasterPelangganWilayah.
    const QString n = nama.trimmed();
    for (auto t : {TabelKategori::MasterPelangganWilayah, TabelKategori::MasterPelangganGolongan})
        if (n.compare(namaTabelKategori(t), Qt::CaseInsensitive) == 0) return t;
    return std::nullopt;
}

FormKategori::FormKategori(std::optional<TabelKategori> tabel, QWidget* opener, SumberKoneksi sumber)
    : QWidget(opener, Qt::Window), tabel_(tabel), opener_(opener), sumber_(std::move(sumber)) {
    // Closing destroys the object; a QPointer holding it, like the entry form's kategori_, then
    // turns null, so the next open builds a new editor.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AdMasterPelangganKategori"));
    setWindowTitle(tabel_ ? namaTabelKategori(*tabel_) : QStringLiteral("Form1"));
    setFixedSize(px(4200), px(5000));

    const QColor warna = warnaTema();
    const Warna tema = dariQColor(warna);
    AturLatar(this, warna);

    lv1_ = new QTreeWidget(this);
    lv1_->setObjectName(QStringLiteral("LV1"));
    lv1_->setColumnCount(2);
    lv1_->setHeaderLabels({QString(), QStringLiteral(" ")});
    lv1_->setRootIsDecorated(false);
    lv1_->setUniformRowHeights(true);
    lv1_->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1_->setGeometry(px(120), px(120), px(3960), px(3900));
    lv1_->header()->setStretchLastSection(true);
    // The row number is kept but not seen.
    lv1_->header()->setMinimumSectionSize(0);
    lv1_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    lv1_->header()->resizeSection(0, 0);

    txtKode_ = new QLineEdit(this);
    txtKode_->setObjectName(QStringLiteral("TxtKode"));
    txtKode_->setGeometry(px(120), px(4140), px(2760), px(360));
    connect(txtKode_, &QLineEdit::returnPressed, this, &FormKategori::tambah);

    cmdTambah_ = BuatTombol(this, QStringLiteral("CmdTambah"), QStringLiteral("+"));
    cmdTambah_->setGeometry(px(2970), px(4140), px(510), px(360));
    cmdTambah_->setColorButtonUp(tema);
    connect(cmdTambah_, &GlossButton::Click, this, &FormKategori::tambah);

    cmdHapus_ = BuatTombol(this, QStringLiteral("CmdHapus"), QStringLiteral("-"));
    cmdHapus_->setGeometry(px(3570), px(4140), px(510), px(360));
    cmdHapus_->setColorButtonUp(tema);
    connect(cmdHapus_, &GlossButton::Click, this, &FormKategori::hapus);

    setTabOrder(txtKode_, cmdTambah_);
    setTabOrder(cmdTambah_, cmdHapus_);
    setTabOrder(cmdHapus_, lv1_);
}

FormKategori::~FormKategori() = default;

db::Conn* FormKategori::koneksi() const {
    // An empty sumber_ falls back to the shared connection; a given sumber_ may return nullptr,
    // and then every action changes nothing.
    return sumber_ ? sumber_() : masters::conn().get();
}

void FormKategori::tampilkan() {
    // Only the opener waits for the editor; however the editor goes, its
    // opener is usable again.
    BukaMilik(this, opener_, CaraBlokir::Pembuka);
    IsiLV1();
    txtKode_->setFocus();
}

void FormKategori::IsiLV1() {
    // Cleared first, so no connection, no table or a failed prepare leaves an empty list rather
    // than stale rows.
    lv1_->clear();
    db::Conn* conn = koneksi();
    if (!tabel_ || !conn) return;
    db::Stmt st = conn->prepare(QStringLiteral("SELECT rowid, Kode FROM ") +
                                db::kutipNama(namaTabelKategori(*tabel_)) +
                                QStringLiteral(" ORDER BY rowid"));
    if (!st.ok()) return;
    QList<QTreeWidgetItem*> baris;
    int i = 0;
    while (st.next()) {
        // The shown number counts rows from 1, not the rowid: rowids 3 and 7 show as 1 and 2,
        // while the rowid travels in kPeranRowid.
        auto* item = new QTreeWidgetItem({QString::number(++i), st.value(1).toString()});
        item->setData(0, kPeranRowid, st.value(0));
        baris << item;
    }
    lv1_->addTopLevelItems(baris);
}

QStringList FormKategori::kodeTampil() const {
    QStringList k;
    for (int i = 0; i < lv1_->topLevelItemCount(); ++i) k << lv1_->topLevelItem(i)->text(1);
    return k;
}

void FormKategori::tambah() {
    const QString kode = txtKode_->text().trimmed();
    if (kode.size() > kPanjangTeks) {
        // Too long for the column: say why instead of letting the write fail.
        Pesan::tampil(QStringLiteral("Isian Kode terlalu panjang (paling banyak ") +
                          QString::number(kPanjangTeks) + QStringLiteral(" karakter)."),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        txtKode_->setFocus();
        return;
    }
    db::Conn* conn = koneksi();
    bool ok = false;
    if (tabel_ && conn) {
        ok = conn->exec(QStringLiteral("INSERT INTO ") + db::kutipNama(namaTabelKategori(*tabel_)) +
                            QStringLiteral(" (Kode) VALUES (?)"),
                        {kode});
    }
    // Refilled whether or not the insert succeeded, so the list shows what the table holds; the
    // box is cleared only on success.
    IsiLV1();
    if (!ok) {
        // What was typed stays in the box.
        Pesan::tampil(QStringLiteral("Kode gagal ditambahkan."), PesanTombol::Ok, QString(),
                      PesanIkon::Exclamation);
        return;
    }
    txtKode_->clear();
}

void FormKategori::hapus() {
    QTreeWidgetItem* item = lv1_->currentItem();
    // A current item that is not selected deletes nothing, so a focused row without a selection is
    // safe from the "-" button.
    if (!item || !item->isSelected()) return;
    const QString kode = item->text(1);
    const qint64 rowid = item->data(0, kPeranRowid).toLongLong();
    const PesanJawab j = Pesan::tampil(QStringLiteral("Hapus ") + kode + QStringLiteral("  ?"),
                                       PesanTombol::YesNo, QString(), PesanIkon::Question, 1);
    if (j != PesanJawab::Yes) return;
    db::Conn* conn = koneksi();
    // Without a table or connection, hapusBaris is not called and the failure message shows.
    const bool ok = tabel_ && conn && hapusBaris(*conn, namaTabelKategori(*tabel_), rowid, kode);
    IsiLV1();
    if (!ok)
        Pesan::tampil(QStringLiteral("Data gagal dihapus."), PesanTombol::Ok, QString(),
                      PesanIkon::Exclamation);
}

bool FormKategori::hapusBaris(db::Conn& conn, const QString& tabel, qint64 rowid, const QString&) {
    // Exactly the selected row, also when other rows hold the same code.
    if (!conn.exec(QStringLiteral("DELETE FROM ") + db::kutipNama(tabel) + QStringLiteral(" WHERE rowid = ?"),
                   {rowid}))
        return false;
    // A DELETE that succeeds but removes no row, because the row was already gone, counts as a
    // failure.
    return conn.changes() == 1;
}

bool FormKategori::event(QEvent* e) {
    // Refilled on every activation, so codes added elsewhere meanwhile appear when the user comes
    // back to the window.
    if (e->type() == QEvent::WindowActivate) IsiLV1();
    return QWidget::event(e);
}

void FormKategori::closeEvent(QCloseEvent* e) {
    // Emitted before the base handler accepts the close; the window is then deleted because of
    // WA_DeleteOnClose.
    emit ditutup();
    QWidget::closeEvent(e);
}

}  // namespace vandrel
