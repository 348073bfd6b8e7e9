#include "masters/families/layarbernama.h"

#include <QMetaObject>
#include <QWidget>

namespace vandrel::masters {

namespace {
PencariLayar& pencari() {
    static PencariLayar f;
    return f;
}
}  // namespace

void setPencariLayar(PencariLayar cari) { pencari() = std::move(cari); }

QWidget* cariLayar(const QString& nama) { return pencari() ? pencari()(nama) : nullptr; }

bool segarkanLayar(const QString& nama) {
    QWidget* w = cariLayar(nama);
    return w && QMetaObject::invokeMethod(w, "IsiLV1", Qt::DirectConnection);
}

}  // namespace vandrel::masters
