#include "shell/pasang.h"

#include "core/hakuser.h"
#include "core/startup.h"
#include "platform/pesan.h"
#include "shell/frmlogin.h"
#include "shell/frmlokasidatabase.h"

namespace vandrel {

namespace {
struct LayarShell : LayarAwal {
    bool bukaLogin() override {
        // A database whose user table cannot be read is not this program's
        // database: the start-up offers the database location instead.
        if (!JumlahUser()) return false;
        FrmLogin::buka();
        return true;
    }
    void bukaLokasiDatabase(const QString& alasan) override {
        FrmLokasiDatabase::buka();
        if (!alasan.isEmpty())
            Pesan::tampil(alasan, PesanTombol::Ok, QStringLiteral("Koneksi Gagal"), PesanIkon::Exclamation);
    }
};
}  // namespace

void PasangLayarShell() {
    static LayarShell layar;
    setLayarAwal(&layar);
}

}  // namespace vandrel
