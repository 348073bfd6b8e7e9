#include "shell/admin/ffdbhapus.h"

#include "controls/layar/kitlayar.h"
#include "controls/widgets/glossbutton.h"
#include "core/angka.h"
#include "core/global.h"
#include "platform/jam.h"
#include "platform/pesan.h"
#include "shell/admin/bantuanlayar.h"
#include "shell/admin/logikaadmin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace vandrel {

namespace G = ModVariableGlobal;
using namespace admin;

namespace {
QPointer<FfDbHapus>& terbuka() {
    static QPointer<FfDbHapus> w;
    return w;
}

QString captionIstirahat(const QString& tabel) {
    return QStringLiteral("HAPUS SELURUH DATA  ") + tabel;
}

// Lets the window repaint its caption while a pass runs; clicks and keys
// wait until the pass has ended.
void prosesPesan() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Lets a count that changes row by row through at most once per
// kSelangMs of the clock, and its last value always: a caption set for each
// of many thousand rows would flood the window system.
class PenjarangCaption {
public:
    static constexpr qint64 kSelangMs = 100;

    PenjarangCaption() : terakhir_(kini()) {}
    bool lewat(bool terakhirKali) {
        const qint64 t = kini();
        // A clock set back lets the count through at once.
        if (!terakhirKali && t >= terakhir_ && t - terakhir_ < kSelangMs) return false;
        terakhir_ = t;
        return true;
    }

private:
    static qint64 kini() { return Jam::sekarang().toMSecsSinceEpoch(); }
    qint64 terakhir_;
};
}  // namespace

