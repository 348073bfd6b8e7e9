#include "startup.h"

#include "global.h"
#include "koneksi.h"
#include "skema.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>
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
    void bukaLokasiDatabase(const QString& alasan) override {
        if (!alasan.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(alasan));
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

QString PesanDatabaseTidakBisaDipakai(const QString& lokasi, const QString& alasan) {
    return QStringLiteral("Database tidak bisa dipakai:\r\n") + lokasi + QStringLiteral("\r\n\r\n") +
           alasan;
}

void JalankanProgram() {
    BacaLokasiDatabase();
    QString alasan;
    if (Koneksi()) {
        if (layar().bukaLogin()) return;
        alasan = QStringLiteral("Tabel pengguna (MasterUser) tidak bisa dibaca: file ini bukan "
                                "database program ini, atau rusak");
    } else if (!G::LokasiDatabase.isEmpty()) {
        alasan = AlasanKoneksiGagal();
    }
    layar().bukaLokasiDatabase(alasan.isEmpty() ? QString()
                                                : PesanDatabaseTidakBisaDipakai(G::LokasiDatabase, alasan));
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
    const auto kunci = KunciInstalasi();
    if (!kunci) return gagal(QStringLiteral("File kunci database (kunci.ini) tidak bisa dibaca"));
    if (QFileInfo::exists(path)) return gagal(QStringLiteral("File sudah ada: ") + path);
    // Made whole under a name of its own and only then given its name: a run
    // cut short leaves no file at `path` that looks like a database.
    const QString sementara = path + QStringLiteral(".baru-%1").arg(::getpid());
    const auto buang = [&sementara] {
        for (const char* akhiran : {"", "-journal", "-wal", "-shm"})
            QFile::remove(sementara + QLatin1String(akhiran));
    };
    buang();
    QString e;
    if (!db::Conn::buat(sementara, *kunci, &e)) {
        buang();
        return gagal(e);
    }
    const QString lama = G::LokasiDatabase;
    G::LokasiDatabase = sementara;
    bool ok = PerbaikiSemuaTabel();
    ok = BuatKolum() && ok;
    e = G::Conn->error();
    G::LokasiDatabase = lama;
    G::Conn = std::make_shared<db::Conn>();  // closes the new file
    if (!ok) {
        buang();
        return gagal(QStringLiteral("Tabel database tidak bisa dibuat: ") + e);
    }
    // A hard link gives the name without replacing a file made meanwhile.
    const QByteArray dari = QFile::encodeName(sementara);
    const QByteArray ke = QFile::encodeName(path);
    if (::link(dari.constData(), ke.constData()) != 0) {
        const bool ada = errno == EEXIST;
        // A file system without hard links: a rename, when the name is free.
        if (!ada && !QFileInfo::exists(path) && ::rename(dari.constData(), ke.constData()) == 0) {
            buang();
            return true;
        }
        buang();
        return gagal(ada ? QStringLiteral("File sudah ada: ") + path
                         : QStringLiteral("File database tidak bisa dibuat: ") + path);
    }
    buang();
    return true;
}

}  // namespace vandrel
