/*
 * Exercises the admin logic against the test database that the BasisDataUji fixture provides. It
 * covers adding, editing, deleting and listing users with their rights columns, changing
 * passwords, saving the letterhead row, and emptying the tables that may be emptied. Users are
 * built by userDenganHak and written with TambahUser or UbahUser, then read back through raw
 * queries, BacaUser, DaftarUser and the rights lookups, so each test checks both the stored text
 * and what the readers make of it. The rowid and second-connection tests show that a write first
 * checks that the row it saw still holds the same user or password.
 */
#include "basisdata.h"
#include "core/hakuser.h"
#include "core/koneksi.h"
#include "core/sandi.h"
#include "core/skema.h"
#include "platform/catatanubah.h"
#include "shell/admin/logikaadmin.h"
#include "shell/tombolribbon.h"

#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

using namespace vandrel::admin;

// Every test runs on the fixture's fresh database; conn(), jalan, hitung and path_ are inherited
// from BasisDataUji.
class LogikaAdmin : public BasisDataUji {};

// Builds a user whose code and name are both nama, with a true flag only for each listed right;
// each listed text must be an entry of DaftarHak, because its position there is the flag index.
DataUser userDenganHak(const QString& nama, std::initializer_list<const char*> hak) {
    DataUser d;
    d.kode = nama;
    d.nama = nama;
    for (const char* h : hak) d.hak[DaftarHak().indexOf(QString::fromLatin1(h))] = true;
    return d;
}

// Pins the rights list, so index 0 of hak is Pengaturan, the settings right that the delete and
// edit rules below depend on.
TEST_F(LogikaAdmin, TheRightColumnsAreTheTwentyOne) {
    ASSERT_EQ(DaftarHak().size(), kJumlahHak);
    EXPECT_EQ(DaftarHak().front(), "Pengaturan");
    EXPECT_EQ(DaftarHak().back(), "PembayaranTagihanC");
}

TEST_F(LogikaAdmin, AddedUserStoresOneAndZeroAndReadsBack) {
    // An admin holding Pengaturan goes in first, because a change that leaves users but no holder
    // of that right is refused with TanpaPengaturan.
    ASSERT_EQ(TambahUser(conn(), userDenganHak("admin", {"Pengaturan"}), QString()), HasilSimpan::Tersimpan);
    // The padded apostrophe name is used as the code too: the stored code comes back trimmed while
    // the name keeps its spaces, and the quote must pass through the write unharmed.
    DataUser d = userDenganHak(QStringLiteral("  O'Brien "), {"MasterWilayah", "MasterWilayahA"});
    d.kode = d.nama;
    ASSERT_EQ(TambahUser(conn(), d, QString()), HasilSimpan::Tersimpan);

    // A raw query, so the checks see the column text as stored rather than as BacaUser interprets
    // it.
    const auto rs = conn().query(QStringLiteral("SELECT * FROM MasterUser WHERE Kode <> 'admin'"));
    ASSERT_EQ(rs.jumlah(), 1);
    EXPECT_EQ(rs.nilai(0, "Kode").toString(), "O'Brien");
    EXPECT_EQ(rs.nilai(0, "Nama").toString(), "  O'Brien ");
    for (const QString& k : DaftarHak()) {
        const bool diberi = k == "MasterWilayah" || k == "MasterWilayahA";
        // Each right column is stored as the text 1 or 0; the streamed column name tells which one
        // failed.
        EXPECT_EQ(rs.nilai(0, k).toString(), diberi ? "1" : "0") << k.toStdString();
    }
    // The stored password is a hash, never the text itself.
    const QString pw = rs.nilai(0, "Password").toString();
    EXPECT_TRUE(pw.startsWith("$argon2id$"));
    // TambahUser was given an empty password, so the stored hash verifies against the empty
    // string.
    EXPECT_TRUE(checkPassword(QString(), pw));

    // The lookup uses the trimmed code and still finds the row written from the padded one.
    const auto baca = BacaUser(conn(), QStringLiteral("O'Brien"));
    ASSERT_TRUE(baca);
    EXPECT_EQ(baca->nama, "  O'Brien ");
    for (int i = 0; i < kJumlahHak; ++i) EXPECT_EQ(baca->hak[i], d.hak[i]);

    // The rights lookup by code and the ribbon plan agree.
    const HakUser hak = BacaHakUser(QStringLiteral("O'Brien"));
    EXPECT_TRUE(hak.boleh(QStringLiteral("MasterWilayah")));
    // With a second argument, boleh asks about a sub-right: the A column was granted and the B
    // column was not.
    EXPECT_TRUE(hak.boleh(QStringLiteral("MasterWilayah"), QStringLiteral("A")));
    EXPECT_FALSE(hak.boleh(QStringLiteral("MasterWilayah"), QStringLiteral("B")));
    EXPECT_FALSE(hak.boleh(QStringLiteral("Pengaturan")));

    // Rebuilds the granted list from the stored 1s and passes it through HakUser::dariHak into
    // RencanaTombolRibbon, so the stored columns, the rights object and the ribbon plan are
    // checked end to end.
    QStringList granted;
    for (const QString& k : DaftarHak())
        if (rs.nilai(0, k).toString() == QLatin1String("1")) granted << k;
    HakAktif hp;
    hp.baris = HakUser::dariHak(granted);
    QStringList captions;
    for (const auto& t : RencanaTombolRibbon(hp)) captions << t.caption;
    // The exact captions, spaces included, that the plan gives for MasterWilayah with its A
    // sub-right.
    EXPECT_EQ(captions, (QStringList{"PASSWORD", "  WILAYAH ", "INPUT METER"}));
}

