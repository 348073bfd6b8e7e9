#include "shell/admin/ffdbhapus.h"

#include "controls/layar/cobalagi.h"
#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "controls/widgets/glossbutton.h"
#include "core/angka.h"
#include "core/global.h"
#include "platform/pesan.h"
#include "shell/admin/bantuanlayar.h"
#include "shell/admin/logikaadmin.h"
#include "shell/admin/pelarikosongkan.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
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

// Lets the window repaint while a pass runs; clicks and keys wait until
// the pass has ended.
void prosesPesan() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

QString captionKemajuan(const QString& tabel, qint64 i, qint64 n) {
    return QStringLiteral("Prosessing.... ") + tulisAngka(static_cast<long long>(i)) +
           QStringLiteral(" dari seluruhnya ") + tulisAngka(static_cast<long long>(n)) +
           QStringLiteral(", tabel ") + tabel;
}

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
    // While another copy keeps the file the counts are read again from the
    // event loop, the captions shown staying meanwhile.
    if (!hitung_) hitung_ = new CobaLagi([this] { return hitungSekali(); }, this);
    (void)hitung_->mulai();
}

bool FfDbHapus::menghitung() const { return hitung_ && hitung_->menunggu(); }

bool FfDbHapus::hitungSekali() {
    const QStringList& tabel = TabelBisaDikosongkan();
    QStringList n;
    for (int i = 0; i < 5; ++i) {
        n << nJumlah(tabel[i]);
        if (CobaLagi::diulang() && n.back().isEmpty()) return false;
    }
    for (int i = 0; i < 5; ++i)
        cmd_[i]->setCaption(QStringLiteral("Hapus Seluruh Data ") + tabel[i] + QStringLiteral("  (") + n[i] +
                            QStringLiteral(" data)"));
    return true;
}

void FfDbHapus::timerHitungTick() {
    timerHitung_->stop();
    // During a pass the file is held by its worker; the pass counts again
    // at its end.
    if (!sibuk_) HitungJumlah();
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
    // The count the question gives: while another copy keeps the file it
    // is read again behind the wait window; given up, nothing is asked.
    std::optional<qint64> n;
    if (!BacaMenunggu(this, *conn, kTeksTakTerbaca, [&] { n = JumlahBaris(*conn, tabel); })) return;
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
    const HasilKosongkan hasil = jalankanPass(*conn, tabel);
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
    // Counted again after either outcome (the opening's count, when due
    // while the pass ran, waited for it).
    HitungJumlah();
    aturCaption(QString());
}

HasilKosongkan FfDbHapus::jalankanPass(db::Conn& conn, const QString& tabel) {
    // The rows' reading, the deletes, the check and the commit run on a
    // worker: this thread only shows its counts, and keeps painting.
    PelariKosongkan pelari(PelariKosongkan::Permintaan::dari(conn, tabel));
    QPointer<FfDbHapus> diri(this);
    QEventLoop tunggu;
    bool berakhir = false;
    connect(&pelari, &PelariKosongkan::kemajuan, this,
            [this, tabel](qint64 i, qint64 n) { aturCaption(captionKemajuan(tabel, i, n)); });
    connect(&pelari, &PelariKosongkan::berakhir, &tunggu, [&tunggu, &berakhir] {
        berakhir = true;
        tunggu.quit();
    });
    // A window closed under the pass stops it; nothing is deleted then.
    connect(this, &QObject::destroyed, &tunggu, [&tunggu, &pelari] {
        pelari.batalkan();
        tunggu.quit();
    });
    pelari_ = &pelari;
    aturCaption(QStringLiteral("Prosessing.... "));
    if (diri) {
        pelari.mulai();
        tunggu.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop ended otherwise (the program quitting): the pass stops.
    if (!berakhir) {
        pelari.batalkan();
        pelari.tunggu();
    }
    if (diri) pelari_ = nullptr;
    return pelari.hasil();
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
