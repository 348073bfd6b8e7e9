#include "basisdata.h"
#include "klikbaris.h"
#include "simpanterkunci.h"
#include "tahankunci.h"
#include "tunggu.h"
#include "testsupport.h"
#include "controls/widgets/glossbutton.h"
#include "core/hakuser.h"
#include "core/pengaturan.h"
#include "core/sandi.h"
#include "shell/admin/aauserinput.h"
#include "shell/admin/ffdbhapus.h"
#include "shell/admin/ffpengaturan.h"
#include "shell/admin/ffpengaturanheader.h"
#include "shell/admin/ffrubahpassword.h"
#include "shell/admin/layaradmin.h"
#include "shell/admin/logikaadmin.h"
#include "shell/admin/pelarikosongkan.h"
#include "shell/daftarlayar.h"
#include "shell/frmlogin.h"
#include "shell/frmlokasidatabase.h"
#include "shell/frmutama.h"
#include "shell/sesi.h"
#include "platform/akhirkerja.h"
#include "platform/jam.h"
#include "platform/judulsistem.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include "platform/twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>
#include <string>
#include <memory>

namespace vandrel::test {
namespace {

namespace G = ModVariableGlobal;
using namespace vandrel::admin;

void klik(GlossButton* b) {
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void centang(QCheckBox* k) {
    ASSERT_NE(k, nullptr);
    QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(8, k->height() / 2));
}

void ketik(QLineEdit* e, const QString& teks) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, teks);
}

class LayarAdmin : public BasisDataUji {
protected:
    void SetUp() override {
        BasisDataUji::SetUp();
        IsiVariabelGlobal();
        for (QString* s : {&G::Header1, &G::Header2, &G::Header3, &G::Header4, &G::Header5, &G::Footer1,
                           &G::Footer2, &G::Footer3, &G::Footer4, &G::Footer5})
            s->clear();
        KodeUserAktif().clear();
        BarisUserAktif() = 0;
        LoginDilewati() = false;
    }
    void TearDown() override {
        // Windows closed by the test go now, before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KodeUserAktif().clear();
        BarisUserAktif() = 0;
        LoginDilewati() = false;
        BasisDataUji::TearDown();
    }
    // Adds a user row with the given rights ticked.
    void tambahUser(const QString& kode, const QString& nama, std::initializer_list<const char*> hak,
                    const QString& password = QString()) {
        DataUser d;
        d.kode = kode;
        d.nama = nama;
        for (const char* h : hak) d.hak[DaftarHak().indexOf(QString::fromLatin1(h))] = true;
        ASSERT_EQ(TambahUser(conn(), d, password), HasilSimpan::Tersimpan);
    }
    // Logs in as an administrator (the Pengaturan right).
    void masukAdmin() {
        tambahUser(QStringLiteral("admin"), QStringLiteral("Admin"), {"Pengaturan"}, QStringLiteral("adm"));
        G::UserAktif = QStringLiteral("Admin");
        KodeUserAktif() = QStringLiteral("admin");
    }
    std::unique_ptr<FfPengaturan> bukaHub() {
        auto hub = std::make_unique<FfPengaturan>();
        hub->show();
        return hub;
    }
    QString kolom(const QString& kode, const QString& k) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM MasterUser WHERE Kode = ?").arg(k), {kode})->toString();
    }
    static QStringList isiList(QTreeWidget* lv, int kolom) {
        QStringList out;
        for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(kolom);
        return out;
    }

    ScriptedPesan pesan_;
};

// --- the settings screen -------------------------------------------------

TEST_F(LayarAdmin, HubLoadsItsLabelsAndAnEmptyUserList) {
    G::Header1 = QStringLiteral("PDAM Tirta");
    G::Header3 = QStringLiteral("Jl. Mawar 3");
    auto hub = bukaHub();
    EXPECT_EQ(hub->TxtJudul()->text(), "PENGATURAN");
    EXPECT_EQ(hub->TxtV1()->text(), "Vandrel");
    EXPECT_EQ(hub->TxtV2()->text(), "Versi :  Selasa, 19-09-2023 18:43");
    EXPECT_EQ(hub->TxtLD()->text(), path_);
    EXPECT_EQ(hub->TxtHeader(1)->text(), "PDAM Tirta");
    EXPECT_EQ(hub->TxtHeader(2)->text(), "");
    EXPECT_EQ(hub->TxtHeader(3)->text(), "Jl. Mawar 3");
    QTreeWidget* lv = hub->LV1();
    ASSERT_EQ(lv->columnCount(), 3);
    EXPECT_EQ(lv->headerItem()->text(0), "NO");
    EXPECT_EQ(lv->headerItem()->text(1), "Kode");
    EXPECT_EQ(lv->headerItem()->text(2), "Nama");
    EXPECT_TRUE(lv->isColumnHidden(0));
    EXPECT_EQ(lv->columnWidth(1), 100);
    EXPECT_EQ(lv->columnWidth(2), 166);
    EXPECT_EQ(lv->topLevelItemCount(), 0);

    // Nothing selected: "Hapus" does nothing, "Ubah" opens empty boxes whose
    // save only asks for the code.
    klik(hub->CmdUserHapus());
    EXPECT_TRUE(pesan_.shown().empty());
    klik(hub->CmdUserUbah());
    AaUserInput* ed = hub->editorUser();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->modeEdit());
    EXPECT_EQ(ed->TxtNama()->text(), "");
    klik(ed->CmdSimpanEdit());
    EXPECT_EQ(pesan_.texts(), QStringList{"Isikan Kode"});
    EXPECT_EQ(hitung("MasterUser"), 0);
    ed->close();
}

TEST_F(LayarAdmin, HubListsUsersInTheDatabaseOrderAndDeletesOne) {
    masukAdmin();
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES (' b''1 ', 'Nama B'), ('c', 'C ')"));
    auto hub = bukaHub();
    QTreeWidget* lv = hub->LV1();
    EXPECT_EQ(isiList(lv, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(isiList(lv, 1), (QStringList{"admin", "b'1", "c"}));
    EXPECT_EQ(isiList(lv, 2), (QStringList{"Admin", "Nama B", "C "}));

    // No keeps everything.
    lv->setCurrentItem(lv->topLevelItem(1));
    pesan_.jawab(PesanJawab::No);
    klik(hub->CmdUserHapus());
    ASSERT_EQ(pesan_.shown().size(), 1u);
    EXPECT_EQ(pesan_.last().judul, "Hapus");
    EXPECT_EQ(lv->topLevelItemCount(), 3);
    EXPECT_EQ(hitung("MasterUser"), 3);

    // Yes deletes the row (a code with an apostrophe) and leaves 1 and 3.
    pesan_.jawab(PesanJawab::Yes);
    klik(hub->CmdUserHapus());
    EXPECT_TRUE(pesan_.last().teks.contains("Nama B"));
    EXPECT_EQ(isiList(lv, 0), (QStringList{"1", "3"}));
    EXPECT_EQ(hitung("MasterUser"), 2);
}

// Codes written by another program as bytes that are not UTF-8 (a lone
// 0xC9, as text and as a blob) or with a NUL: the list keeps each code as the
// file holds it, so "Yes" deletes that user and says nothing more.
TEST_F(LayarAdmin, AUserWhoseCodeIsNotUtf8IsDeleted) {
    masukAdmin();
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES (CAST(X'C9' AS TEXT), 'Teks C9'), "
                         "(X'C9', 'Blob C9'), (CAST(X'4100C9' AS TEXT), 'Dengan NUL')"));
    auto hub = bukaHub();
    QTreeWidget* lv = hub->LV1();
    for (const char* nama : {"Dengan NUL", "Blob C9", "Teks C9"}) {
        SCOPED_TRACE(nama);
        const int baris = static_cast<int>(isiList(lv, 2).indexOf(QString::fromLatin1(nama)));
        ASSERT_GT(baris, 0);
        ASSERT_TRUE(KlikBaris(lv, baris));
        pesan_.clear();
        pesan_.jawab(PesanJawab::Yes);
        klik(hub->CmdUserHapus());
        ASSERT_EQ(pesan_.shown().size(), 1u) << pesan_.texts().join("|").toStdString();
        EXPECT_TRUE(pesan_.last().teks.contains(QString::fromLatin1(nama)));
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM MasterUser WHERE Nama = ?"),
                                {QString::fromLatin1(nama)})->toLongLong(), 0);
        EXPECT_FALSE(isiList(lv, 2).contains(QString::fromLatin1(nama)));
    }
    EXPECT_EQ(isiList(lv, 1), QStringList{"admin"});
}

// The settings right's box stands on a light red band: a pixel beside the
// box, right of its caption, is light red, and the rights' boxes are not.
TEST_F(LayarAdmin, TheSettingsBoxStandsOnALightRedBand) {
    masukAdmin();
    auto hub = bukaHub();
    klik(hub->CmdUserTambah());
    QPointer<AaUserInput> ed = hub->editorUser();
    ASSERT_TRUE(ed);
    QCheckBox* k = ed->KotakHak("Pengaturan");
    const QImage g = ed->grab().toImage();
    const int kanan = k->x() + k->width() - 3;
    ASSERT_GT(kanan - k->x(), k->fontMetrics().horizontalAdvance(k->text()) + 30) << "no room right of the caption";
    EXPECT_EQ(g.pixelColor(kanan, k->y() + k->height() / 2), QColor(255, 192, 192));
    EXPECT_EQ(g.pixelColor(k->x() + 1, k->y() + 1), QColor(255, 192, 192));
    QCheckBox* lain = ed->KotakHak("MasterTagihanA");
    const QPoint p = lain->mapTo(ed.data(), QPoint(lain->width() - 3, lain->height() / 2));
    EXPECT_NE(g.pixelColor(p), QColor(255, 192, 192));
    ed->close();
}