// One user per right, each holding that right alone, so a column written or read at a shifted
// position would move the lone true flag and fail the comparison.
TEST_F(LogikaAdmin, EveryRightRoundTripsAlone) {
    for (int i = 0; i < kJumlahHak; ++i) {
        DataUser d;
        d.kode = d.nama = QStringLiteral("u%1").arg(i);
        // The first user, u0, gets index 0, Pengaturan, which lets every later user without that
        // right be added.
        d.hak[i] = true;
        ASSERT_EQ(TambahUser(conn(), d, QStringLiteral("x")), HasilSimpan::Tersimpan);
        const auto baca = BacaUser(conn(), d.kode);
        ASSERT_TRUE(baca);
        EXPECT_EQ(baca->hak, d.hak) << DaftarHak()[i].toStdString();
    }
}

// Legacy texts in the right columns: only the exact text 1 grants, while True, -1, Y and NULL all
// read as false.
TEST_F(LogikaAdmin, OnlyTheTextOneGrants) {
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, Pengaturan, MasterTagihan, MasterTagihanA, "
                         "MasterTagihanB) VALUES ('a', 'a', 'True', '-1', 'Y', '1')"));
    const auto d = BacaUser(conn(), QStringLiteral("a"));
    ASSERT_TRUE(d);
    // hak[0] is Pengaturan holding True, hak[1] is MasterTagihan holding -1, and hak[2] is
    // MasterTagihanA holding Y; all three read as false.
    EXPECT_FALSE(d->hak[0]);
    EXPECT_FALSE(d->hak[1]);
    EXPECT_FALSE(d->hak[2]);
    EXPECT_TRUE(d->hak[3]);
    EXPECT_FALSE(d->hak[4]);  // NULL
}

TEST_F(LogikaAdmin, EditKeepsCodeAndPasswordWhenNotGiven) {
    ASSERT_EQ(TambahUser(conn(), userDenganHak("admin", {"Pengaturan"}), QString()), HasilSimpan::Tersimpan);
    ASSERT_EQ(TambahUser(conn(), userDenganHak("budi", {"Pengaturan"}), QStringLiteral("rahasia")),
              HasilSimpan::Tersimpan);
    DataUser d = userDenganHak("Budi Baru", {"MasterGolongan", "MasterGolonganC"});
    d.kode = QStringLiteral("budi");
    // std::nullopt keeps the stored password hash, and the new rights replace the old set
    // entirely, so budi loses Pengaturan while admin still holds it.
    ASSERT_EQ(UbahUser(conn(), QStringLiteral("budi"), d, std::nullopt), HasilSimpan::Tersimpan);
    const auto rs = conn().query(QStringLiteral("SELECT * FROM MasterUser WHERE Kode = 'budi'"));
    ASSERT_EQ(rs.jumlah(), 1);
    EXPECT_EQ(rs.nilai(0, "Kode").toString(), "budi");
    EXPECT_EQ(rs.nilai(0, "Nama").toString(), "Budi Baru");
    EXPECT_TRUE(checkPassword(QStringLiteral("rahasia"), rs.nilai(0, "Password").toString()));
    // Pengaturan is now 0 because d listed only the MasterGolongan rights.
    EXPECT_EQ(rs.nilai(0, "Pengaturan").toString(), "0");
    EXPECT_EQ(rs.nilai(0, "MasterGolonganC").toString(), "1");

    // A given password replaces the hash; the rights stay as set by the previous edit.
    ASSERT_EQ(UbahUser(conn(), QStringLiteral("budi"), d, QStringLiteral("baru")), HasilSimpan::Tersimpan);
    EXPECT_TRUE(checkPassword(QStringLiteral("baru"),
                              conn().scalar(QStringLiteral("SELECT Password FROM MasterUser WHERE Kode = 'budi'"))->toString()));
}

// An edit of a code that matches no row reports TidakDitemukan and inserts nothing in its place.
TEST_F(LogikaAdmin, EditOfAMissingUserWritesNothing) {
    EXPECT_EQ(UbahUser(conn(), QStringLiteral("tidakada"), userDenganHak("x", {}), std::nullopt),
              HasilSimpan::TidakDitemukan);
    EXPECT_EQ(hitung("MasterUser"), 0);
}

