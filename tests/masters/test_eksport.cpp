// The workbook writer of the exports: a workbook is whole under its name or
// absent, and a write that fails says why.
#include "bantu.h"
#include "masters/families/eksport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <random>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>
#include <fcntl.h>

using namespace vandrel;
using namespace vandrel::masters;

namespace {

// Rows of text that does not compress: a workbook of some hundred kB.
void isi(PenulisXlsx& w, int baris) {
    w.header({QStringLiteral("Kode"), QStringLiteral("Nama")});
    std::mt19937 acak(12345);
    for (int r = 0; r < baris; ++r) {
        QString t;
        for (int i = 0; i < 40; ++i) t += QChar(static_cast<char16_t>(u'a' + acak() % 26));
        w.sel(0, QString::number(r));
        w.sel(1, t);
        w.barisBerikut();
    }
}

QStringList berkas(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

TEST(PenulisXlsx, TheWorkbookTakesItsNameOnlyWhenWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    {
        PenulisXlsx w(path);
        ASSERT_TRUE(w.ok());
        isi(w, 10);
        EXPECT_FALSE(QFile::exists(path));  // written beside it meanwhile
        ASSERT_TRUE(w.tutup()) << w.error().toStdString();
    }
    EXPECT_EQ(berkas(dir.path()), QStringList{"a.xlsx"});
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
    const test::IsiXlsx x = test::bacaXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.nilai.value("A11"), "9");
    // Dropped, or gone without being closed: nothing is left.
    {
        PenulisXlsx w(dir.filePath(QStringLiteral("b.xlsx")));
        isi(w, 10);
        w.batal();
    }
    {
        PenulisXlsx w(dir.filePath(QStringLiteral("c.xlsx")));
        isi(w, 10);
    }
    EXPECT_EQ(berkas(dir.path()), QStringList{"a.xlsx"});
}

TEST(PenulisXlsx, ALongerTextIsCutToWhatACellHoldsAndCounted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    const QString panjang = QString(kPanjangSelXlsx - 1, QLatin1Char('x')) + QStringLiteral("\u00e9\u00e9z");
    PenulisXlsx w(path);
    w.header({QStringLiteral("Memo")});
    w.sel(0, panjang);
    w.barisBerikut();
    w.sel(0, panjang.left(kPanjangSelXlsx));
    w.barisBerikut();
    EXPECT_EQ(w.selTerpotong(), 1);
    ASSERT_TRUE(w.tutup());
    const test::IsiXlsx x = test::bacaXlsx(path);
    EXPECT_EQ(x.nilai.value("A2"), panjang.left(kPanjangSelXlsx));
    EXPECT_EQ(x.nilai.value("A3"), panjang.left(kPanjangSelXlsx));
    EXPECT_EQ(pesanSelTerpotong(3),
              "3 sel berisi lebih dari 32767 karakter; hanya 32767 karakter pertamanya yang ditulis ke file Excel.");
}

// A workbook half-written by a program that stopped is removed by the next
// export to the folder; one being written by a running program stays.
TEST(PenulisXlsx, WhatAStoppedExportLeftIsRemovedByTheNext) {
    QTemporaryDir dir;
    const QString mati = dir.filePath(QStringLiteral(".Lama.xlsx.4194305.tmp"));  // above any process number
    const QString hidup = dir.filePath(QStringLiteral(".Lain.xlsx.1.tmp"));       // the init process
    const QString lain = dir.filePath(QStringLiteral(".catatan.tmp"));
    for (const QString& p : {mati, hidup, lain}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    PenulisXlsx w(dir.filePath(QStringLiteral("a.xlsx")));
    isi(w, 3);
    ASSERT_TRUE(w.tutup()) << w.error().toStdString();
    QStringList sisa = berkas(dir.path());
    sisa.sort();
    EXPECT_EQ(sisa, (QStringList{".Lain.xlsx.1.tmp", ".catatan.tmp", "a.xlsx"}));
}

TEST(PenulisXlsx, AFullDiskSaysDiskPenuhAndLeavesNothing) {
    QTemporaryDir dir;
    // A disk of 64 kB of its own: the rows go beyond it (the library's
    // temporary files are in the same folder).
    if (::geteuid() != 0 ||
        ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small disk of its own needs the right to mount one";
    QString error;
    bool ok = true;
    {
        PenulisXlsx w(dir.filePath(QStringLiteral("a.xlsx")));
        isi(w, 4000);
        ok = w.tutup();
        error = w.error();
    }
    const QStringList sisa = berkas(dir.path());
    ::umount(QFile::encodeName(dir.path()).constData());
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "disk penuh");
    EXPECT_EQ(error, alasanTulis(ENOSPC));
    EXPECT_EQ(sisa, QStringList());
}

// A page on a full disk is whole or absent, whatever its size: the reason
// is said in Indonesian, and neither a part of the page nor an empty page
// over the earlier one is left.
class HalamanHTMLDiskPenuh : public ::testing::TestWithParam<int> {};

TEST_P(HalamanHTMLDiskPenuh, AFullDiskSaysDiskPenuhAndLeavesNothing) {
    const int jumlah = GetParam();
    QTemporaryDir dir;
    if (::geteuid() != 0 ||
        ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small disk of its own needs the right to mount one";
    const QString path = dir.filePath(QStringLiteral("a.htm"));
    {
        // The earlier page, then a file that takes every byte left.
        QFile lama(path);
        ASSERT_TRUE(lama.open(QIODevice::WriteOnly));
        lama.write("<html>halaman lama</html>");
        lama.close();
        const int fd = ::open(QFile::encodeName(dir.filePath(QStringLiteral("isi"))).constData(),
                              O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray blok(512, 'x');
        while (::write(fd, blok.constData(), blok.size()) > 0) {
        }
        ::close(fd);
    }
    int n = 0;
    auto berikut = [&n, jumlah](QStringList& b) {
        if (n++ >= jumlah) return false;
        b << QStringLiteral("PLG%1").arg(n) << QStringLiteral("Pelanggan dengan nama yang panjang %1").arg(n);
        return true;
    };
    QString alasan;
    const bool ok = tulisHalamanHTML(path, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                     QStringLiteral("MasterPelanggan"), QStringLiteral("Senin"), berikut, &alasan, {});
    const QStringList sisa = berkas(dir.path());
    ::umount(QFile::encodeName(dir.path()).constData());
    EXPECT_FALSE(ok);
    EXPECT_EQ(alasan, "disk penuh");
    EXPECT_EQ(sisa, QStringList{"isi"});
}

INSTANTIATE_TEST_SUITE_P(HalamanHTML, HalamanHTMLDiskPenuh, ::testing::Values(1, 4000),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 1 ? std::string("SatuBaris") : std::string("BanyakBaris");
                         });