TEST_F(LayarAdmin, EditorAddsAUserWithItsRights) {
    masukAdmin();
    auto hub = bukaHub();
    klik(hub->CmdUserTambah());
    AaUserInput* ed = hub->editorUser();
    ASSERT_NE(ed, nullptr);
    EXPECT_FALSE(ed->modeEdit());
    EXPECT_EQ(ed->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(ed->TxtKode()->isVisible());
    for (const QString& k : DaftarHak()) EXPECT_FALSE(ed->KotakHak(k)->isChecked()) << k.toStdString();
    EXPECT_EQ(ed->KotakHak("PembayaranTagihan")->text(), "PembayaranTagihan / Input Meter");
    EXPECT_EQ(ed->KotakHak("MasterWilayahA")->text(), "Tambah");
    EXPECT_EQ(ed->KotakHak("MasterWilayahB")->text(), "Ubah");
    EXPECT_EQ(ed->KotakHak("MasterWilayahC")->text(), "Hapus");

    ketik(ed->TxtNama(), QStringLiteral(" Sri O'Neil "));
    ketik(ed->TxtPassword(), QStringLiteral("rahasia"));
    centang(ed->KotakHak("MasterWilayah"));
    centang(ed->KotakHak("MasterWilayahA"));
    QPointer<AaUserInput> penjaga(ed);
    klik(ed->CmdSimpan());
    QCoreApplication::processEvents();
    EXPECT_TRUE(penjaga.isNull());  // closed after the save
    EXPECT_TRUE(pesan_.shown().empty());

    EXPECT_EQ(kolom("Sri O'Neil", "Nama"), " Sri O'Neil ");
    EXPECT_TRUE(checkPassword("rahasia", kolom("Sri O'Neil", "Password")));
    for (const QString& k : DaftarHak()) {
        const bool diberi = k == "MasterWilayah" || k == "MasterWilayahA";
        EXPECT_EQ(kolom("Sri O'Neil", k), diberi ? "1" : "0") << k.toStdString();
    }
    EXPECT_EQ(isiList(hub->LV1(), 1), (QStringList{"admin", "Sri O'Neil"}));
}

TEST_F(LayarAdmin, PasswordBoxesShowAStarForEachCharacter) {
    masukAdmin();
    auto bintang = [](QLineEdit* e) {
        return e->echoMode() == QLineEdit::Password &&
               e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e) == int('*');
    };
    auto hub = bukaHub();
    hub->tambahUser();
    AaUserInput* ed = hub->editorUser();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(bintang(ed->TxtPassword()));
    ed->close();
    FfRubahPassword pw;
    EXPECT_TRUE(bintang(pw.TxtPasswordLama()));
    EXPECT_TRUE(bintang(pw.TxtPasswordBaru1()));
    EXPECT_TRUE(bintang(pw.TxtPasswordBaru2()));
}

TEST_F(LayarAdmin, EditorRefusesAnEmptyName) {
    masukAdmin();
    auto hub = bukaHub();
    for (const QString& nama : {QString(), QStringLiteral("   ")}) {
        pesan_.clear();
        hub->tambahUser();
        AaUserInput* ed = hub->editorUser();
        ASSERT_NE(ed, nullptr);
        ketik(ed->TxtNama(), nama);
        klik(ed->CmdSimpan());
        EXPECT_EQ(pesan_.texts(), QStringList{"Isikan Kode"});
        EXPECT_EQ(pesan_.last().judul, "");
        EXPECT_EQ(hitung("MasterUser"), 1);
        ed->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(LayarAdmin, EditorEditsAUserAndShowsItsRightsBack) {
    masukAdmin();
    tambahUser(QStringLiteral("budi"), QStringLiteral("Budi"), {"MasterTagihan", "MasterTagihanC", "PembayaranTagihanB"},
               QStringLiteral("lama"));
    auto hub = bukaHub();
    hub->LV1()->setCurrentItem(hub->LV1()->topLevelItem(1));
    klik(hub->CmdUserUbah());
    AaUserInput* ed = hub->editorUser();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->modeEdit());
    EXPECT_FALSE(ed->CmdSimpan()->isVisible());
    EXPECT_TRUE(ed->CmdSimpanEdit()->isVisible());
    EXPECT_EQ(ed->TxtNama()->text(), "Budi");
    EXPECT_EQ(ed->TxtKode()->text(), "budi");
    EXPECT_EQ(ed->TxtPassword()->text(), "");  // never shown
    for (const QString& k : DaftarHak()) {
        const bool diberi = k == "MasterTagihan" || k == "MasterTagihanC" || k == "PembayaranTagihanB";
        EXPECT_EQ(ed->KotakHak(k)->isChecked(), diberi) << k.toStdString();
    }
    ketik(ed->TxtNama(), QStringLiteral("Budi Santoso"));
    centang(ed->KotakHak("MasterTagihanC"));
    centang(ed->KotakHak("Pengaturan"));
    klik(ed->CmdSimpanEdit());
    EXPECT_TRUE(pesan_.shown().empty());
    EXPECT_EQ(hitung("MasterUser"), 2);
    EXPECT_EQ(kolom("budi", "Nama"), "Budi Santoso");
    EXPECT_EQ(kolom("budi", "MasterTagihanC"), "0");
    EXPECT_EQ(kolom("budi", "Pengaturan"), "1");
    EXPECT_TRUE(checkPassword("lama", kolom("budi", "Password")));  // empty box keeps it
    EXPECT_EQ(isiList(hub->LV1(), 2), (QStringList{"Admin", "Budi Santoso"}));

    // Read back through the rights lookup.
    const HakUser hak = BacaHakUser(QStringLiteral("budi"));
    EXPECT_TRUE(hak.boleh("Pengaturan"));
    EXPECT_TRUE(hak.boleh("MasterTagihan"));
    EXPECT_FALSE(hak.boleh("MasterTagihan", "C"));
    EXPECT_TRUE(hak.boleh("PembayaranTagihan", "B"));

    // Untick everything, with a new password.
    hub->LV1()->setCurrentItem(hub->LV1()->topLevelItem(1));
    hub->ubahUser();
    ed = hub->editorUser();
    ASSERT_NE(ed, nullptr);
    for (const QString& k : DaftarHak()) ed->KotakHak(k)->setChecked(false);
    ketik(ed->TxtPassword(), QStringLiteral("baru"));
    klik(ed->CmdSimpanEdit());
    for (const QString& k : DaftarHak()) EXPECT_EQ(kolom("budi", k), "0") << k.toStdString();
    EXPECT_TRUE(checkPassword("baru", kolom("budi", "Password")));
}

TEST_F(LayarAdmin, ARenamedUserCannotBeTakenOverByANewOneOfItsOldName) {
    masukAdmin();
    auto hub = bukaHub();
    hub->tambahUser();
    AaUserInput* ed = hub->editorUser();
    ketik(ed->TxtNama(), QStringLiteral("Kasir"));
    for (const QString& k : DaftarHak()) ed->KotakHak(k)->setChecked(true);
    klik(ed->CmdSimpan());
    QCoreApplication::processEvents();
    hub->LV1()->setCurrentItem(hub->LV1()->topLevelItem(1));
    hub->ubahUser();
    ed = hub->editorUser();
    ketik(ed->TxtNama(), QStringLiteral("Boss"));
    klik(ed->CmdSimpanEdit());
    QCoreApplication::processEvents();
    ASSERT_TRUE(pesan_.shown().empty());

    hub->tambahUser();
    QPointer<AaUserInput> baru = hub->editorUser();
    ketik(baru->TxtNama(), QStringLiteral("kasir"));
    klik(baru->CmdSimpan());
    QCoreApplication::processEvents();
    EXPECT_EQ(pesan_.texts(),
              QStringList{"Nama atau kode pengguna sudah dipakai pengguna lain, tidak ada yang disimpan."});
    EXPECT_TRUE(baru);  // stays open for another name
    EXPECT_EQ(hitung("MasterUser"), 2);
    EXPECT_EQ(isiList(hub->LV1(), 2), (QStringList{"Admin", "Boss"}));
    baru->close();
}

TEST_F(LayarAdmin, TwinUsersOfAnOlderFileAreEditedAndDeletedByTheirRow) {
    masukAdmin();
    jalan(QStringLiteral("DROP INDEX MasterUser_Kode_unik"));
    jalan(QStringLiteral("DROP INDEX MasterUser_Nama_unik"));
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, Pengaturan) VALUES ('Kasir', 'Boss', '1'), "
                         "('Kasir', 'Kasir', '0')"));
    auto hub = bukaHub();
    hub->LV1()->setCurrentItem(hub->LV1()->topLevelItem(2));
    hub->ubahUser();
    AaUserInput* ed = hub->editorUser();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->TxtNama()->text(), "Kasir");
    EXPECT_FALSE(ed->KotakHak("Pengaturan")->isChecked());
    ed->close();
    QCoreApplication::processEvents();

    pesan_.jawab(PesanJawab::Yes);
    hub->LV1()->setCurrentItem(hub->LV1()->topLevelItem(2));
    klik(hub->CmdUserHapus());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT group_concat(Nama) FROM MasterUser"))->toString(),
              "Admin,Boss");
}

// Passwords are kept as hashes: a long one is stored whole and logs in.
TEST_F(LayarAdmin, ALongPasswordIsNeverCutShort) {
    masukAdmin();
    const QString panjang = QString(300, QLatin1Char('p')) + QStringLiteral("akhir");
    auto hub = bukaHub();
    hub->tambahUser();
    AaUserInput* ed = hub->editorUser();
    ketik(ed->TxtNama(), QStringLiteral("Panjang"));
    ed->TxtPassword()->setText(panjang);
    EXPECT_EQ(ed->TxtPassword()->text(), panjang);
    klik(ed->CmdSimpan());
    QCoreApplication::processEvents();
    ASSERT_TRUE(pesan_.shown().empty());
    EXPECT_TRUE(CocokLogin(QStringLiteral("Panjang"), panjang).has_value());
    EXPECT_FALSE(CocokLogin(QStringLiteral("Panjang"), panjang.left(250)).has_value());
    // The login's box and the change of password's boxes take it whole too.
    FrmLogin login;
    login.TxtPassword()->setText(panjang);
    EXPECT_EQ(login.TxtPassword()->text(), panjang);
    FfRubahPassword ganti(nullptr);
    for (QLineEdit* e : ganti.findChildren<QLineEdit*>())
        if (e->echoMode() == QLineEdit::Password) {
            e->setText(panjang);
            EXPECT_EQ(e->text(), panjang) << e->objectName().toStdString();
        }
}

TEST_F(LayarAdmin, EditorReportsAWriteTheDatabaseRefusesAndStaysOpen) {
    masukAdmin();
    jalan(QStringLiteral("CREATE TRIGGER tolak BEFORE INSERT ON MasterUser BEGIN SELECT RAISE(ABORT, 'x'); END"));
    auto hub = bukaHub();
    hub->tambahUser();
    QPointer<AaUserInput> ed = hub->editorUser();
    ASSERT_TRUE(ed);
    ketik(ed->TxtNama(), QStringLiteral("Baru"));
    klik(ed->CmdSimpan());
    QCoreApplication::processEvents();
    EXPECT_EQ(pesan_.texts(), QStringList{"Data pengguna gagal disimpan."});
    EXPECT_TRUE(ed);
    EXPECT_EQ(hitung("MasterUser"), 1);

    // Once the database takes it, the name typed last is the code too.
    jalan(QStringLiteral("DROP TRIGGER tolak"));
    ketik(ed->TxtNama(), QStringLiteral(" Baru Sekali "));
    klik(ed->CmdSimpan());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ed.isNull());
    EXPECT_EQ(hitung("MasterUser"), 2);
    EXPECT_EQ(kolom(QStringLiteral("Baru Sekali"), QStringLiteral("Nama")), " Baru Sekali ");
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM MasterUser WHERE Kode = 'Baru'"))->toLongLong(), 0);
}