// Codes and names are compared after trimming and without regard to letter case, non-ASCII letters
// included, and each new user is checked against both columns.
TEST_F(LogikaAdmin, ACodeOrNameInUseIsRefusedWhateverItsCase) {
    ASSERT_EQ(TambahUser(conn(), userDenganHak("budi", {"Pengaturan"}), QString()), HasilSimpan::Tersimpan);
    // Budi and the padded BUDI both collide with budi.
    EXPECT_EQ(TambahUser(conn(), userDenganHak("Budi", {}), QString()), HasilSimpan::Kembar);
    EXPECT_EQ(TambahUser(conn(), userDenganHak(" BUDI ", {}), QString()), HasilSimpan::Kembar);
    DataUser namaSama = userDenganHak("budi", {});
    namaSama.kode = QStringLiteral("lain");
    // Only the name matches here; that is enough to refuse the user.
    EXPECT_EQ(TambahUser(conn(), namaSama, QString()), HasilSimpan::Kembar);
    ASSERT_EQ(TambahUser(conn(), userDenganHak("Ägnes", {}), QString()), HasilSimpan::Tersimpan);
    EXPECT_EQ(TambahUser(conn(), userDenganHak("ägnes", {}), QString()), HasilSimpan::Kembar);
    EXPECT_EQ(hitung("MasterUser"), 2);
    // The database itself refuses a second code or name, past any screen.
    EXPECT_FALSE(conn().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('BUDI', 'x')")));
    EXPECT_FALSE(conn().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('x', 'BUDI')")));
}

TEST_F(LogikaAdmin, ARenamedUserKeepsItsRowAndItsCodeStaysTaken) {
    ASSERT_EQ(TambahUser(conn(), userDenganHak("Kasir", {"Pengaturan"}), QStringLiteral("a")),
              HasilSimpan::Tersimpan);
    // The edit goes by rowid taken from DaftarUser, so the row is found even after its name stops
    // matching its code.
    const qint64 baris = DaftarUser(conn())->at(0).baris;
    DataUser boss = userDenganHak("Boss", {"Pengaturan"});
    boss.kode = QStringLiteral("Kasir");  // the hidden code stays
    ASSERT_EQ(UbahUser(conn(), baris, boss, std::nullopt), HasilSimpan::Tersimpan);
    // A new "Kasir" would share the hidden code: refused, so it can never
    // get Boss's rights.
    EXPECT_EQ(TambahUser(conn(), userDenganHak("Kasir", {}), QStringLiteral("b")), HasilSimpan::Kembar);
    // Kasir is free again as a name once the original row is renamed to Boss, so a user with a
    // fresh code may take it.
    ASSERT_EQ(TambahUser(conn(), [] {
                  DataUser d = userDenganHak("Kasir", {});
                  d.kode = QStringLiteral("Kasir2");
                  return d;
              }(), QStringLiteral("b")),
              HasilSimpan::Tersimpan);
    const auto daftar = DaftarUser(conn());
    ASSERT_EQ(daftar->size(), 2u);
    // The new row comes second in database order and holds no Pengaturan right, so Boss's rights
    // never passed to it.
    EXPECT_EQ(BacaUser(conn(), (*daftar)[1].baris)->nama, "Kasir");
    EXPECT_FALSE(BacaUser(conn(), (*daftar)[1].baris)->hak[0]);
    EXPECT_EQ(BacaUser(conn(), baris)->nama, "Boss");
    // An edit may not take another user's name either.
    DataUser curi = boss;
    curi.nama = QStringLiteral("kasir");
    // kasir collides with the new user's name Kasir when letter case is ignored.
    EXPECT_EQ(UbahUser(conn(), baris, curi, std::nullopt), HasilSimpan::Kembar);
}

// Dropping both unique indexes allows two rows whose code and name differ only in letter case, a
// state the checks in TambahUser would never create.
TEST_F(LogikaAdmin, AFileWithTwinUsersOpensAndEachRowIsEditedByItself) {
    jalan(QStringLiteral("DROP INDEX MasterUser_Kode_unik"));
    jalan(QStringLiteral("DROP INDEX MasterUser_Nama_unik"));
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('kembar', 'kembar')"));
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('Kembar', 'Kembar')"));
    // The repair reports the twins and drops nothing.
    EXPECT_FALSE(PerbaikiTabelMasterUser());
    // The repair kept both twin rows.
    ASSERT_EQ(hitung("MasterUser"), 2);
    const auto daftar = DaftarUser(conn());
    DataUser d = userDenganHak("Kedua", {"Pengaturan"});
    d.kode = QStringLiteral("kedua");
    // Editing by rowid picks out the second twin alone, even though its code differs from the
    // first only in letter case.
    ASSERT_EQ(UbahUser(conn(), (*daftar)[1].baris, d, std::nullopt), HasilSimpan::Tersimpan);
    EXPECT_EQ(DaftarUser(conn())->at(0).nama, "kembar");
    EXPECT_EQ(DaftarUser(conn())->at(1).nama, "Kedua");
    // Rights read by rowid show that only the edited row gained Pengaturan.
    EXPECT_TRUE(BacaHakUserBaris((*daftar)[1].baris).boleh(QStringLiteral("Pengaturan")));
    EXPECT_FALSE(BacaHakUserBaris((*daftar)[0].baris).boleh(QStringLiteral("Pengaturan")));
    // With the twins gone the repair makes the keys.
    EXPECT_TRUE(PerbaikiTabelMasterUser());
}

TEST_F(LogikaAdmin, AWriteTheDatabaseRefusesIsReported) {
    // More than the 250 characters of a text column.
    DataUser d = userDenganHak(QString(251, QLatin1Char('x')), {"Pengaturan"});
    // The insert the database refuses is reported as Gagal, and no row is left behind.
    EXPECT_EQ(TambahUser(conn(), d, QString()), HasilSimpan::Gagal);
    EXPECT_EQ(hitung("MasterUser"), 0);
    ASSERT_EQ(TambahUser(conn(), userDenganHak("ada", {"Pengaturan"}), QString()), HasilSimpan::Tersimpan);
    DataUser panjang = userDenganHak(QString(251, QLatin1Char('y')), {"Pengaturan"});
    panjang.kode = QStringLiteral("ada");
    // The refused edit leaves the stored name as it was.
    EXPECT_EQ(UbahUser(conn(), QStringLiteral("ada"), panjang, std::nullopt), HasilSimpan::Gagal);
    EXPECT_EQ(DaftarUser(conn())->at(0).nama, "ada");
}

// Users may be left only with a holder of the Pengaturan right ("1" alone
// grants it), or none at all; a refused change writes nothing.
TEST_F(LogikaAdmin, NoChangeLeavesUsersWithoutTheSettingsRight) {
    // With no users yet, the first user must hold Pengaturan, and a refused add writes nothing.
    EXPECT_EQ(TambahUser(conn(), userDenganHak("kasir", {"MasterTagihan"}), QString()),
              HasilSimpan::TanpaPengaturan);
    EXPECT_EQ(hitung("MasterUser"), 0);
    // The legacy text True does not count as holding the right, so this row alone does not satisfy
    // the rule; admin supplies the holder.
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, Pengaturan) VALUES ('lama', 'lama', 'True')"));
    ASSERT_EQ(TambahUser(conn(), userDenganHak("admin", {"Pengaturan"}), QString()), HasilSimpan::Tersimpan);
    ASSERT_EQ(TambahUser(conn(), userDenganHak("kasir", {}), QString()), HasilSimpan::Tersimpan);
    const auto daftar = DaftarUser(conn());
    ASSERT_EQ(daftar->size(), 3u);
    const qint64 lama = (*daftar)[0].baris, admin = (*daftar)[1].baris, kasir = (*daftar)[2].baris;

    // Removing admin's right would leave lama with True and kasir with 0, which means users with
    // no holder, so the edit is refused.
    EXPECT_EQ(UbahUser(conn(), admin, userDenganHak("admin", {}), std::nullopt), HasilSimpan::TanpaPengaturan);
    // The question asked before a delete: would removing this row leave users but no holder of
    // Pengaturan? For admin the answer is yes.
    EXPECT_EQ(HapusMenyisakanTanpaPengaturan(conn(), admin), true);
    EXPECT_EQ(HapusUser(conn(), admin, "admin"), HasilSimpan::TanpaPengaturan);
    // The raw values show that the refused edit and delete changed nothing.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT group_concat(Kode || ':' || Pengaturan) FROM MasterUser"))
                  ->toString(),
              "lama:True,admin:1,kasir:0");
    // kasir holds no right, so removing it leaves admin as the holder.
    EXPECT_EQ(HapusMenyisakanTanpaPengaturan(conn(), kasir), false);
    EXPECT_EQ(HapusUser(conn(), kasir, "kasir"), HasilSimpan::Tersimpan);
    // A second delete of the same row finds nothing to take.
    EXPECT_EQ(HapusUser(conn(), kasir, "kasir"), HasilSimpan::TidakDitemukan);
    // lama never counted as a holder, so removing it leaves admin alone, still holding the right.
    EXPECT_EQ(HapusUser(conn(), lama, "lama"), HasilSimpan::Tersimpan);
    // The last user may go: no users at all is allowed.
    EXPECT_EQ(HapusMenyisakanTanpaPengaturan(conn(), admin), false);
    EXPECT_EQ(HapusUser(conn(), admin, "admin"), HasilSimpan::Tersimpan);
    EXPECT_EQ(hitung("MasterUser"), 0);
}

