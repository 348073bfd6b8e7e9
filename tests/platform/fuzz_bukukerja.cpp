// Fuzzing the workbook reader: every input must end in a table or a message,
// never a crash or a hang.
//
//   fuzz_bukukerja xlsx|xls SECONDS [SEED]   random mutations of seeds made
//                                             here, for a fixed time
// Built with -DVANDREL_LIBFUZZER and -fsanitize=fuzzer (clang) the same file
// is a libFuzzer target (tools/fuzz-bukukerja): the first input byte picks
// .xls (0) or .xlsx (1), the rest is the file. With VANDREL_FUZZ_BENIH=DIR
// it first writes its seeds into DIR in that form: the workbooks below and
// the damaged .xls of the tests.
#include "bukubantu.h"
#include "platform/bukukerja.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

using namespace vandrel;

namespace {

QString tulis(double v) { return QString::number(v, 'g', 15); }

bukukerja::Batas batasKecil() {
    bukukerja::Batas b;
    b.ukuranFile = 4 << 20;
    b.inflasiEntri = 16 << 20;
    b.inflasiTotal = 32 << 20;
    b.selMaks = 200000;
    b.selXlsMaks = 200000;
    b.teksMaks = 8 << 20;
    b.elemenMaks = 1 << 20;
    return b;
}

// Opens and reads every sheet, with and without a column list.
void baca(const QString& path) {
    QString e;
    auto buku = bukukerja::BukuKerja::buka(path, &tulis, &e, batasKecil());
    if (!buku) return;
    for (const QString& l : buku->lembar()) {
        auto t = buku->baca(l, {}, &e);
        if (t)
            for (int b = 0; b < t->jumlahBaris(); ++b)
                for (int k = 0; k < t->jumlahKolom(); ++k) (void)t->selUtf8(b, k);
        // Whether it reads is not the point here, only that it does no harm.
        (void)buku->baca(l, {QStringLiteral("kode"), QStringLiteral("F2"), QStringLiteral("Tidak")}, &e);
    }
}

void tulisBerkas(const QString& p, const std::string& isi) {
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(isi.data(), static_cast<qint64>(isi.size()));
}

using Acak = std::mt19937_64;

void mutasi(std::string& s, Acak& r) {
    static const char* const sisip[] = {"<", ">", "/>", "\"", "&amp;", "&#0;", "<row r=\"0\">", "<c r=\"XFE1\">",
                                        "t=\"s\"", "<v>999999</v>", "</row>", "_x0000_", "s=\"9999\"", "\xff\xfe",
                                        "<row r=\"1048577\"/>", "<si>", "]]>", "<![CDATA["};
    const int n = 1 + static_cast<int>(r() % 4);
    for (int i = 0; i < n; ++i) {
        const std::size_t pos = s.empty() ? 0 : r() % s.size();
        switch (r() % 6) {
        case 0: if (!s.empty()) s[pos] = static_cast<char>(r()); break;
        case 1: if (!s.empty()) s[pos] ^= static_cast<char>(1 << (r() % 8)); break;
        case 2: s.insert(pos, sisip[r() % (sizeof(sisip) / sizeof(*sisip))]); break;
        case 3: if (!s.empty()) s.erase(pos, r() % 64); break;
        case 4: if (!s.empty()) s.insert(pos, s.substr(pos, r() % 256)); break;
        case 5: s.resize(pos); break;
        }
    }
}

std::vector<test::EntriZip> benihXlsx() {
    const std::string sst = "<si><t>Kode</t></si><si><r><t>Na</t></r><r><t>ma</t></r></si><si><t>007</t></si>";
    const std::string xml =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>Tgl</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\" t=\"b\"><v>1</v></c><c r=\"C2\" s=\"1\"><v>45306.5</v></c></row>"
        "<row r=\"4\"><c t=\"e\"><v>#REF!</v></c><c t=\"str\"><v>x</v></c><c s=\"2\"><v>60</v></c></row>";
    using B = test::Berbahaya;
    // The hostile workbooks of the reader's limits, small.
    return {test::paketXlsx({{"A", xml}, {"B", ""}}, sst, {0, 14, 164}, {{164, "[h]:mm;@"}}),
            test::paketXlsx({{"S", xml}}, sst, {0, 22, 2}, {}, true),
            test::paketBerbahaya(B::StringBersama, {40000, 1}),
            test::paketBerbahaya(B::BarisLuar, {200, 2, true}),
            test::paketBerbahaya(B::SelKosong, {0, 2}),
            test::paketBerbahaya(B::BarisTerbuka, {0, 2})};
}

// The .xls seed: a small sheet of text and numbers.
void tulisBenihXls(const QString& path) {
    test::tulisXls(path, QStringLiteral("Data"),
                   {{0, 0, "Kode"}, {0, 1, "Nama"}, {1, 0, "007"}, {1, 1, "Ani"}, {2, 0, {}, 1500, true}});
}

std::string isiBerkas(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// Writes the seeds into `folder`, each a type byte and a file.
void tulisBenih(const QString& folder) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("benih"));
    std::vector<std::pair<char, std::string>> benih;
    for (const auto& e : benihXlsx())
        if (test::tulisZip(p, e)) benih.push_back({1, isiBerkas(p)});
    tulisBenihXls(p);
    benih.push_back({0, isiBerkas(p)});
    benih.push_back({0, isiBerkas(test::xlsMerusakFreexl())});
    int n = 0;
    for (const auto& [jenis, isi] : benih) {
        if (isi.empty()) continue;
        tulisBerkas(QStringLiteral("%1/benih-%2").arg(folder).arg(++n), std::string(1, jenis) + isi);
    }
}

int jalankan(const std::string& jenis, double detik, unsigned long long benih) {
    QTemporaryDir dir;
    const bool xlsx = jenis == "xlsx";
    const QString path = dir.filePath(xlsx ? QStringLiteral("f.xlsx") : QStringLiteral("f.xls"));
    Acak r(benih);
    const auto seeds = benihXlsx();
    std::string biff;
    if (!xlsx) {
        tulisBenihXls(path);
        biff = isiBerkas(path);
    }
    const auto mulai = std::chrono::steady_clock::now();
    long n = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - mulai).count() < detik) {
        if (xlsx) {
            auto e = seeds[r() % seeds.size()];
            auto& korban = e[r() % e.size()].second;
            mutasi(korban, r);
            if (r() % 8 == 0) e.erase(e.begin() + static_cast<long>(r() % e.size()));
            if (!test::tulisZip(path, e)) continue;
            if (r() % 8 == 0) {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                std::string isi = f.readAll().toStdString();
                f.close();
                mutasi(isi, r);
                tulisBerkas(path, isi);
            }
        } else {
            std::string isi = biff;
            mutasi(isi, r);
            tulisBerkas(path, isi);
        }
        baca(path);
        ++n;
    }
    std::printf("%s: %ld inputs, no crash\n", jenis.c_str(), n);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QByteArray folder = qgetenv("VANDREL_FUZZ_BENIH");
    if (!folder.isEmpty()) tulisBenih(QFile::decodeName(folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static QTemporaryDir dir;
    if (size < 1) return 0;
    const QString path = dir.filePath(data[0] & 1 ? QStringLiteral("f.xlsx") : QStringLiteral("f.xls"));
    tulisBerkas(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    baca(path);
    return 0;
}

#ifndef VANDREL_LIBFUZZER
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s xlsx|xls SECONDS [SEED]\n", argv[0]);
        return 2;
    }
    return jalankan(argv[1], std::atof(argv[2]), argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
}
#endif