TEST_F(LayarAdmin, TheSettingsRightIsCheckedWhenTheScreenAndItsActionsOpen) {
    masukAdmin();
    tambahUser(QStringLiteral("kasir"), QStringLiteral("Kasir"), {"MasterTagihan"});
    G::UserAktif = QStringLiteral("Kasir");
    KodeUserAktif() = QStringLiteral("kasir");
    EXPECT_EQ(BuatFfPengaturan(), nullptr);
    EXPECT_EQ(pesan_.texts(), QStringList{"Anda tidak mempunyai hak akses Pengaturan."});

    // A screen opened while the right was there: the right is gone now.
    G::UserAktif = QStringLiteral("Admin");
    KodeUserAktif() = QStringLiteral("admin");
    std::unique_ptr<QWidget> w(BuatFfPengaturan());
    ASSERT_NE(w, nullptr);
    auto* hub = static_cast<FfPengaturan*>(w.get());
    jalan(QStringLiteral("UPDATE MasterUser SET Pengaturan = '0' WHERE Kode = 'admin'"));
    pesan_.clear();
    hub->tambahUser();
    hub->ubahHeader();
    hub->hapusData();
    EXPECT_EQ(hub->editorUser(), nullptr);
    EXPECT_EQ(FfPengaturanHeader::aktif(), nullptr);
    EXPECT_EQ(FfDbHapus::aktif(), nullptr);
    EXPECT_EQ(pesan_.shown().size(), 3u);

    // Nobody logged in with users present: no rights.
    G::UserAktif.clear();
    KodeUserAktif().clear();
    EXPECT_EQ(BuatFfPengaturan(), nullptr);
}

// Presses `tekan` while another copy keeps the file of `path` locked, the
// wait ended as `akhir` says (the limit: 300 ms); the lock is gone and the
// wait window closed when it returns.
test::HasilTunggu TekanSaatTerkunci(const QString& path, test::AkhirTunggu akhir, const std::function<void()>& tekan) {
    test::TungguKunciUji tunggu(akhir == test::AkhirTunggu::Batas ? 300 : test::kBatasTungguUjiMs);
    test::TahanKunci kunci(path, KunciInstalasi().value_or(QString()));
    EXPECT_TRUE(kunci.ok()) << kunci.error().toStdString();
    if (!kunci.ok()) return {};
    const test::HasilTunggu h = test::SimpanSaatTerkunci(kunci, akhir, tekan);
    kunci.lepas();
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.tampak);
    EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
    return h;
}

// Work of the settings screens pressed while another copy keeps the file,
// for each end of the wait.
class LayarAdminTerkunci : public LayarAdmin, public ::testing::WithParamInterface<test::AkhirTunggu> {};

const QString kDikunci = "Data tidak dapat dibaca dari database.\r\nFile database sedang dikunci oleh program lain";

// The settings screen opened while another copy keeps the file longer than
// the old wait: the window answers behind the wait window and the screen
// opens once the lock goes; Batal or the limit opens nothing and says the
// file is locked, never a missing right.
TEST_P(LayarAdminTerkunci, TheSettingsRightIsReadWhenTheLockGoes) {
    const test::AkhirTunggu akhir = GetParam();
    masukAdmin();
    std::unique_ptr<QWidget> w;
    const test::HasilTunggu h = TekanSaatTerkunci(path_, akhir, [&w] { w.reset(BuatFfPengaturan()); });
    EXPECT_LT(h.celahTungguMs, test::CelahLoop::kBatasMs);
    const bool buka = akhir == test::AkhirTunggu::Lepas;
    EXPECT_EQ(w != nullptr, buka);
    EXPECT_EQ(pesan_.texts(), buka ? QStringList() : QStringList{kDikunci});
}

// --- nobody locked out of the settings ------------------------------------

// What the user table holds: "Kode:Pengaturan" of each row, in its order.
class TanpaPengaturan : public LayarAdmin {
protected:
    QStringList isiTabel() {
        QStringList out;
        const auto rs = conn().query(QStringLiteral("SELECT Kode, Pengaturan FROM MasterUser ORDER BY rowid"));
        for (int r = 0; r < rs.jumlah(); ++r) out << rs.nilai(r, 0).toString() + ":" + rs.nilai(r, 1).toString();
        return out;
    }
    // Selects row `i` of the hub's list and opens the editor with "Ubah".
    AaUserInput* ubahLewatKlik(FfPengaturan* hub, int i) {
        EXPECT_TRUE(KlikBaris(hub->LV1(), i));
        klik(hub->CmdUserUbah());
        return hub->editorUser();
    }
    // Selects row `i` and deletes it with "Hapus", answering Yes.
    void hapusLewatKlik(FfPengaturan* hub, int i) {
        ASSERT_TRUE(KlikBaris(hub->LV1(), i));
        pesan_.jawab(PesanJawab::Yes);
        klik(hub->CmdUserHapus());
    }
};

TEST_F(TanpaPengaturan, TheFirstUserWithoutTheSettingsRightIsRefused) {
    LoginDilewati() = true;  // no users: the program opened without a login
    auto hub = bukaHub();
    klik(hub->CmdUserTambah());
    QPointer<AaUserInput> ed = hub->editorUser();
    ASSERT_TRUE(ed);
    ketik(ed->TxtNama(), QStringLiteral("Kasir"));
    centang(ed->KotakHak("MasterTagihan"));
    klik(ed->CmdSimpan());
    QCoreApplication::processEvents();
    EXPECT_EQ(pesan_.texts(), QStringList{"Minimal satu user harus mempunyai hak Pengaturan."});
    ASSERT_TRUE(ed);  // the form stays open
    EXPECT_EQ(hitung("MasterUser"), 0);
    EXPECT_EQ(hub->LV1()->topLevelItemCount(), 0);

    // With the right ticked the same user is saved.
    pesan_.clear();
    centang(ed->KotakHak("Pengaturan"));
    klik(ed->CmdSimpan());
    QCoreApplication::processEvents();
    EXPECT_TRUE(pesan_.shown().empty());
    EXPECT_TRUE(ed.isNull());
    EXPECT_EQ(isiTabel(), QStringList{"Kasir:1"});
}

TEST_F(TanpaPengaturan, TheRightIsNotTakenFromItsLastHolder) {
    masukAdmin();
    tambahUser(QStringLiteral("kasir"), QStringLiteral("Kasir"), {"MasterTagihan"});
    auto hub = bukaHub();
    QPointer<AaUserInput> ed = ubahLewatKlik(hub.get(), 0);
    ASSERT_TRUE(ed);
    ASSERT_EQ(ed->TxtNama()->text(), "Admin");
    centang(ed->KotakHak("Pengaturan"));
    klik(ed->CmdSimpanEdit());
    QCoreApplication::processEvents();
    EXPECT_EQ(pesan_.texts(), QStringList{"Minimal satu user harus mempunyai hak Pengaturan."});
    ASSERT_TRUE(ed);
    EXPECT_EQ(isiTabel(), (QStringList{"admin:1", "kasir:0"}));
    ed->close();
    QCoreApplication::processEvents();

    // Once the cashier holds it too, the administrator may give it up.
    pesan_.clear();
    ed = ubahLewatKlik(hub.get(), 1);
    ASSERT_TRUE(ed);
    centang(ed->KotakHak("Pengaturan"));
    klik(ed->CmdSimpanEdit());
    QCoreApplication::processEvents();
    ed = ubahLewatKlik(hub.get(), 0);
    ASSERT_TRUE(ed);
    centang(ed->KotakHak("Pengaturan"));
    klik(ed->CmdSimpanEdit());
    QCoreApplication::processEvents();
    EXPECT_TRUE(pesan_.texts().isEmpty()) << pesan_.texts().join("|").toStdString();
    EXPECT_EQ(isiTabel(), (QStringList{"admin:0", "kasir:1"}));
}

TEST_F(TanpaPengaturan, TheLastHolderIsNotDeletedButEveryUserMayBe) {
    masukAdmin();
    tambahUser(QStringLiteral("kasir"), QStringLiteral("Kasir"), {"MasterTagihan"});
    auto hub = bukaHub();
    hapusLewatKlik(hub.get(), 0);
    // Refused before anything is asked, saying which user goes last.
    ASSERT_EQ(pesan_.shown().size(), 1u);
    EXPECT_EQ(pesan_.last().teks,
              "Minimal satu user harus mempunyai hak Pengaturan.\r\nUntuk menghapus semua user, hapus user "
              "lain lebih dahulu; pemegang hak Pengaturan dihapus paling akhir.");
    EXPECT_EQ(pesan_.last().ikon, PesanIkon::Exclamation);
    EXPECT_EQ(isiTabel(), (QStringList{"admin:1", "kasir:0"}));
    EXPECT_EQ(isiList(hub->LV1(), 1), (QStringList{"admin", "kasir"}));

    // The cashier first, then the administrator: nobody is left, and the
    // next start opens without a login.
    pesan_.clear();
    hapusLewatKlik(hub.get(), 1);
    hapusLewatKlik(hub.get(), 0);
    EXPECT_EQ(pesan_.shown().size(), 2u);  // the two questions only
    EXPECT_EQ(hitung("MasterUser"), 0);
    EXPECT_EQ(hub->LV1()->topLevelItemCount(), 0);
}