FfDbHapus::FfDbHapus(QWidget* pemilik) : QWidget(pemilik, Qt::Dialog) {
    setObjectName(QStringLiteral("FfDbHapus"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    JagaJudulKosong(this);
    setFixedSize(460, 380);
    const Warna tema = WarnaTemaAktif();
    AturLatar(this, tema);
    const QStringList& tabel = TabelBisaDikosongkan();
    for (int i = 0; i < 5; ++i) {
        cmd_[i] = BuatTombol(this, QStringLiteral("Cmd") + tabel[i], captionIstirahat(tabel[i]),
                             QRect(20, 20 + 56 * i, 420, 44), tema);
        const QString t = tabel[i];
        connect(cmd_[i], &GlossButton::Click, this, [this, t] { HAPUSDATAMASSAL(t); });
    }
    cmdClose_ = BuatTombol(this, QStringLiteral("CmdClose"), QStringLiteral("Close"),
                           QRect(330, 310, 110, 44), tema);
    connect(cmdClose_, &GlossButton::Click, this, &QWidget::close);

    timerHitung_ = new QTimer(this);
    timerHitung_->setObjectName(QStringLiteral("TimerHitung"));
    timerHitung_->setInterval(500);
    connect(timerHitung_, &QTimer::timeout, this, &FfDbHapus::timerHitungTick);
    timerHitung_->start();
}

FfDbHapus::~FfDbHapus() = default;

FfDbHapus* FfDbHapus::buka() { return BukaSatuJendela(terbuka(), JendelaPemilik()); }

FfDbHapus* FfDbHapus::aktif() { return terbuka(); }

GlossButton* FfDbHapus::CmdTabel(const QString& tabel) const {
    const qsizetype i = TabelBisaDikosongkan().indexOf(tabel);
    return i < 0 ? nullptr : cmd_[i];
}

QString FfDbHapus::nJumlah(const QString& tabel) {
    const auto n = JumlahBaris(G::KoneksiDb(), tabel);
    return n ? tulisAngka(static_cast<long long>(*n)) : QString();
}

void FfDbHapus::HitungJumlah() {
    const QStringList& tabel = TabelBisaDikosongkan();
    for (int i = 0; i < 5; ++i)
        cmd_[i]->setCaption(QStringLiteral("Hapus Seluruh Data ") + tabel[i] + QStringLiteral("  (") +
                            nJumlah(tabel[i]) + QStringLiteral(" data)"));
}

void FfDbHapus::timerHitungTick() {
    timerHitung_->stop();
    HitungJumlah();
}

void FfDbHapus::aturCaption(const QString& caption) {
    setWindowTitle(caption);
    emit captionBerubah(caption);
}

void FfDbHapus::aturTombol(bool aktif) {
    for (GlossButton* b : cmd_) AktifkanTombol(b, aktif);
    AktifkanTombol(cmdClose_, aktif);
}

void FfDbHapus::HAPUSDATAMASSAL(const QString& tabel) {
    if (sibuk_ || !CekHakPengaturan()) return;
    // The shared connection as it is now; the pass keeps it even when
    // another screen reconnects meanwhile.
    std::shared_ptr<db::Conn> conn = G::Conn ? G::Conn : std::make_shared<db::Conn>();
    const auto n = JumlahBaris(*conn, tabel);
    const QString teksN = n ? tulisAngka(static_cast<long long>(*n)) : QString();
    PesanPermintaan tanya;
    tanya.teks = QStringLiteral("HAPUS DATA ") + tabel.toUpper() + QStringLiteral("\n\n\n\n") +
                 QStringLiteral("Apakah Anda Yakin Akan Menghapus Seluruh Isi Tabel Berikut: ") + tabel +
                 QStringLiteral(" sebanyak ") + teksN + QStringLiteral(" record ?") +
                 QStringLiteral("\n\n\n\n") +
                 QStringLiteral("Klik Yes jika ingin menghapus, klik No jika ingin membatalkan !");
    tanya.judul = QStringLiteral("HAPUS DATA");
    tanya.tombol = PesanTombol::YesNo;
    tanya.ikon = PesanIkon::Exclamation;
    tanya.tombolDefault = 2;
    if (Pesan::tampil(tanya) != PesanJawab::Yes) return;

    QPointer<FfDbHapus> diri(this);
    sibuk_ = true;
    aturTombol(false);
    prosesPesan();
    if (!diri) return;
    aturCaption(QStringLiteral("Prosessing.... "));
    PenjarangCaption jarang;
    const HasilKosongkan hasil = KosongkanTabel(*conn, tabel, [diri, tabel, &jarang](qint64 i, qint64 jumlah) {
        if (!diri) return false;
        if (jarang.lewat(i == jumlah))
            diri->aturCaption(QStringLiteral("Prosessing.... ") + tulisAngka(static_cast<long long>(i)) +
                              QStringLiteral(" dari seluruhnya ") +
                              tulisAngka(static_cast<long long>(jumlah)) + QStringLiteral(", tabel ") +
                              tabel);
        prosesPesan();
        // A window closed under the pass stops it; nothing is deleted then.
        return !diri.isNull();
    });
    if (!diri) return;
    sibuk_ = false;
    aturTombol(true);
    if (hasil.berhasil) {
        Pesan::tampil(QStringLiteral("Proses hapus tabel ") + tabel + QStringLiteral(" sebanyak ") +
                          tulisAngka(static_cast<long long>(hasil.n.value_or(0))) +
                          QStringLiteral(" record telah berhasil dilaksanakan!"),
                      PesanTombol::Ok, QStringLiteral("Info"), PesanIkon::Information);
    } else {
        // The database's reason, when it refused, on the lines below.
        Pesan::tampil(QStringLiteral("Proses hapus tabel ") + tabel +
                          QStringLiteral(" belum selesai dilaksanakan!") +
                          (hasil.alasan.isEmpty() ? QString() : QStringLiteral("\n\n") + hasil.alasan),
                      PesanTombol::Ok, QStringLiteral("Info"), PesanIkon::Exclamation);
    }
    if (!diri) return;
    // Counted again after either outcome: a count taken while the pass ran
    // (the opening's count, say) saw rows that were deleted or put back.
    HitungJumlah();
    aturCaption(QString());
}

void FfDbHapus::closeEvent(QCloseEvent* e) {
    if (sibuk_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
    LepasJendela(terbuka(), this);
}

}  // namespace vandrel
