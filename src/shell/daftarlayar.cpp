/*
 * Keeps the screens as a static table from name to factory and kind, and passes every opening,
 * finding, loading and closing to the Tuan last set; with none set, they return nullptr or do
 * nothing. Both live in function-local statics, made on first use.
 */
#include "shell/daftarlayar.h"

#include <QHash>

namespace vandrel {

namespace {
struct Entri {
    DaftarLayar::Pabrik pabrik;
    DaftarLayar::Jenis jenis = DaftarLayar::Jenis::Anak;
};
QHash<QString, Entri>& tabel() {
    static QHash<QString, Entri> t;
    return t;
}
DaftarLayar::Tuan*& tuanAktif() {
    static DaftarLayar::Tuan* t = nullptr;
    return t;
}
}  // namespace

void DaftarLayar::daftar(const QString& nama, Pabrik pabrik, Jenis jenis) {
    // insert replaces an earlier entry of the same name, factory and kind together.
    tabel().insert(nama, Entri{std::move(pabrik), jenis});
}

void DaftarLayar::hapus(const QString& nama) { tabel().remove(nama); }

bool DaftarLayar::terdaftar(const QString& nama) {
    auto it = tabel().constFind(nama);
    // An entry whose factory is empty counts as not registered.
    return it != tabel().constEnd() && it->pabrik;
}

DaftarLayar::Jenis DaftarLayar::jenis(const QString& nama) {
    // An unknown name yields a default Entri, so Jenis::Anak.
    return tabel().value(nama).jenis;
}

DaftarLayar::Pabrik DaftarLayar::pabrik(const QString& nama) {
    return tabel().value(nama).pabrik;
}

QWidget* DaftarLayar::buka(const QString& nama) {
    auto* t = tuanAktif();
    return t ? t->bukaLayar(nama) : nullptr;
}

QWidget* DaftarLayar::cari(const QString& nama) {
    auto* t = tuanAktif();
    return t ? t->cariLayar(nama) : nullptr;
}

QWidget* DaftarLayar::muat(const QString& nama) {
    auto* t = tuanAktif();
    return t ? t->muatLayar(nama) : nullptr;
}

void DaftarLayar::tutup(QWidget* layar) {
    if (auto* t = tuanAktif()) t->tutupLayar(layar);
}

void DaftarLayar::fokusDesktop() {
    if (auto* t = tuanAktif()) t->fokusDesktop();
}

QWidget* DaftarLayar::utama() {
    auto* t = tuanAktif();
    return t ? t->jendela() : nullptr;
}

void DaftarLayar::setTuan(Tuan* tuan) { tuanAktif() = tuan; }
DaftarLayar::Tuan* DaftarLayar::tuan() { return tuanAktif(); }

}  // namespace vandrel