// While the question is open another copy deletes the listed user and adds
// another, who takes the same rowid: "Yes" deletes nobody, and the list
// shows the users as they are.
TEST_F(TanpaPengaturan, AUserReplacedWhileTheQuestionIsOpenStays) {
    masukAdmin();
    tambahUser(QStringLiteral("kasir"), QStringLiteral("Kasir"), {"MasterTagihan"});
    auto hub = bukaHub();
    ASSERT_TRUE(KlikBaris(hub->LV1(), 1));
    QStringList ditanya;
    Pesan::setHandler([&](const PesanPermintaan& p) {
        ditanya << p.teks;
        if (p.judul == QLatin1String("Hapus")) {
            jalan(QStringLiteral("DELETE FROM MasterUser WHERE Kode = 'kasir'"));
            tambahUser(QStringLiteral("tamu"), QStringLiteral("Tamu"), {});
        }
        return PesanJawab::Yes;
    });
    klik(hub->CmdUserHapus());
    Pesan::setHandler([](const PesanPermintaan& p) { return Pesan::jawabanDefault(p); });
    // The question, then what happened: nobody was deleted.
    ASSERT_EQ(ditanya.size(), 2);
    EXPECT_TRUE(ditanya[0].contains("Kasir"));
    EXPECT_EQ(ditanya[1], "Data pengguna tidak ditemukan, tidak ada yang dihapus.");
    EXPECT_EQ(isiTabel(), (QStringList{"admin:1", "tamu:0"}));
    EXPECT_EQ(isiList(hub->LV1(), 1), (QStringList{"admin", "tamu"}));
}

// Two copies each take the right from a different one of its two holders
// at the same time: the one that writes second sees the other's change and
// is refused, so one holder is left.
TEST_F(TanpaPengaturan, TwoCopiesAtOnceLeaveAHolder) {
    masukAdmin();
    tambahUser(QStringLiteral("budi"), QStringLiteral("Budi"), {"Pengaturan"});
    auto hub = bukaHub();
    QPointer<AaUserInput> ed = ubahLewatKlik(hub.get(), 0);
    ASSERT_TRUE(ed);
    centang(ed->KotakHak("Pengaturan"));

    // The other copy is in the middle of its own save, taking Budi's right.
    db::Conn lain;
    ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(""))) << lain.error().toStdString();
    auto t = std::make_unique<db::Transaksi>(lain);
    ASSERT_TRUE(t->ok()) << lain.error().toStdString();
    DataUser budi = *BacaUser(lain, QStringLiteral("budi"));
    budi.hak[0] = false;
    ASSERT_EQ(UbahUser(lain, QStringLiteral("budi"), budi, std::nullopt), HasilSimpan::Tersimpan);
    // It finishes while this copy's save waits for the file behind the wait
    // window.
    bool ditunggu = false;
    test::TungguKunciUji penunggu(100000);
    test::CelahLoop celah([&] {
        if (!ditunggu && test::JendelaTungguTampil()) {
            ditunggu = true;
            EXPECT_TRUE(t->commit()) << lain.error().toStdString();
        }
    });
    klik(ed->CmdSimpanEdit());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ditunggu);
    EXPECT_EQ(pesan_.texts(), QStringList{"Minimal satu user harus mempunyai hak Pengaturan."});
    EXPECT_TRUE(ed);
    EXPECT_EQ(isiTabel(), (QStringList{"admin:1", "budi:0"}));
}

TEST_F(LayarAdmin, LetterheadIsSavedReloadedAndShownOnTheHub) {
    masukAdmin();
    G::Header1 = QStringLiteral("lama 1");
    G::Footer5 = QStringLiteral("lama f5");
    auto hub = bukaHub();
    klik(hub->CmdHeaderUbah());
    FfPengaturanHeader* ed = hub->editorHeader();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->windowTitle(), "Instansi");
    EXPECT_EQ(ed->windowModality(), Qt::NonModal);
    EXPECT_EQ(ed->TxtHeader(1)->text(), "lama 1");
    EXPECT_EQ(ed->TxtHeader(15)->text(), "lama f5");
    const int nomor[10] = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    for (int n : nomor) ketik(ed->TxtHeader(n), QStringLiteral(" Baris %1 d'Or ").arg(n));
    QPointer<FfPengaturanHeader> penjaga(ed);
    klik(ed->CmdSimpanEdit());
    QCoreApplication::processEvents();
    EXPECT_TRUE(penjaga.isNull());
    EXPECT_TRUE(pesan_.shown().empty());

    const QString* global[10] = {&G::Header1, &G::Header2, &G::Header3, &G::Header4, &G::Header5,
                                 &G::Footer1, &G::Footer2, &G::Footer3, &G::Footer4, &G::Footer5};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(*global[i], QStringLiteral(" Baris %1 d'Or ").arg(nomor[i]));
    EXPECT_EQ(hub->TxtHeader(1)->text(), " Baris 1 d'Or ");
    EXPECT_EQ(hub->TxtHeader(3)->text(), " Baris 3 d'Or ");

    // The globals come back from the row; a second save keeps one row.
    for (QString* s : {&G::Header1, &G::Footer5}) s->clear();
    BacaPengaturanHeader();
    EXPECT_EQ(G::Header1, " Baris 1 d'Or ");
    EXPECT_EQ(G::Footer5, " Baris 15 d'Or ");
    hub->ubahHeader();
    ed = hub->editorHeader();
    ketik(ed->TxtHeader(2), QStringLiteral("dua"));
    klik(ed->CmdSimpanEdit());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM Pengaturan"))->toLongLong(), 1);
    EXPECT_EQ(G::Header2, "dua");
    EXPECT_EQ(hub->TxtHeader(2)->text(), "dua");
}

TEST_F(LayarAdmin, LetterheadKeluarChangesNothingAndAFailedSaveIsReported) {
    masukAdmin();
    G::Header1 = QStringLiteral("tetap");
    auto hub = bukaHub();
    hub->ubahHeader();
    FfPengaturanHeader* ed = hub->editorHeader();
    ketik(ed->TxtHeader(1), QStringLiteral("berubah"));
    klik(ed->CmdKeluar());
    QCoreApplication::processEvents();
    EXPECT_EQ(FfPengaturanHeader::aktif(), nullptr);
    EXPECT_EQ(G::Header1, "tetap");
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM Pengaturan"))->toLongLong(), 0);

    jalan(QStringLiteral("DROP TABLE Pengaturan"));
    hub->ubahHeader();
    ed = hub->editorHeader();
    ketik(ed->TxtHeader(1), QStringLiteral("berubah"));
    klik(ed->CmdSimpanEdit());
    EXPECT_EQ(pesan_.texts(), QStringList{"Header gagal disimpan."});
    EXPECT_EQ(G::Header1, "tetap");
    EXPECT_EQ(FfPengaturanHeader::aktif(), ed);
    ed->close();
}

// The letterhead saved while another copy keeps the file longer than the
// old wait: the window answers behind the wait window and the lines are
// written once the lock goes; Batal or the limit writes nothing, says the
// file is locked and leaves the editor open.
TEST_P(LayarAdminTerkunci, TheLetterheadIsSavedWhenTheLockGoes) {
    const test::AkhirTunggu akhir = GetParam();
    // Every right without a read: the save is the press's only write.
    LoginDilewati() = true;
    G::Header1 = QStringLiteral("tetap");
    auto hub = bukaHub();
    hub->ubahHeader();
    QPointer<FfPengaturanHeader> ed = hub->editorHeader();
    ASSERT_TRUE(ed);
    ketik(ed->TxtHeader(1), QStringLiteral("baru"));
    const test::HasilTunggu h = TekanSaatTerkunci(path_, akhir, [&ed] { klik(ed->CmdSimpanEdit()); });
    EXPECT_LT(h.celahTungguMs, test::CelahLoop::kBatasMs);
    const bool simpan = akhir == test::AkhirTunggu::Lepas;
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM Pengaturan"))->toLongLong(), simpan ? 1 : 0);
    EXPECT_EQ(G::Header1, simpan ? "baru" : "tetap");
    EXPECT_EQ(ed.isNull(), simpan);
    EXPECT_EQ(pesan_.texts(), simpan ? QStringList()
                                     : QStringList{"Header gagal disimpan.\n\nFile database sedang dikunci oleh program lain"});
    if (ed) ed->close();
}

// A new user saved while another copy keeps the file longer than the old
// wait: the password is hashed once, the window answers behind the wait
// window and the row is written once when the lock goes; Batal or the limit
// writes nothing, names the lock and leaves the editor open.
TEST_P(LayarAdminTerkunci, ANewUserIsSavedOnceWhenTheLockGoes) {
    const test::AkhirTunggu akhir = GetParam();
    // Every right without a read: the save is the press's only write.
    LoginDilewati() = true;
    auto hub = bukaHub();
    klik(hub->CmdUserTambah());
    QPointer<AaUserInput> ed = hub->editorUser();
    ASSERT_TRUE(ed);
    ketik(ed->TxtNama(), QStringLiteral("Sri"));
    ketik(ed->TxtPassword(), QStringLiteral("rahasia"));
    centang(ed->KotakHak("Pengaturan"));
    const test::HasilTunggu h = TekanSaatTerkunci(path_, akhir, [&ed] { klik(ed->CmdSimpan()); });
    // The password is hashed once, before the first try.
    EXPECT_LT(h.celahSejakTampilMs, test::CelahLoop::kBatasMs);
    const bool simpan = akhir == test::AkhirTunggu::Lepas;
    EXPECT_EQ(hitung("MasterUser"), simpan ? 1 : 0);
    if (simpan) {
        EXPECT_TRUE(checkPassword("rahasia", kolom("Sri", "Password")));
    }
    EXPECT_EQ(ed.isNull(), simpan);
    EXPECT_EQ(pesan_.texts(), simpan ? QStringList()
                                     : QStringList{"Data pengguna gagal disimpan.\n\nFile database sedang dikunci oleh program lain"});
    if (ed) ed->close();
}

INSTANTIATE_TEST_SUITE_P(Kunci, LayarAdminTerkunci,
                         ::testing::Values(test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal, test::AkhirTunggu::Batas),
                         [](const auto& info) { return test::namaAkhir(info.param); });

TEST_F(LayarAdmin, RepairTableRebuildsSilently) {
    masukAdmin();
    jalan(QStringLiteral("DROP TABLE MasterWilayah"));
    auto hub = bukaHub();
    klik(hub->CmdRepairTable());
    EXPECT_TRUE(pesan_.shown().empty());
    EXPECT_TRUE(G::KoneksiDb().adaTabel(QStringLiteral("MasterWilayah")));
    EXPECT_EQ(hitung("MasterUser"), 1);
}