// A delete takes the row only while it holds the user listed: a row of the
// same rowid that another copy filled with another user meanwhile stays.
TEST_F(LogikaAdmin, DeleteTakesTheRowOnlyWithTheUsersCode) {
    // Admin goes first so the later users without Pengaturan may be added.
    ASSERT_EQ(TambahUser(conn(), userDenganHak("admin", {"Pengaturan"}), QString()), HasilSimpan::Tersimpan);
    ASSERT_EQ(TambahUser(conn(), userDenganHak("kasir", {}), QString()), HasilSimpan::Tersimpan);
    const qint64 kasir = DaftarUser(conn())->at(1).baris;
    // kasir holds the largest rowid, so SQLite gives that rowid to the next insert once the row is
    // deleted.
    jalan(QStringLiteral("DELETE FROM MasterUser WHERE Kode = 'kasir'"));
    ASSERT_EQ(TambahUser(conn(), userDenganHak("tamu", {}), QString()), HasilSimpan::Tersimpan);
    ASSERT_EQ(DaftarUser(conn())->at(1).baris, kasir);  // the same rowid again
    // The delete names the code it expects; the row now holds tamu, so nothing is removed.
    EXPECT_EQ(HapusUser(conn(), kasir, "kasir"), HasilSimpan::TidakDitemukan);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT group_concat(Kode) FROM MasterUser"))->toString(),
              "admin,tamu");
    // A row without a code is taken by the empty code.
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES (NULL, 'tanpa kode')"));
    const qint64 tanpaKode = DaftarUser(conn())->at(2).baris;
    EXPECT_EQ(HapusUser(conn(), tanpaKode, QString()), HasilSimpan::Tersimpan);
    // Only the row without a code went; admin and tamu remain.
    EXPECT_EQ(hitung("MasterUser"), 2);
}

