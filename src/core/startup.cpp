#include "startup.h"

#include "global.h"
#include "koneksi.h"
#include "skema.h"

#include <QFileInfo>
#include <clocale>
#include <cstdio>

namespace vandrel {

namespace G = ModVariableGlobal;

namespace {

struct LayarPengganti : LayarAwal {
    bool bukaLogin() override {
        std::puts("login");
        std::fflush(stdout);
        return true;
    }
    void bukaLokasiDatabase() override {
        std::puts("database location");
        std::fflush(stdout);
    }
};

LayarAwal*& layarTerpasang() {
    static LayarAwal* l = nullptr;
    return l;
}

LayarAwal& layar() {
    static LayarPengganti pengganti;
    return layarTerpasang() ? *layarTerpasang() : pengganti;
}

}  // namespace

void setLayarAwal(LayarAwal* l) { layarTerpasang() = l; }

void IsiVariabelGlobal() {
    G::TemaRibbon = 1;
    G::WarnaTema = QString::number(G::kWarnaTemaAwal);
    G::WarnaBaris1 = QString::number(230 + 256 * 230 + 65536 * 230);
    G::WarnaBaris2 = QString::number(250 + 256 * 250 + 65536 * 255);
    G::NamaProgram = QStringLiteral("Vandrel");
    G::LabelVersi = QStringLiteral("Selasa, 19-09-2023 18:43");
}

void JalankanProgram() {
    BacaLokasiDatabase();
    if (Koneksi() && layar().bukaLogin()) return;
    layar().bukaLokasiDatabase();
}

void MulaiProgram() {
    // The application object has taken the desktop's locale for the C
    // library too; numbers stay in the form they are stored in ("." as the
    // point) for every library the program uses.
    std::setlocale(LC_NUMERIC, "C");
    IsiVariabelGlobal();
    JalankanProgram();
}

bool BuatDatabaseBaru(const QString& path, QString* error) {
    auto gagal = [error](const QString& e) {
        if (error) *error = e;
        return false;
    };
    if (path.trimmed().isEmpty()) return gagal(QStringLiteral("Lokasi database kosong"));
    const auto kunci = BacaKunciDatabase(KunciPercobaan(1, path));
    if (!kunci) return gagal(QStringLiteral("File kunci database (kunci.ini) tidak bisa dibaca"));
    QString e;
    if (!db::Conn::buat(path, *kunci, &e)) return gagal(e);

    const QString lama = G::LokasiDatabase;
    G::LokasiDatabase = path;
    bool ok = PerbaikiSemuaTabel();
    ok = BuatKolum() && ok;
    e = G::Conn->error();
    G::LokasiDatabase = lama;
    G::Conn = std::make_shared<db::Conn>();
    if (!ok) return gagal(QStringLiteral("Tabel database tidak bisa dibuat: ") + e);
    return true;
}

}  // namespace vandrel