TEST_F(LayarAdmin, CloseButtonSitsFromTheOuterBottomRightCorner) {
    // A child screen: the corner is the child window's, frame included.
    QMdiArea area;
    area.resize(1200, 900);
    auto* hub = new FfPengaturan();
    QMdiSubWindow* sub = area.addSubWindow(hub);
    area.show();
    sub->resize(1000, 700);
    ASSERT_LT(hub->height(), 700);
    EXPECT_EQ(hub->CmdKeluar()->pos(), QPoint(px(1000 * 15 - 1600), px(700 * 15 - 1000)));
    EXPECT_EQ(hub->CmdKeluar()->caption(), "Tutup");
    // A screen that is a window of its own: its frame's corner.
    auto sendiri = bukaHub();
    sendiri->resize(1000, 700);
    const QSize luar = sendiri->frameGeometry().size();
    EXPECT_EQ(sendiri->CmdKeluar()->pos(),
              QPoint(px(luar.width() * 15 - 1600), px(luar.height() * 15 - 1000)));
}

// --- the change of password ---------------------------------------------

class GantiPasswordLayar : public LayarAdmin {
protected:
    void SetUp() override {
        LayarAdmin::SetUp();
        tambahUser(QStringLiteral("ani"), QStringLiteral("Ani"), {"Pengaturan"}, QStringLiteral("lama"));
        tambahUser(QStringLiteral("tono"), QStringLiteral("Tono"), {}, QStringLiteral("t"));
        G::UserAktif = QStringLiteral("Ani");
        KodeUserAktif() = QStringLiteral("ani");
        layar_ = std::make_unique<FfRubahPassword>();
        layar_->show();
    }
    // Types the name into the name box as a user does and leaves it with
    // Tab, then the passwords, then a click on "Rubah".
    void isi(const QString& nama, const QString& lama, const QString& b1, const QString& b2) {
        QLineEdit* kotakNama = layar_->TxtNama()->lineEdit();
        QApplication::setActiveWindow(layar_.get());
        QTest::mouseClick(kotakNama, Qt::LeftButton, {}, kotakNama->rect().center());
        kotakNama->selectAll();
        // Letters beyond ASCII arrive as the text of a key without a code,
        // as a keyboard layout sends them.
        for (const QChar c : nama) {
            if (c.unicode() < 128)
                QTest::keyClicks(kotakNama, QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, kotakNama, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(kotakNama, Qt::Key_Tab);
        ketik(layar_->TxtPasswordLama(), lama);
        ketik(layar_->TxtPasswordBaru1(), b1);
        ketik(layar_->TxtPasswordBaru2(), b2);
        klik(layar_->CmdRubah());
    }
    QString passwordAni() { return kolom(QStringLiteral("ani"), QStringLiteral("Password")); }
    std::unique_ptr<FfRubahPassword> layar_;
};

// A change of password pressed while another copy keeps the file longer
// than the old wait: the window answers behind the wait window and the new
// password is stored when the lock goes; Batal or the limit stores nothing
// and names the lock.
class GantiPasswordTerkunci : public GantiPasswordLayar, public ::testing::WithParamInterface<test::AkhirTunggu> {};

TEST_P(GantiPasswordTerkunci, TheNewPasswordIsStoredWhenTheLockGoes) {
    const test::AkhirTunggu akhir = GetParam();
    const QString lama = passwordAni();
    const test::HasilTunggu h = TekanSaatTerkunci(path_, akhir, [this] { isi("Ani", "lama", "baru", "baru"); });
    EXPECT_LT(h.celahTungguMs, test::CelahLoop::kBatasMs);
    const bool simpan = akhir == test::AkhirTunggu::Lepas;
    EXPECT_EQ(checkPassword("baru", passwordAni()), simpan);
    if (!simpan) {
        EXPECT_EQ(passwordAni(), lama);
    }
    EXPECT_EQ(pesan_.texts(), simpan ? QStringList{"  Password berhasil dirubah          "} : QStringList{kDikunci});
}

// The write of the change met another copy's save after the check (the
// file read, the old password checked): it waits behind the wait window
// without checking again at every try, and stores the password once the
// other save ends.
INSTANTIATE_TEST_SUITE_P(Kunci, GantiPasswordTerkunci,
                         ::testing::Values(test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal, test::AkhirTunggu::Batas),
                         [](const auto& info) { return test::namaAkhir(info.param); });

// The names read again while another copy keeps the file longer than the
// old wait: the window answers, the names held and a name typed meanwhile
// stay, nothing is said; when the lock goes the names are the file's.
TEST_F(GantiPasswordLayar, TheNamesReadUnderAnotherCopysLockComeWhenTheLockGoes) {
    tambahUser(QStringLiteral("x"), QStringLiteral("Xena"), {});
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    auto kunci = std::make_unique<test::TahanKunci>(path_, KunciInstalasi().value_or(QString()));
    ASSERT_TRUE(kunci->ok()) << kunci->error().toStdString();
    test::CelahLoop celah;
    layar_->aktifkan();
    EXPECT_TRUE(layar_->menungguNama());
    QLineEdit* kotakNama = layar_->TxtNama()->lineEdit();
    kotakNama->selectAll();
    QTest::keyClicks(kotakNama, QStringLiteral("Tono"));
    bool tetap = true;
    ASSERT_TRUE(test::Tunggu([&] {
        tetap = tetap && layar_->TxtNama()->count() == 2;
        return celah.lamaMs() >= test::kTahanKunciMs;
    }, "the lock held"));
    EXPECT_TRUE(tetap);
    EXPECT_TRUE(layar_->menungguNama());
    kunci->lepas();
    celah.lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(test::Tunggu([&] { return !layar_->menungguNama(); }, "the names"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    ASSERT_EQ(layar_->TxtNama()->count(), 3);
    EXPECT_EQ(layar_->TxtNama()->itemText(2), "Xena");
    EXPECT_EQ(layar_->TxtNama()->currentText(), "Tono");
    EXPECT_TRUE(pesan_.shown().empty()) << pesan_.texts().join('|').toStdString();
}

TEST_F(GantiPasswordLayar, TheWriteWaitsForAnotherCopysSaveWithoutCheckingAgain) {
    db::Conn lain;
    ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(""))) << lain.error().toStdString();
    auto t = std::make_unique<db::Transaksi>(lain);
    ASSERT_TRUE(t->ok()) << lain.error().toStdString();
    ASSERT_TRUE(lain.exec(QStringLiteral("UPDATE MasterUser SET Nama = Nama WHERE Kode = 'tono'")));
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    // The gaps counted from the wait window's first showing: the check's
    // own turn (the slow password check) came before it.
    std::unique_ptr<test::CelahLoop> celahTunggu;
    int detak = 0;
    qint64 terbesar = -1;
    test::CelahLoop celah([&] {
        if (!test::JendelaTungguTampil()) return;
        if (!celahTunggu) celahTunggu = std::make_unique<test::CelahLoop>();
        // Several tries while the other save goes on, then it ends.
        if (++detak == 30) {
            terbesar = celahTunggu->terbesarMs();
            EXPECT_TRUE(t->commit()) << lain.error().toStdString();
        }
    });
    isi("Ani", "lama", "baru", "baru");
    EXPECT_GE(detak, 30);
    EXPECT_GE(terbesar, 0);
    EXPECT_LT(terbesar, test::CelahLoop::kBatasMs);
    EXPECT_TRUE(checkPassword("baru", passwordAni()));
    EXPECT_EQ(pesan_.texts(), QStringList{"  Password berhasil dirubah          "});
}

TEST_F(GantiPasswordLayar, LoadsTheUserAndTheNames) {
    EXPECT_EQ(layar_->TxtJudul()->text(), "UBAH PASSWORD");
    EXPECT_EQ(layar_->LblNama()->text(), "Ani");
    EXPECT_EQ(layar_->TxtNama()->currentText(), "Ani");
    ASSERT_EQ(layar_->TxtNama()->count(), 2);
    EXPECT_EQ(layar_->TxtNama()->itemText(1), "Tono");

    layar_->TxtNama()->setEditText(QStringLiteral("Tono"));
    tambahUser(QStringLiteral("x"), QStringLiteral("Xena"), {});
    layar_->aktifkan();
    EXPECT_EQ(layar_->TxtNama()->count(), 3);
    EXPECT_EQ(layar_->TxtNama()->currentText(), "Ani");
}

TEST_F(GantiPasswordLayar, WrongOldPasswordOrNameCase) {
    isi("Ani", "salah", "b", "b");
    isi("ani", "lama", "b", "b");
    ASSERT_EQ(pesan_.shown().size(), 2u);
    for (const auto& p : pesan_.shown()) {
        EXPECT_EQ(p.teks, " Password Lama Salah !!!          ");
        EXPECT_EQ(p.judul, "GAGAL");
        EXPECT_EQ(p.ikon, PesanIkon::Exclamation);
    }
    EXPECT_EQ(layar_->focusWidget(), layar_->TxtPasswordLama());
    EXPECT_EQ(layar_->TxtPasswordLama()->text(), "lama");
    EXPECT_TRUE(checkPassword("lama", passwordAni()));
}

// The name is compared as typed: a listed name typed in capitals, or only
// its beginning, is no listed name.
TEST_F(GantiPasswordLayar, ATypedNameStaysAsTyped) {
    isi("ANI", "lama", "b", "b");
    isi("An", "lama", "b", "b");
    EXPECT_EQ(layar_->TxtNama()->currentText(), "An");
    ASSERT_EQ(pesan_.shown().size(), 2u);
    EXPECT_EQ(pesan_.shown()[0].teks, " Password Lama Salah !!!          ");
    EXPECT_EQ(pesan_.shown()[0].judul, "GAGAL");
    EXPECT_EQ(pesan_.shown()[1].teks, "Eksekusi tidak dapat dijalankan..");
    EXPECT_TRUE(checkPassword("lama", passwordAni()));
}

// A name whose letters beyond ASCII are typed in another case finds the
// account as the letter case of its ASCII letters does: the old password
// is then said to be wrong, as for any name in another case.
TEST_F(GantiPasswordLayar, ANameInAnotherCaseBeyondAsciiIsAWrongOldPassword) {
    tambahUser(QStringLiteral("olcu"), QString::fromUtf8("Ölçüm"), {}, QStringLiteral("rahasia"));
    isi(QString::fromUtf8("ölÇüm"), "rahasia", "b", "b");
    isi(QString::fromUtf8("Olçüm"), "rahasia", "b", "b");  // another letter: no such account
    ASSERT_EQ(pesan_.shown().size(), 2u) << pesan_.texts().join('|').toStdString();
    EXPECT_EQ(pesan_.shown()[0].teks, " Password Lama Salah !!!          ");
    EXPECT_EQ(pesan_.shown()[0].judul, "GAGAL");
    EXPECT_EQ(pesan_.shown()[1].teks, "Eksekusi tidak dapat dijalankan..");
    EXPECT_TRUE(checkPassword("rahasia", kolom(QStringLiteral("olcu"), QStringLiteral("Password"))));
    isi(QString::fromUtf8("Ölçüm"), "rahasia", "baru", "baru");
    EXPECT_EQ(pesan_.last().teks, "  Password berhasil dirubah          ");
    EXPECT_TRUE(checkPassword("baru", kolom(QStringLiteral("olcu"), QStringLiteral("Password"))));
}

TEST_F(GantiPasswordLayar, TwoDifferentNewPasswords) {
    isi("Ani", "lama", "satu", "dua");
    EXPECT_EQ(pesan_.texts(), QStringList{"     Password baru harus diketik dua kali yang sama      "});
    EXPECT_EQ(pesan_.last().judul, "");
    EXPECT_EQ(pesan_.last().ikon, PesanIkon::None);
    EXPECT_EQ(layar_->TxtPasswordBaru1()->text(), "satu");
    EXPECT_TRUE(checkPassword("lama", passwordAni()));
}

TEST_F(GantiPasswordLayar, SuccessStoresTheNewPasswordHashed) {
    isi("Ani", "lama", "baru'ku", "baru'ku");
    EXPECT_EQ(pesan_.texts(), QStringList{"  Password berhasil dirubah          "});
    EXPECT_EQ(pesan_.last().ikon, PesanIkon::Information);
    EXPECT_EQ(layar_->TxtPasswordLama()->text(), "");
    EXPECT_EQ(layar_->TxtPasswordBaru1()->text(), "");
    EXPECT_EQ(layar_->TxtPasswordBaru2()->text(), "");
    EXPECT_TRUE(passwordAni().startsWith("$argon2id$"));
    EXPECT_TRUE(checkPassword("baru'ku", passwordAni()));
    EXPECT_TRUE(CocokPassword("baru'ku", passwordAni()));
    EXPECT_FALSE(checkPassword("lama", passwordAni()));
    EXPECT_TRUE(checkPassword("t", kolom("tono", "Password")));
}

TEST_F(GantiPasswordLayar, UnknownNameOrRefusedWriteCannotRun) {
    isi("Siapa", "lama", "b", "b");
    jalan(QStringLiteral("CREATE TRIGGER tolak BEFORE UPDATE ON MasterUser BEGIN SELECT RAISE(ABORT, 'x'); END"));
    isi("Ani", "lama", "b", "b");
    EXPECT_EQ(pesan_.texts(), (QStringList{"Eksekusi tidak dapat dijalankan..", "Eksekusi tidak dapat dijalankan.."}));
    EXPECT_TRUE(checkPassword("lama", passwordAni()));
}

// --- emptying whole tables ------------------------------------------------

class HapusTabel : public LayarAdmin {
protected:
    void SetUp() override {
        LayarAdmin::SetUp();
        masukAdmin();
        // Each row's count is shown unless a test's clock moves slower.
        jamMelangkah(100);
    }
    void TearDown() override {
        Jam::setSumber({});
        LayarAdmin::TearDown();
    }
    // A clock that moves on `ms` at every reading.
    void jamMelangkah(qint64 ms) {
        Jam::setSumber([this, ms] {
            jam_ = jam_.addMSecs(ms);
            return jam_;
        });
    }
    QDateTime jam_{QDate(2024, 3, 1), QTime(8, 0), QTimeZone::utc()};
    void isiTabel(const QString& tabel, int n) {
        const QString kunci = tabel == "MasterTagihan" || tabel == "PembayaranTagihan" ? "Faktur" : "Kode";
        for (int i = 0; i < n; ++i)
            jalan(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabel, kunci), {QStringLiteral("%1-%2").arg(tabel).arg(i)});
    }
    static QString terhitung(const QString& tabel, const QString& n) {
        return QStringLiteral("Hapus Seluruh Data %1  (%2 data)").arg(tabel, n);
    }
};

TEST_F(HapusTabel, OpensWithRestingCaptionsThenCounts) {
    isiTabel("MasterPelanggan", 12);
    klik(bukaHub()->CmdHapusData());
    QPointer<FfDbHapus> w = FfDbHapus::aktif();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "");
    for (const QString& t : TabelBisaDikosongkan())
        EXPECT_EQ(w->CmdTabel(t)->caption(), "HAPUS SELURUH DATA  " + t);
    EXPECT_EQ(w->CmdClose()->caption(), "Close");
    EXPECT_TRUE(w->TimerHitung()->isActive());
    EXPECT_EQ(w->TimerHitung()->interval(), 500);
    w->timerHitungTick();
    EXPECT_FALSE(w->TimerHitung()->isActive());
    EXPECT_EQ(w->CmdTabel("MasterPelanggan")->caption(), terhitung("MasterPelanggan", "12"));
    EXPECT_EQ(w->CmdTabel("MasterTagihan")->caption(), terhitung("MasterTagihan", "0"));
    jalan(QStringLiteral("DROP TABLE MasterGolongan"));
    w->HitungJumlah();
    EXPECT_EQ(w->CmdTabel("MasterGolongan")->caption(), terhitung("MasterGolongan", ""));
    klik(w->CmdClose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull());
}