TEST_F(LogikaAdmin, UserListKeepsTheDatabaseOrderAndTrimsTheCode) {
    // Rows are inserted out of alphabetical order and with padding, to show that the list keeps
    // insertion order, trims Kode and leaves Nama as stored.
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES (' c ', 'Nama C'), ('a', ' Nama A'), ('b', 'B')"));
    const auto daftar = DaftarUser(conn());
    ASSERT_TRUE(daftar);
    ASSERT_EQ(daftar->size(), 3u);
    // The code ' c ' comes back as c, while the name ' Nama A' keeps its leading space.
    EXPECT_EQ((*daftar)[0].kode, "c");
    EXPECT_EQ((*daftar)[0].nama, "Nama C");
    EXPECT_EQ((*daftar)[1].nama, " Nama A");
    EXPECT_EQ((*daftar)[2].kode, "b");
}

// One password-change case: the user name as typed, the old password, the new password twice, and
// the expected result.
struct KasusGanti {
    const char* nama;
    const char* lama;
    const char* baru1;
    const char* baru2;
    HasilGantiPassword hasil;
};

TEST_F(LogikaAdmin, PasswordChangeCases) {
    // The cases run in order against one row, so every failing case must leave the password lama
    // in place for the next case to use.
    const KasusGanti kasus[] = {
        {"Ani", "salah", "b", "b", HasilGantiPassword::LamaSalah},
        {"ani", "lama", "b", "b", HasilGantiPassword::LamaSalah},  // letter case of the name
        {"Ani", "lama", "satu", "dua", HasilGantiPassword::BaruBeda},
        {"Tidak Ada", "lama", "b", "b", HasilGantiPassword::TidakBisa},
        {"Ani", "lama", "baru'1", "baru'1", HasilGantiPassword::Berhasil},
    };
    ASSERT_EQ(TambahUser(conn(), userDenganHak("Ani", {"Pengaturan"}), QStringLiteral("lama")), HasilSimpan::Tersimpan);
    for (const auto& k : kasus) {
        EXPECT_EQ(GantiPassword(conn(), k.nama, k.lama, k.baru1, k.baru2), k.hasil) << k.nama << "/" << k.baru1;
    }
    const QString pw = conn().scalar(QStringLiteral("SELECT Password FROM MasterUser"))->toString();
    // Only the last case wrote, and the apostrophe in the new password survived the hashing.
    EXPECT_TRUE(checkPassword(QStringLiteral("baru'1"), pw));
    EXPECT_FALSE(checkPassword(QStringLiteral("lama"), pw));
}

// The write of a checked change stores the new password only while the
// row still holds the password that was checked: another copy that changed
// it between the check and the write keeps its change.
TEST_F(LogikaAdmin, ACheckedPasswordChangeIsNotWrittenOverAnotherCopysChange) {
    ASSERT_EQ(TambahUser(conn(), userDenganHak("Ani", {"Pengaturan"}), QStringLiteral("lama")), HasilSimpan::Tersimpan);
    // PeriksaGantiPassword only checks; the returned CekGantiPassword carries what
    // TulisGantiPassword needs later, including the password that was checked.
    const CekGantiPassword cek = PeriksaGantiPassword(conn(), "Ani", "lama", "baru", "baru");
    ASSERT_EQ(cek.hasil, HasilGantiPassword::Berhasil);
    // A second connection to the same file, opened with the installation key, acts as another copy
    // of the program that changes the password between the check and the write.
    db::Conn lain;
    ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(""))) << lain.error().toStdString();
    ASSERT_EQ(UbahUser(lain, QStringLiteral("Ani"), *BacaUser(lain, QStringLiteral("Ani")), QStringLiteral("lain")),
              HasilSimpan::Tersimpan);
    // The row no longer holds the checked password, so the write is refused with TidakBisa and the
    // other copy's password stays.
    EXPECT_EQ(TulisGantiPassword(conn(), cek), HasilGantiPassword::TidakBisa);
    const QString pw = conn().scalar(QStringLiteral("SELECT Password FROM MasterUser"))->toString();
    EXPECT_TRUE(checkPassword(QStringLiteral("lain"), pw));

    // Checked again against the row as it is now, it is written.
    const CekGantiPassword lagi = PeriksaGantiPassword(conn(), "Ani", "lain", "baru", "baru");
    ASSERT_EQ(lagi.hasil, HasilGantiPassword::Berhasil);
    EXPECT_EQ(TulisGantiPassword(conn(), lagi), HasilGantiPassword::Berhasil);
    EXPECT_TRUE(checkPassword(QStringLiteral("baru"),
                              conn().scalar(QStringLiteral("SELECT Password FROM MasterUser"))->toString()));
}

