#include "dialogfile.h"

#include <QFileDialog>

namespace vandrel {

namespace {
DialogFile::Handler& handler() {
    static DialogFile::Handler h;
    return h;
}
}  // namespace

QString DialogFile::pilih(QWidget* parent, const DialogFilePermintaan& p) {
    if (handler()) return handler()(p);
    QString awal = p.folderAwal;
    if (!p.namaAwal.isEmpty()) awal = awal.isEmpty() ? p.namaAwal : awal + '/' + p.namaAwal;
    if (p.simpan) return QFileDialog::getSaveFileName(parent, p.judul, awal, p.filter);
    return QFileDialog::getOpenFileName(parent, p.judul, awal, p.filter, nullptr,
                                        QFileDialog::ReadOnly);
}

void DialogFile::setHandler(Handler h) { handler() = std::move(h); }

}  // namespace vandrel