// The counts read while another copy keeps the file longer than a read
// used to wait: the window answers, the resting captions stay and nothing
// is said; once the lock goes every button shows its table's count.
TEST_F(HapusTabel, TheCountsUnderAnotherCopysLockComeWhenTheLockGoes) {
    isiTabel("MasterPelanggan", 12);
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    ASSERT_TRUE(w);
    auto kunci = std::make_unique<test::TahanKunci>(path_, KunciInstalasi().value_or(QString()));
    ASSERT_TRUE(kunci->ok()) << kunci->error().toStdString();
    test::CelahLoop celah;
    w->timerHitungTick();
    bool diam = true;
    ASSERT_TRUE(test::Tunggu([&] {
        for (const QString& t : TabelBisaDikosongkan())
            diam = diam && w->CmdTabel(t)->caption() == "HAPUS SELURUH DATA  " + t;
        return celah.lamaMs() >= test::kTahanKunciMs;
    }, "the lock held"));
    EXPECT_TRUE(diam);
    EXPECT_TRUE(w->menghitung());
    kunci->lepas();
    celah.lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(test::Tunggu([&] { return !w->menghitung(); }, "the counts"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(w->CmdTabel("MasterPelanggan")->caption(), terhitung("MasterPelanggan", "12"));
    EXPECT_EQ(w->CmdTabel("MasterTagihan")->caption(), terhitung("MasterTagihan", "0"));
    EXPECT_TRUE(pesan_.texts().isEmpty()) << pesan_.texts().join('|').toStdString();
    w->close();
}

// A table's button pressed while another copy keeps the file longer than
// the old wait: the count the question gives is read behind the wait
// window, and the question asked with it once the lock goes; Batal or the
// limit asks nothing and says the file is locked.
class HapusTabelTerkunci : public HapusTabel, public ::testing::WithParamInterface<test::AkhirTunggu> {};

TEST_P(HapusTabelTerkunci, TheQuestionsCountComesWhenTheLockGoes) {
    const test::AkhirTunggu akhir = GetParam();
    // Every right without a read: the count is the press's only read.
    G::UserAktif.clear();
    KodeUserAktif().clear();
    LoginDilewati() = true;
    isiTabel("MasterPelanggan", 12);
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    ASSERT_TRUE(w);
    w->HitungJumlah();
    pesan_.clear();
    pesan_.jawab(PesanJawab::No);
    const test::HasilTunggu h = TekanSaatTerkunci(path_, akhir, [&w] { klik(w->CmdTabel("MasterPelanggan")); });
    EXPECT_LT(h.celahTungguMs, test::CelahLoop::kBatasMs);
    ASSERT_EQ(pesan_.shown().size(), 1u);
    if (akhir == test::AkhirTunggu::Lepas)
        EXPECT_TRUE(pesan_.last().teks.contains(" sebanyak 12 record ?")) << pesan_.last().teks.toStdString();
    else
        EXPECT_EQ(pesan_.last().teks, kDikunci);
    EXPECT_EQ(hitung("MasterPelanggan"), 12);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Kunci, HapusTabelTerkunci,
                         ::testing::Values(test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal, test::AkhirTunggu::Batas),
                         [](const auto& info) { return test::namaAkhir(info.param); });

TEST_F(HapusTabel, NoChangesNothing) {
    for (const QString& t : TabelBisaDikosongkan()) isiTabel(t, 2);
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    w->HitungJumlah();
    for (const QString& t : TabelBisaDikosongkan()) {
        pesan_.clear();
        pesan_.jawab(PesanJawab::No);
        klik(w->CmdTabel(t));
        ASSERT_EQ(pesan_.shown().size(), 1u);
        const auto& p = pesan_.last();
        EXPECT_EQ(p.teks, "HAPUS DATA " + t.toUpper() + "\n\n\n\nApakah Anda Yakin Akan Menghapus Seluruh Isi Tabel Berikut: " +
                              t + " sebanyak 2 record ?\n\n\n\nKlik Yes jika ingin menghapus, klik No jika ingin membatalkan !");
        EXPECT_EQ(p.judul, "HAPUS DATA");
        EXPECT_EQ(p.tombol, PesanTombol::YesNo);
        EXPECT_EQ(p.ikon, PesanIkon::Exclamation);
        EXPECT_EQ(p.tombolDefault, 2);
        EXPECT_EQ(hitung(t), 2);
        EXPECT_EQ(w->CmdTabel(t)->caption(), terhitung(t, "2"));
        EXPECT_EQ(w->windowTitle(), "");
    }
    w->close();
}

TEST_F(HapusTabel, YesEmptiesEachTableShowingItsProgress) {
    for (const QString& t : TabelBisaDikosongkan()) isiTabel(t, 3);
    isiTabel("MasterTagihan", 0);
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    w->HitungJumlah();
    QStringList caption;
    QObject::connect(w, &FfDbHapus::captionBerubah, [&](const QString& c) {
        caption << c;
        if (!c.isEmpty() && w) {
            EXPECT_TRUE(w->sibuk());
            EXPECT_FALSE(w->CmdTabel("MasterWilayah")->isEnabled());
            EXPECT_FALSE(w->CmdClose()->isEnabled());
        }
    });
    int kosong = 0;
    for (const QString& t : TabelBisaDikosongkan()) {
        SCOPED_TRACE(t.toStdString());
        pesan_.clear();
        caption.clear();
        pesan_.jawab(PesanJawab::Yes);
        klik(w->CmdTabel(t));
        ++kosong;
        EXPECT_EQ(hitung(t), 0);
        EXPECT_EQ(caption, (QStringList{"Prosessing.... ", "Prosessing.... 1 dari seluruhnya 3, tabel " + t,
                                        "Prosessing.... 2 dari seluruhnya 3, tabel " + t,
                                        "Prosessing.... 3 dari seluruhnya 3, tabel " + t, ""}));
        ASSERT_EQ(pesan_.shown().size(), 2u);
        EXPECT_EQ(pesan_.last().teks, "Proses hapus tabel " + t + " sebanyak 3 record telah berhasil dilaksanakan!");
        EXPECT_EQ(pesan_.last().judul, "Info");
        EXPECT_EQ(pesan_.last().ikon, PesanIkon::Information);
        EXPECT_EQ(w->CmdTabel(t)->caption(), terhitung(t, "0"));
        EXPECT_EQ(w->windowTitle(), "");
        EXPECT_TRUE(w->CmdTabel(t)->isEnabled());
        EXPECT_FALSE(w->sibuk());
        // The other tables keep their rows.
        for (const QString& lain : TabelBisaDikosongkan())
            if (TabelBisaDikosongkan().indexOf(lain) >= kosong) {
                EXPECT_EQ(hitung(lain), 3);
            }
    }
    EXPECT_EQ(hitung("MasterUser"), 1);
    w->close();
}

// At rest the window's title is empty on the desktop too: the window system
// is told the empty title when the window shows and again when a pass ends;
// during the pass Qt tells it the progress.
// A table of thousands of rows: its count reaches the window's title at most
// once per 100 ms of the clock, the last count always.
TEST_F(HapusTabel, ALargeTableShowsItsCountAtMostEveryTenthOfASecond) {
    constexpr int kBaris = 3000;
    jalan(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO MasterWilayah (Kode) SELECT 'W' || i FROM n").arg(kBaris));
    jamMelangkah(7);  // a row every 7 ms: 15 rows to each 100 ms
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    QList<QDateTime> kapan;  // the clock at each count shown
    QStringList caption;
    int judul = 0;
    QDateTime mulai;
    QObject::connect(w, &FfDbHapus::captionBerubah, [&](const QString& c) {
        if (c == QLatin1String("Prosessing.... ")) mulai = jam_;
        if (!c.contains(QLatin1String(" dari "))) return;
        caption << c;
        kapan << jam_;
    });
    QObject::connect(w, &QWidget::windowTitleChanged, [&] { ++judul; });
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel("MasterWilayah"));
    EXPECT_EQ(hitung("MasterWilayah"), 0);
    ASSERT_TRUE(mulai.isValid());
    ASSERT_GE(caption.size(), 10);
    EXPECT_EQ(caption.last(), QStringLiteral("Prosessing.... %1 dari seluruhnya %1, tabel MasterWilayah").arg(kBaris));
    // Apart from the last, every count came 100 ms or more after the one
    // before (the first after the pass began).
    for (qsizetype k = 0; k + 1 < kapan.size(); ++k)
        EXPECT_GE((k == 0 ? mulai : kapan[k - 1]).msecsTo(kapan[k]), 100) << k;
    EXPECT_LE(caption.size(), mulai.msecsTo(kapan.last()) / 100 + 1);
    // The window's title: "Prosessing.... ", the counts, and empty at rest.
    EXPECT_EQ(judul, caption.size() + 2);
    w->close();
}

TEST_F(HapusTabel, TheEmptyTitleAtRestIsToldToTheWindowSystem) {
    isiTabel("MasterWilayah", 2);
    QList<QPair<QWindow*, QString>> diberitahu;
    JudulSistem::setPenulis([&](QWindow* jendela, const QString& j) { diberitahu.append({jendela, j}); });
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "");
    ASSERT_FALSE(diberitahu.isEmpty());
    EXPECT_EQ(diberitahu.last(), qMakePair(w->windowHandle(), QString()));
    diberitahu.clear();
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel("MasterWilayah"));
    EXPECT_EQ(hitung("MasterWilayah"), 0);
    EXPECT_EQ(w->windowTitle(), "");
    ASSERT_FALSE(diberitahu.isEmpty());
    EXPECT_EQ(diberitahu.last(), qMakePair(w->windowHandle(), QString()));
    JudulSistem::setPenulis({});
    w->close();
}