TEST_F(LogikaAdmin, PasswordChangeOfALegacyRowAndOfAnApostropheName) {
    // The password is stored as EnkripsiTeks output, the legacy form, rather than as a hash.
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, Password) VALUES (?, ?, ?)"),
          {QStringLiteral("d'Arc"), QStringLiteral("d'Arc"), EnkripsiTeks(QStringLiteral("Jeanne1"))});
    // The old password is compared with its letter case, so the lowercased form is wrong.
    EXPECT_EQ(GantiPassword(conn(), "d'Arc", "jeanne1", "x", "x"), HasilGantiPassword::LamaSalah);
    // An empty new password is accepted, and the change rewrites the legacy value as an argon2id
    // hash.
    EXPECT_EQ(GantiPassword(conn(), "d'Arc", "Jeanne1", "", ""), HasilGantiPassword::Berhasil);
    const QString pw = conn().scalar(QStringLiteral("SELECT Password FROM MasterUser"))->toString();
    EXPECT_TRUE(pw.startsWith("$argon2id$"));
    EXPECT_TRUE(checkPassword(QString(), pw));
}

TEST_F(LogikaAdmin, PasswordChangeWithANullPasswordCannotRun) {
    jalan(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('n', 'n')"));
    // A NULL password cannot be checked, so even an empty old password does not pass.
    EXPECT_EQ(GantiPassword(conn(), "n", "", "a", "a"), HasilGantiPassword::TidakBisa);
}

TEST_F(LogikaAdmin, PasswordChangeRefusedByTheDatabaseIsReported) {
    ASSERT_EQ(TambahUser(conn(), userDenganHak("Tono", {"Pengaturan"}), QStringLiteral("lama")), HasilSimpan::Tersimpan);
    // The trigger aborts every update, so the write of a correctly checked change fails with
    // TidakBisa and the old hash stays.
    jalan(QStringLiteral("CREATE TRIGGER tolak BEFORE UPDATE ON MasterUser BEGIN SELECT RAISE(ABORT, 'tolak'); END"));
    EXPECT_EQ(GantiPassword(conn(), "Tono", "lama", "baru", "baru"), HasilGantiPassword::TidakBisa);
    const QString pw = conn().scalar(QStringLiteral("SELECT Password FROM MasterUser"))->toString();
    EXPECT_TRUE(checkPassword(QStringLiteral("lama"), pw));
}

std::array<QString, kJumlahBarisKop> barisKop(const QString& awalan) {
    std::array<QString, kJumlahBarisKop> b;
    // Line i becomes the prefix, a space, the 1-based number and an apostrophe, so a wrong column
    // mapping shows in the number and quoting is exercised on every line.
    for (int i = 0; i < kJumlahBarisKop; ++i) b[i] = QStringLiteral("%1 %2'").arg(awalan).arg(i + 1);
    return b;
}

TEST_F(LogikaAdmin, LetterheadAddsOneRowThenUpdatesIt) {
    // The second save updates the row that the first one added, instead of adding another.
    ASSERT_TRUE(SimpanKopSurat(conn(), barisKop("a")));
    ASSERT_TRUE(SimpanKopSurat(conn(), barisKop("b")));
    const auto rs = conn().query(QStringLiteral("SELECT * FROM Pengaturan"));
    ASSERT_EQ(rs.jumlah(), 1);
    EXPECT_EQ(rs.nilai(0, "Kode").toString(), "Header");
    EXPECT_EQ(rs.nilai(0, "Jenis").toString(), "Header");
    EXPECT_EQ(rs.nilai(0, "Nilai01").toString(), "b 1'");
    EXPECT_EQ(rs.nilai(0, "Nilai05").toString(), "b 5'");
    EXPECT_EQ(rs.nilai(0, "Nilai11").toString(), "b 6'");
    EXPECT_EQ(rs.nilai(0, "Nilai15").toString(), "b 10'");
    for (const char* k : {"Nama", "Nilai00", "Nilai06", "Nilai10", "Nilai16", "Nilai20"})
        EXPECT_TRUE(rs.nilai(0, k).isNull()) << k;
}

TEST_F(LogikaAdmin, LetterheadFoundByKindIsUpdatedAndGetsItsCode) {
    // A row found only by Jenis Header, with another Kode, is taken as the letterhead.
    jalan(QStringLiteral("INSERT INTO Pengaturan (Kode, Jenis, Nilai16) VALUES ('lain', 'Header', 'tetap')"));
    ASSERT_TRUE(SimpanKopSurat(conn(), barisKop("c")));
    const auto rs = conn().query(QStringLiteral("SELECT * FROM Pengaturan"));
    ASSERT_EQ(rs.jumlah(), 1);
    EXPECT_EQ(rs.nilai(0, "Kode").toString(), "Header");
    // Its Kode is rewritten to Header, and a column outside the letterhead lines, Nilai16, keeps
    // its value.
    EXPECT_EQ(rs.nilai(0, "Nilai16").toString(), "tetap");
    EXPECT_EQ(rs.nilai(0, "Nilai03").toString(), "c 3'");
}

TEST_F(LogikaAdmin, LetterheadOfTwinRowsChangesTheFirst) {
    // Two rows both coded Header: only the first one by rowid is changed.
    jalan(QStringLiteral("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('Header', 'satu'), ('Header', 'dua')"));
    ASSERT_TRUE(SimpanKopSurat(conn(), barisKop("d")));
    const auto rs = conn().query(QStringLiteral("SELECT Nilai01 FROM Pengaturan ORDER BY rowid"));
    ASSERT_EQ(rs.jumlah(), 2);
    EXPECT_EQ(rs.nilai(0, 0).toString(), "d 1'");
    EXPECT_EQ(rs.nilai(1, 0).toString(), "dua");
}

TEST_F(LogikaAdmin, LetterheadOfAnOldTableSkipsTheMissingColumns) {
    jalan(QStringLiteral("DROP TABLE Pengaturan"));
    // The older table has no Nilai06 to Nilai10 and no Nilai13 to Nilai15, and the save writes
    // only the columns that exist.
    jalan(QStringLiteral("CREATE TABLE Pengaturan (Kode TEXT, Jenis TEXT, Nilai01 TEXT, Nilai02 TEXT, "
                         "Nilai03 TEXT, Nilai04 TEXT, Nilai05 TEXT, Nilai11 TEXT, Nilai12 TEXT)"));
    ASSERT_TRUE(SimpanKopSurat(conn(), barisKop("e")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Nilai12 FROM Pengaturan"))->toString(), "e 7'");
}

TEST_F(LogikaAdmin, LetterheadWithoutTheTableFails) {
    jalan(QStringLiteral("DROP TABLE Pengaturan"));
    // With no Pengaturan table the save reports false.
    EXPECT_FALSE(SimpanKopSurat(conn(), barisKop("f")));
}

TEST_F(LogikaAdmin, EmptyingATableGoesRowByRowAndCommits) {
    for (const QString& tabel : TabelBisaDikosongkan()) {
        SCOPED_TRACE(tabel.toStdString());
        // The two billing tables are keyed by Faktur, and every other emptiable table by Kode.
        const QString kunci = tabel == "MasterTagihan" || tabel == "PembayaranTagihan" ? "Faktur" : "Kode";
        for (int i = 0; i < 3; ++i)
            jalan(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabel, kunci), {QStringLiteral("K%1").arg(i)});
        EXPECT_EQ(JumlahBaris(conn(), tabel), 3);
        std::vector<std::pair<qint64, qint64>> langkah;
        // The callback receives the running row count and the total, and returning true lets the
        // pass go on.
        const auto h = KosongkanTabel(conn(), tabel, [&](qint64 i, qint64 n) {
            langkah.emplace_back(i, n);
            return true;
        });
        EXPECT_TRUE(h.berhasil);
        EXPECT_EQ(h.n, 3);
        // Three rows give exactly three calls, counting 1 to 3 out of 3.
        EXPECT_EQ(langkah, (std::vector<std::pair<qint64, qint64>>{{1, 3}, {2, 3}, {3, 3}}));
        EXPECT_EQ(JumlahBaris(conn(), tabel), 0);
    }
}

// Emptying a table whose changes are logged logs the whole table once, not
// each row deleted, and leaves the log's triggers as they were: a stopped
// pass too.
TEST_F(LogikaAdmin, EmptyingALoggedTableLogsTheWholeTableOnce) {
    // Lists the log entries for a table after a given log number; a NULL Baris, the whole-table
    // entry, shows as semua.
    const auto entri = [this](const QString& tabel, qint64 sejak) {
        QStringList e;
        const auto rs = conn().query(QStringLiteral("SELECT ifnull(Baris, 'semua') FROM CatatanUbah "
                                                    "WHERE Nomor > ? AND Tabel = ? ORDER BY Nomor"),
                                     {sejak, tabel});
        for (int i = 0; i < rs.jumlah(); ++i) e << rs.nilai(i, 0).toString();
        return e;
    };
    // The highest log number so far, or 0 on an empty log.
    const auto nomor = [this] { return conn().scalar(QStringLiteral("SELECT ifnull(max(Nomor), 0) FROM CatatanUbah"))->toLongLong(); };
    // Reads the stored SQL of the table's delete trigger, or empty if there is none, for an exact
    // comparison with what sqlPemicuHapus builds.
    const auto pemicuHapus = [this](const QString& tabel) {
        const auto v = conn().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                     {QString::fromUtf8(db::catatan::namaPemicuHapus(tabel.toUtf8()))});
        return v ? v->toByteArray() : QByteArray();
    };
    for (const char* t : {"MasterTagihan", "PembayaranTagihan"}) {
        const QString tabel = QString::fromLatin1(t);
        SCOPED_TRACE(t);
        for (int i = 0; i < 3; ++i)
            jalan(QStringLiteral("INSERT INTO %1 (Faktur) VALUES (?)").arg(tabel), {QStringLiteral("F%1").arg(i)});
        const QByteArray pemicu = db::catatan::sqlPemicuHapus(tabel.toUtf8());
        // Before any emptying, the stored trigger matches the generated SQL.
        ASSERT_EQ(pemicuHapus(tabel), pemicu);

        qint64 dari = nomor();
        // The callback returns false on the second row (i = 2); the stopped pass logs nothing and
        // the trigger is back as it was.
        EXPECT_FALSE(KosongkanTabel(conn(), tabel, [](qint64 i, qint64) { return i < 2; }).berhasil);
        EXPECT_EQ(entri(tabel, dari), QStringList());
        EXPECT_EQ(pemicuHapus(tabel), pemicu);

        dari = nomor();
        EXPECT_TRUE(KosongkanTabel(conn(), tabel).berhasil);
        // A full pass logs one whole-table entry instead of three row entries.
        EXPECT_EQ(entri(tabel, dari), QStringList{"semua"});
        EXPECT_EQ(pemicuHapus(tabel), pemicu);

        // A row deleted afterwards is logged by its rowid again.
        jalan(QStringLiteral("INSERT INTO %1 (rowid, Faktur) VALUES (77, 'X')").arg(tabel));
        dari = nomor();
        jalan(QStringLiteral("DELETE FROM %1").arg(tabel));
        // The trigger is back in force, so this delete is logged per row, by rowid 77.
        EXPECT_EQ(entri(tabel, dari), QStringList{"77"});
    }
}

TEST_F(LogikaAdmin, ARowThatCannotGoKeepsTheWholeTable) {
    for (int i = 0; i < 4; ++i) jalan(QStringLiteral("INSERT INTO MasterWilayah (Kode) VALUES (?)"), {QStringLiteral("W%1").arg(i)});
    // The trigger refuses only the delete of W2.
    jalan(QStringLiteral("CREATE TRIGGER jaga BEFORE DELETE ON MasterWilayah WHEN old.Kode = 'W2' "
                         "BEGIN SELECT RAISE(ABORT, 'dijaga'); END"));
    const auto h = KosongkanTabel(conn(), QStringLiteral("MasterWilayah"));
    EXPECT_FALSE(h.berhasil);
    // The pass reports the database's refusal, and rows deleted before W2 are restored, so all
    // four remain.
    EXPECT_EQ(h.alasan, "dijaga");  // the database's reason
    EXPECT_EQ(JumlahBaris(conn(), QStringLiteral("MasterWilayah")), 4);
}

TEST_F(LogikaAdmin, AStoppedPassChangesNothing) {
    for (int i = 0; i < 3; ++i) jalan(QStringLiteral("INSERT INTO MasterGolongan (Kode) VALUES (?)"), {QStringLiteral("G%1").arg(i)});
    // The callback stops the pass on the second row (i = 2); the row already deleted comes back.
    const auto h = KosongkanTabel(conn(), QStringLiteral("MasterGolongan"), [](qint64 i, qint64) { return i < 2; });
    EXPECT_FALSE(h.berhasil);
    EXPECT_TRUE(h.alasan.isEmpty());  // stopped, not refused
    EXPECT_EQ(JumlahBaris(conn(), QStringLiteral("MasterGolongan")), 3);
}

TEST_F(LogikaAdmin, OnlyTheFiveTablesCanBeCountedOrEmptied) {
    ASSERT_EQ(TambahUser(conn(), userDenganHak("x", {"Pengaturan"}), QString()), HasilSimpan::Tersimpan);
    // Counting and emptying accept only the tables named by TabelBisaDikosongkan: MasterUser and
    // Pengaturan are refused, and MasterUser keeps its one row.
    EXPECT_FALSE(JumlahBaris(conn(), QStringLiteral("MasterUser")));
    EXPECT_FALSE(KosongkanTabel(conn(), QStringLiteral("MasterUser")).berhasil);
    EXPECT_FALSE(KosongkanTabel(conn(), QStringLiteral("Pengaturan")).berhasil);
    EXPECT_EQ(hitung("MasterUser"), 1);
    // A listed table that no longer exists gives no count, and an emptying result with n of zero.
    jalan(QStringLiteral("DROP TABLE MasterWilayah"));
    EXPECT_FALSE(JumlahBaris(conn(), QStringLiteral("MasterWilayah")));
    EXPECT_FALSE(KosongkanTabel(conn(), QStringLiteral("MasterWilayah")).n);
}

}  // namespace
}  // namespace vandrel::test