TEST_F(HapusTabel, ARowThatCannotGoLeavesTheTableWholeAndSaysSo) {
    isiTabel("MasterWilayah", 4);
    jalan(QStringLiteral("CREATE TRIGGER jaga BEFORE DELETE ON MasterWilayah WHEN old.Kode = 'MasterWilayah-2' "
                         "BEGIN SELECT RAISE(ABORT, 'dijaga'); END"));
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    w->HitungJumlah();
    // The opening's count comes while the pass runs (its timer is due then
    // on a busy machine): it sees the rows deleted so far.
    bool dihitung = false;
    QObject::connect(w, &FfDbHapus::captionBerubah, w, [&](const QString& c) {
        if (dihitung || !c.contains(QStringLiteral(" dari "))) return;
        dihitung = true;
        w->timerHitungTick();
    });
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel("MasterWilayah"));
    EXPECT_TRUE(dihitung);
    EXPECT_EQ(hitung("MasterWilayah"), 4);
    ASSERT_EQ(pesan_.shown().size(), 2u);
    // The database's reason follows the fixed text.
    EXPECT_EQ(pesan_.last().teks, "Proses hapus tabel MasterWilayah belum selesai dilaksanakan!\n\ndijaga");
    EXPECT_EQ(pesan_.last().judul, "Info");
    EXPECT_EQ(pesan_.last().ikon, PesanIkon::Exclamation);
    EXPECT_EQ(w->CmdTabel("MasterWilayah")->caption(), terhitung("MasterWilayah", "4"));
    EXPECT_EQ(w->windowTitle(), "");
    EXPECT_TRUE(w->CmdTabel("MasterWilayah")->isEnabled());
    w->close();
}

// A table without rows, and one that is missing: the question shows the
// count as it was read ("0", or nothing) and the report says what happened.
struct KasusTabelKosong {
    const char* nama;
    const char* persiapan;  // a statement run first, or none
    const char* tabel;
    const char* tanya;  // part of the question
    QString lapor;  // the report, or its start when it ends in a blank line
};

class HapusTabelKosong : public HapusTabel, public ::testing::WithParamInterface<KasusTabelKosong> {};

TEST_P(HapusTabelKosong, TheQuestionAndTheReportSayWhatWasRead) {
    const KasusTabelKosong& k = GetParam();
    if (k.persiapan) jalan(QString::fromLatin1(k.persiapan));
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel(k.tabel));
    ASSERT_EQ(pesan_.shown().size(), 2u);
    EXPECT_TRUE(pesan_.shown()[0].teks.contains(k.tanya));
    // The report is the whole text, or its start when the database's reason follows.
    if (k.lapor.endsWith("\n\n")) {
        EXPECT_TRUE(pesan_.last().teks.startsWith(k.lapor)) << pesan_.last().teks.toStdString();
    } else {
        EXPECT_EQ(pesan_.last().teks, k.lapor);
    }
    w->close();
}

TEST_F(HapusTabel, AReadOnlyFileKeepsEveryRowAndSaysWhy) {
    isiTabel("PembayaranTagihan", 3);
    jalan(QStringLiteral("PRAGMA query_only = ON"));
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    w->HitungJumlah();
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel("PembayaranTagihan"));
    ASSERT_EQ(pesan_.shown().size(), 2u);
    EXPECT_EQ(pesan_.last().teks, "Proses hapus tabel PembayaranTagihan belum selesai dilaksanakan!\n\n"
                                  "File database hanya bisa dibaca");
    EXPECT_EQ(pesan_.last().ikon, PesanIkon::Exclamation);
    EXPECT_EQ(w->CmdTabel("PembayaranTagihan")->caption(), terhitung("PembayaranTagihan", "3"));
    jalan(QStringLiteral("PRAGMA query_only = OFF"));
    EXPECT_EQ(hitung("PembayaranTagihan"), 3);
    // Writable again, the same click empties it.
    pesan_.clear();
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel("PembayaranTagihan"));
    EXPECT_EQ(pesan_.last().teks, "Proses hapus tabel PembayaranTagihan sebanyak 3 record telah berhasil dilaksanakan!");
    EXPECT_EQ(hitung("PembayaranTagihan"), 0);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(
    Kasus, HapusTabelKosong,
    ::testing::Values(
        KasusTabelKosong{"AnEmptyTableReportsZero", nullptr, "MasterWilayah", " sebanyak 0 record ?",
                         "Proses hapus tabel MasterWilayah sebanyak 0 record telah berhasil dilaksanakan!"},
        KasusTabelKosong{"AMissingTableIsNotReportedAsEmptied", "DROP TABLE MasterGolongan", "MasterGolongan",
                         " sebanyak  record ?", "Proses hapus tabel MasterGolongan belum selesai dilaksanakan!\n\n"}),
    [](const ::testing::TestParamInfo<KasusTabelKosong>& info) { return std::string(info.param.nama); });

TEST_F(HapusTabel, ClosingDuringThePassIsRefused) {
    isiTabel("MasterPelanggan", 3);
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    int ditolak = 0;
    QObject::connect(w, &FfDbHapus::captionBerubah, [&](const QString& c) {
        if (c.isEmpty()) return;
        EXPECT_FALSE(w->close());
        ++ditolak;
        klik(w->CmdTabel("MasterWilayah"));  // a second pass does not start
    });
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel("MasterPelanggan"));
    EXPECT_EQ(ditolak, 4);
    EXPECT_EQ(pesan_.shown().size(), 2u);
    ASSERT_TRUE(w);
    EXPECT_EQ(hitung("MasterPelanggan"), 0);
    EXPECT_TRUE(w->close());
}

TEST_F(HapusTabel, AWindowDestroyedDuringThePassStopsItWithoutHarm) {
    isiTabel("MasterPelanggan", 3);
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    QObject::connect(w, &FfDbHapus::captionBerubah, [&](const QString& c) {
        if (c.startsWith("Prosessing.... 2")) delete w.data();
    });
    pesan_.jawab(PesanJawab::Yes);
    w->HAPUSDATAMASSAL(QStringLiteral("MasterPelanggan"));
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(hitung("MasterPelanggan"), 3);
    EXPECT_EQ(pesan_.shown().size(), 1u);
}

// Paints the window once the pass's worker stands at a stop, then lets it
// go: what the screen's thread did while the worker stood there.
class LukisSaatJeda : public QObject {
public:
    LukisSaatJeda(FfDbHapus* w, std::optional<PelariKosongkan::Fase> jeda) : w_(w), jeda_(jeda) {
        w->installEventFilter(this);
        QObject::connect(w, &FfDbHapus::captionBerubah, this, [this](const QString& c) {
            if (c != QLatin1String("Prosessing.... ")) return;
            // Armed before the worker is let go.
            ASSERT_NE(w_->pelari(), nullptr);
            w_->pelari()->setJeda(jeda_);
            QObject::connect(w_->pelari(), &PelariKosongkan::dijeda, this, [this] {
                faseDijeda = w_->pelari()->fase();
                if (sebelumLukis) sebelumLukis(w_->pelari());
                menunggu_ = true;
                w_->update();
            });
        });
    }
    std::optional<PelariKosongkan::Fase> faseDijeda;
    int dilukis = 0;  // paints while the worker stood at the stop
    std::function<void(PelariKosongkan*)> sebelumLukis;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && e->type() == QEvent::Paint && menunggu_) {
            menunggu_ = false;
            ++dilukis;
            w_->pelari()->lanjutkan();
        }
        return false;
    }

private:
    FfDbHapus* w_;
    std::optional<PelariKosongkan::Fase> jeda_;
    bool menunggu_ = false;
};

// The rows' reading, the deletes, the check and the commit never hold the
// window: with the worker stopped at the beginning of each, the window
// paints, and the pass then ends as it would have.
TEST_F(HapusTabel, TheWindowPaintsWhileThePassStandsInEachPart) {
    using Fase = PelariKosongkan::Fase;
    for (const Fase f : {Fase::Membuka, Fase::Membaca, Fase::Menghapus, Fase::Memeriksa, Fase::Menyimpan}) {
        SCOPED_TRACE(static_cast<int>(f));
        isiTabel("MasterTagihan", 3);
        QPointer<FfDbHapus> w = FfDbHapus::buka();
        LukisSaatJeda lukis(w, f);
        pesan_.clear();
        pesan_.jawab(PesanJawab::Yes);
        klik(w->CmdTabel("MasterTagihan"));
        EXPECT_EQ(lukis.faseDijeda, f);
        EXPECT_EQ(lukis.dilukis, 1);
        EXPECT_EQ(hitung("MasterTagihan"), 0);
        ASSERT_EQ(pesan_.shown().size(), 2u);
        EXPECT_EQ(pesan_.last().teks, "Proses hapus tabel MasterTagihan sebanyak 3 record telah berhasil dilaksanakan!");
        EXPECT_EQ(w->pelari(), nullptr);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The program's end while the worker holds every row deleted: the worker is
// stopped and joined before the end's handler returns, and the file keeps
// every row with no journal left.
TEST_F(HapusTabel, TheProgramsEndDuringThePassStopsAndJoinsItsWorker) {
    isiTabel("MasterPelanggan", 3);
    QPointer<FfDbHapus> w = FfDbHapus::buka();
    LukisSaatJeda lukis(w, PelariKosongkan::Fase::Memeriksa);
    std::optional<PelariKosongkan::Fase> sesudah;
    lukis.sebelumLukis = [&](PelariKosongkan* p) {
        akhir::hentikanSemua();
        sesudah = p->fase();
        EXPECT_EQ(hitung("MasterPelanggan"), 3);
        EXPECT_FALSE(QFile::exists(path_ + QStringLiteral("-journal")));
    };
    pesan_.jawab(PesanJawab::Yes);
    klik(w->CmdTabel("MasterPelanggan"));
    EXPECT_EQ(sesudah, PelariKosongkan::Fase::Selesai);
    EXPECT_EQ(hitung("MasterPelanggan"), 3);
    ASSERT_EQ(pesan_.shown().size(), 2u);
    EXPECT_EQ(pesan_.last().teks, "Proses hapus tabel MasterPelanggan belum selesai dilaksanakan!");
    w->close();
}

}  // namespace
}  // namespace vandrel::test

// --- through the main window ----------------------------------------------

namespace vandrel::test {
namespace {

class MelaluiUtama : public LayarAdmin {
protected:
    void SetUp() override {
        LayarAdmin::SetUp();
        DaftarLayarAdmin();
    }
    void TearDown() override {
        if (FrmUtama* u = FrmUtama::aktif()) delete u;
        DaftarLayar::hapus(QStringLiteral("FfPengaturan"));
        DaftarLayar::hapus(QStringLiteral("FfRubahPassword"));
        LayarAdmin::TearDown();
    }
    // Signs in as Admin, shows the main window and opens the settings hub
    // through its ribbon button.
    void hubLewatUtama(FrmUtama*& u, FfPengaturan*& hub) {
        masukAdmin();
        u = FrmUtama::tampilkan();
        ASSERT_NE(u, nullptr);
        u->tombolDiklik(QStringLiteral("pengaturan"), QString());
        hub = qobject_cast<FfPengaturan*>(DaftarLayar::cari(QStringLiteral("FfPengaturan")));
        ASSERT_NE(hub, nullptr);
    }
};

TEST_F(MelaluiUtama, RibbonButtonsOpenTheScreensOnce) {
    FrmUtama* u = nullptr;
    FfPengaturan* hub = nullptr;
    ASSERT_NO_FATAL_FAILURE(hubLewatUtama(u, hub));
    u->tombolDiklik(QStringLiteral("pengaturan"), QString());
    EXPECT_EQ(DaftarLayar::cari(QStringLiteral("FfPengaturan")), hub);
    u->tombolDiklik(QStringLiteral("rubahpassword"), QString());
    auto* pw = qobject_cast<FfRubahPassword*>(DaftarLayar::cari(QStringLiteral("FfRubahPassword")));
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw->TxtNama()->currentText(), "Admin");
    // Switching to another screen and back refills the names and puts the
    // logged-in user's name back.
    pw->TxtNama()->setEditText(QStringLiteral("Orang Lain"));
    tambahUser(QStringLiteral("x"), QStringLiteral("Xena"), {});
    u->tombolDiklik(QStringLiteral("pengaturan"), QString());
    u->tombolDiklik(QStringLiteral("rubahpassword"), QString());
    EXPECT_EQ(pw->TxtNama()->currentText(), "Admin");
    EXPECT_EQ(pw->TxtNama()->count(), 2);

    // Owned windows of the settings screen belong to the main window.
    hub->tambahUser();
    ASSERT_NE(hub->editorUser(), nullptr);
    EXPECT_EQ(hub->editorUser()->parentWidget(), u);
    EXPECT_EQ(hub->editorUser()->windowModality(), Qt::WindowModal);
    hub->editorUser()->close();
    hub->hapusData();
    ASSERT_NE(FfDbHapus::aktif(), nullptr);
    EXPECT_EQ(FfDbHapus::aktif()->parentWidget(), u);
    FfDbHapus::aktif()->close();

    // "Tutup" closes the settings screen.
    klik(hub->CmdKeluar());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DaftarLayar::cari(QStringLiteral("FfPengaturan")), nullptr);
    EXPECT_TRUE(pesan_.shown().empty());
}

TEST_F(MelaluiUtama, ASkippedLoginKeepsEveryRightAfterTheFirstUsersAreAdded) {
    ASSERT_EQ(hitung("MasterUser"), 0);
    EXPECT_EQ(FrmLogin::buka(), nullptr);  // no users: skipped
    FrmUtama* u = FrmUtama::aktif();
    ASSERT_NE(u, nullptr);
    u->tombolDiklik(QStringLiteral("pengaturan"), QString());
    auto* hub = qobject_cast<FfPengaturan*>(DaftarLayar::cari(QStringLiteral("FfPengaturan")));
    ASSERT_NE(hub, nullptr);
    // The administrator of a new installation adds the first user, then a
    // second one and the letterhead, in the same session.
    for (const QString& nama : {QStringLiteral("Admin"), QStringLiteral("Kasir")}) {
        hub->tambahUser();
        AaUserInput* ed = hub->editorUser();
        ASSERT_NE(ed, nullptr) << nama.toStdString();
        ketik(ed->TxtNama(), nama);
        if (nama == QLatin1String("Admin")) centang(ed->KotakHak("Pengaturan"));
        klik(ed->CmdSimpan());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(hitung("MasterUser"), 2);
    hub->ubahHeader();
    ASSERT_NE(FfPengaturanHeader::aktif(), nullptr);
    FfPengaturanHeader::aktif()->close();
    EXPECT_TRUE(pesan_.shown().empty());

    // A new login window ends that: nobody is in until somebody logs in.
    QPointer<FrmLogin> login = FrmLogin::buka();
    ASSERT_FALSE(login.isNull());
    EXPECT_FALSE(BacaHakUserAktif().boleh(QStringLiteral("Pengaturan")));
    delete login.data();
}

TEST_F(MelaluiUtama, WithoutTheRightTheSettingsScreenDoesNotOpen) {
    tambahUser(QStringLiteral("admin"), QStringLiteral("Admin"), {"Pengaturan"});
    tambahUser(QStringLiteral("kasir"), QStringLiteral("Kasir"), {"MasterTagihan"});
    G::UserAktif = QStringLiteral("Kasir");
    KodeUserAktif() = QStringLiteral("kasir");
    FrmUtama* u = FrmUtama::tampilkan();
    ASSERT_NE(u, nullptr);
    u->tombolDiklik(QStringLiteral("pengaturan"), QString());
    EXPECT_EQ(DaftarLayar::cari(QStringLiteral("FfPengaturan")), nullptr);
    EXPECT_EQ(pesan_.texts(), QStringList{"Anda tidak mempunyai hak akses Pengaturan."});
    u->tombolDiklik(QStringLiteral("rubahpassword"), QString());
    EXPECT_NE(DaftarLayar::cari(QStringLiteral("FfRubahPassword")), nullptr);
}

}  // namespace
}  // namespace vandrel::test

namespace vandrel::test {
namespace {

TEST_F(MelaluiUtama, DatabaseLocationOpensAfterTheClickAndClosesTheMainWindow) {
    FrmUtama* u = nullptr;
    FfPengaturan* hub = nullptr;
    ASSERT_NO_FATAL_FAILURE(hubLewatUtama(u, hub));
    QPointer<FfPengaturan> penjaga(hub);
    klik(hub->CmdLD());
    EXPECT_EQ(FrmLokasiDatabase::aktif(), nullptr);  // not inside the click
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(FrmLokasiDatabase::aktif(), nullptr);
    EXPECT_EQ(FrmLokasiDatabase::aktif()->TxtLokasi()->text(), path_);
    EXPECT_TRUE(penjaga.isNull());
    delete FrmLokasiDatabase::aktif();
}

}  // namespace
}  // namespace vandrel::test
