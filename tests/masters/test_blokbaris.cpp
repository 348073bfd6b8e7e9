// The compact row store on its own: cells read back byte for byte however
// a row came in (at once, cell by cell, from a statement), a statement's
// row reads as SQL gives its values as text, and a cell is written as a
// mark naming an earlier one of its row exactly when it holds the same
// bytes.
#include "bantu.h"
#include "masters/families/blokbaris.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace vandrel;
using namespace vandrel::masters;
using vandrel::test::DbMaster;

namespace {

std::string bait(QByteArrayView v) { return std::string(v.data(), static_cast<std::size_t>(v.size())); }

}  // namespace

TEST(BlokBaris, UrutanNocaseSepertiDatabase) {
    struct Kasus {
        QByteArray a;
        QByteArray b;
        int hasil;
    };
    // A NUL met in both texts ends the comparison (the lengths decide);
    // one met in only one of them sorts that text first.
    const Kasus kasus[] = {{"abc", "ABC", 0},
                           {"a", "B", -1},
                           {"_", "a", -1},
                           {"Z", "_", 1},
                           {"ab", "abc", -1},
                           {"é", "z", 1},
                           {"", "", 0},
                           {"É", "é", -1},
                           {QByteArray("a\0b", 3), QByteArray("A\0c", 3), 0},
                           {QByteArray("a\0z", 3), QByteArray("a\0", 2), 1},
                           {QByteArray("a\0", 2), QByteArray("ab", 2), -1},
                           {QByteArray("ab", 2), QByteArray("a\0Z", 3), 1}};
    for (const Kasus& k : kasus)
        EXPECT_EQ(bandingNocase(k.a, k.b), k.hasil) << k.a.toHex().toStdString() << " " << k.b.toHex().toStdString();
}

// Every cell reads back byte for byte: lengths on each side of the length
// forms, a cell copied from the block itself, a short row, and the block
// copied, moved, reordered, tidied.

// Row r of `x` holds the cells harap[urutan[r]], byte for byte.
template <class Harap>
void periksaSel(const BlokBaris& x, const Harap& harap, int kolom, const std::vector<int>& urutan, const char* saat) {
    ASSERT_EQ(x.jumlah(), static_cast<int>(urutan.size())) << saat;
    for (int r = 0; r < x.jumlah(); ++r)
        for (int c = 0; c < kolom; ++c) {
            const std::string& h =
                harap[static_cast<std::size_t>(urutan[static_cast<std::size_t>(r)])][static_cast<std::size_t>(c)];
            const QByteArrayView v = x.sel(r, c);
            ASSERT_TRUE(std::string_view(v.data(), static_cast<std::size_t>(v.size())) == h)
                << saat << " row " << r << " cell " << c;
        }
}

TEST(BlokBaris, EveryCellReadsBackAsWritten) {
    std::vector<std::string> teks = {"", "a", "Budi   Santoso", std::string(127, 'x'), std::string(128, 'y'),
                                     std::string(16383, 'z'), std::string(16384, 'w'), std::string(2097152, 'v'),
                                     "12345"};
    const int kolom = 3;
    BlokBaris b(kolom);
    std::vector<std::array<std::string, 3>> harap;
    for (std::size_t i = 0; i < teks.size(); ++i)
        for (int ulang = 0; ulang < 3; ++ulang) {
            const std::array<std::string, 3> baris = {teks[i], std::to_string(i * 3 + ulang),
                                                       teks[(i + static_cast<std::size_t>(ulang)) % teks.size()]};
            b.mulaiBaris(static_cast<int>(harap.size()) + 1);
            for (const std::string& t : baris) b.tambahSel(t.data(), static_cast<int>(t.size()));
            harap.push_back(baris);
        }
    // A cell copied from the block itself, and a row left short.
    b.mulaiBaris(0);
    const QByteArrayView panjang = b.sel(21, 0);
    b.tambahSel(panjang.data(), static_cast<int>(panjang.size()));
    harap.push_back({teks[7], "", ""});
    b.mulaiBaris(0);
    b.tambahSel("akhir", 5);
    harap.push_back({"akhir", "", ""});
    auto periksa = [&](const BlokBaris& x, const std::vector<int>& urutan, const char* saat) {
        periksaSel(x, harap, kolom, urutan, saat);
    };
    std::vector<int> urutan(harap.size());
    for (std::size_t i = 0; i < urutan.size(); ++i) urutan[i] = static_cast<int>(i);
    periksa(b, urutan, "written");
    // A cell costs its bytes and one to four more.
    qsizetype bait = 0;
    for (const auto& baris : harap)
        for (const std::string& t : baris) bait += static_cast<qsizetype>(t.size()) + 1;
    EXPECT_GE(b.ukuranTeks(), bait);
    EXPECT_LE(b.ukuranTeks(), bait + 3 * 3 * static_cast<qsizetype>(harap.size()));
    BlokBaris salinan(b);
    periksa(salinan, urutan, "copied");
    BlokBaris pindah(std::move(salinan));
    periksa(pindah, urutan, "moved");
    EXPECT_EQ(salinan.jumlah(), 0);
    b.hapus(4);
    urutan.erase(urutan.begin() + 4);
    b.pindahTerakhir(0);
    std::rotate(urutan.begin(), urutan.end() - 1, urutan.end());
    b.rapikan();
    periksa(b, urutan, "reordered");
    b.bersihkan();
    b.tambahKosong(2);
    EXPECT_EQ(b.jumlah(), 2);
    EXPECT_TRUE(b.sel(1, 2).isEmpty());
}

// Every length a cell can be copied by, up to well past the longest copied
// piece by piece: each cell's bytes differ from those of its neighbours and
// from one position to the next, so a byte taken from the wrong place shows.
TEST(BlokBaris, ACellOfEveryLengthReadsBackByteForByte) {
    constexpr int kolom = 3;
    for (const bool sebaris : {false, true}) {
        BlokBaris b(kolom);
        std::vector<std::array<std::string, kolom>> harap;
        for (std::size_t n = 0; n <= 200; ++n) {
            std::array<std::string, kolom> baris;
            const char* p[kolom];
            int len[kolom];
            for (std::size_t c = 0; c < kolom; ++c) {
                std::string& t = baris[c];
                for (std::size_t i = 0; i < n + c; ++i) t += static_cast<char>(0x21 + (i * 7 + c * 31 + n) % 0x5e);
                p[c] = t.data();
                len[c] = static_cast<int>(t.size());
            }
            if (sebaris) {
                b.tambahBaris(static_cast<int>(n) + 1, p, len, kolom);
            } else {
                b.mulaiBaris(static_cast<int>(n) + 1);
                for (int c = 0; c < kolom; ++c) b.tambahSel(p[c], len[c]);
            }
            harap.push_back(std::move(baris));
        }
        ASSERT_EQ(b.jumlah(), 201);
        for (int r = 0; r < b.jumlah(); ++r)
            for (int c = 0; c < kolom; ++c)
                EXPECT_EQ(bait(b.sel(r, c)), harap[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                    << (sebaris ? "a row at a time" : "cell by cell") << " row " << r << " cell " << c;
    }
}

// A block asked to write a cell repeating an earlier one of its row as a
// mark: every cell reads back as written (bytes that are not UTF-8, a NUL,
// letters differing only in case, lengths on each side of the least and of
// the length forms, the 16 cells a mark can name), its sums are the plain
// block's, and each repeated cell of at least kRujukMin bytes costs one.
TEST(BlokBaris, ACellRepeatingAnEarlierOneReadsBackAndCostsOneByte) {
    const std::vector<std::string> nilai = {"202401PLG000001", "abcd", "abc", std::string("a\0b_[{", 6),
                                            "\xff\xfe\x80x", std::string(128, 'q'), "", "122800"};
    constexpr int kolom = 20;
    BlokBaris tanda(kolom), polos(kolom);
    tanda.setTandaiSama(true);
    std::vector<std::vector<std::string>> harap;
    // At least the bytes of cells 16 and 17 of each row are not written again.
    qsizetype hemat = 0;
    for (const std::string& v : nilai)
        for (const std::string& w : nilai) {
            // Cell 0 and 1, distinct short cells, then v and w again at 16
            // and 17 (each names the first), "ABCD" (not "abcd": bytes
            // differ), and a value first written at 18 (past the cells a
            // mark names) repeated at 19.
            std::vector<std::string> baris = {v, w};
            for (int c = 2; c < 16; ++c) baris.push_back("c" + std::to_string(c));
            baris.insert(baris.end(), {v, w, "ABCD", "ABCD"});
            for (const std::string* t : {&v, &w})
                if (t->size() >= BlokBaris::kRujukMin) hemat += static_cast<qsizetype>(t->size());
            for (BlokBaris* b : {&tanda, &polos}) {
                b->mulaiBaris(static_cast<int>(harap.size()) + 1);
                for (const std::string& t : baris) b->tambahSel(t.data(), static_cast<int>(t.size()));
            }
            harap.push_back(baris);
        }
    // Row 0 copied from the block itself, cell by cell.
    for (BlokBaris* b : {&tanda, &polos}) {
        b->mulaiBaris(0);
        for (int c = 0; c < kolom; ++c) {
            const QByteArrayView s = b->sel(0, c);
            b->tambahSel(s.data(), static_cast<int>(s.size()));
        }
    }
    harap.push_back(harap.front());
    auto periksa = [&](const BlokBaris& x, const std::vector<int>& urutan, const char* saat) {
        periksaSel(x, harap, kolom, urutan, saat);
    };
    std::vector<int> urutan(harap.size());
    for (std::size_t i = 0; i < urutan.size(); ++i) urutan[i] = static_cast<int>(i);
    periksa(tanda, urutan, "written");
    periksa(polos, urutan, "plain");
    EXPECT_LE(tanda.ukuranTeks(), polos.ukuranTeks() - hemat);
    for (int c : {0, 1, 16, 17})
        EXPECT_EQ(tanda.jumlahKolom(c), polos.jumlahKolom(c)) << c;
    EXPECT_EQ(tanda.jumlahKolom(17), tanda.jumlahKolom(1));
    BlokBaris salinan(tanda);
    periksa(salinan, urutan, "copied");
    BlokBaris pindah(std::move(salinan));
    periksa(pindah, urutan, "moved");
    tanda.hapus(3);
    urutan.erase(urutan.begin() + 3);
    tanda.pindahTerakhir(1);
    std::rotate(urutan.begin() + 1, urutan.end() - 1, urutan.end());
    tanda.rapikan();
    periksa(tanda, urutan, "reordered");
}

// Rows appended with cells taken from the block's own rows (the row being
// built included) while it grows, cell by cell and a row at a time, with
// and without marks, in the first rows (which learn the repeats) and after:
// each cell reads back as written. Cells of one length, so that a cell is
// compared with those before it in its row; lengths for which the block
// grows at such a cell.
TEST(BlokBaris, CellsCopiedFromTheBlockItselfWhileItGrows) {
    constexpr int kolom = 4;
    // Where row r's cell c comes from: {rows back (0: this row), cell}.
    constexpr std::array<std::array<int, 2>, kolom> asal = {{{1, 1}, {1, 2}, {1, 3}, {0, 0}}};
    for (const std::size_t panjang : {700u, 1000u, 1300u})
        for (const bool sebaris : {false, true})
            for (const bool tandai : {true, false}) {
                BlokBaris b(kolom);
                b.setTandaiSama(tandai);
                std::vector<std::array<std::string, kolom>> harap = {{std::string(panjang, 'A'), std::string(panjang, 'b'),
                                                                      std::string(panjang, 'C'), std::string(panjang, 'd')}};
                b.mulaiBaris(1);
                for (const std::string& t : harap[0]) b.tambahSel(t.data(), static_cast<int>(t.size()));
                for (int r = 1; r < 40; ++r) {
                    std::array<std::string, kolom> h;
                    const char* p[kolom];
                    int len[kolom];
                    if (!sebaris) b.mulaiBaris(r + 1);
                    for (int c = 0; c < kolom; ++c) {
                        const auto [mundur, dari] = asal[static_cast<std::size_t>(c)];
                        const auto d = static_cast<std::size_t>(dari);
                        h[static_cast<std::size_t>(c)] = mundur ? harap[static_cast<std::size_t>(r - mundur)][d] : h[d];
                        // This row's own cell: in the block as soon as written, cell by cell.
                        const QByteArrayView v =
                            mundur || !sebaris ? b.sel(r - mundur, dari) : QByteArrayView(p[dari], len[dari]);
                        p[c] = v.data();
                        len[c] = static_cast<int>(v.size());
                        if (!sebaris) b.tambahSel(p[c], len[c]);
                    }
                    if (sebaris) b.tambahBaris(r + 1, p, len, kolom);
                    harap.push_back(h);
                }
                ASSERT_EQ(b.jumlah(), static_cast<int>(harap.size()));
                EXPECT_EQ(b.teks(39, 3).toStdString(), harap[39][0]);
                std::vector<int> urutan(harap.size());
                for (std::size_t i = 0; i < urutan.size(); ++i) urutan[i] = static_cast<int>(i);
                periksaSel(b, harap, kolom, urutan, sebaris ? "a row at a time" : "cell by cell");
            }
}

// A row appended in one step is the row appended cell by cell, byte for
// byte, with marks or without, over hostile cells: letters differing in
// case, "_[{", bytes that are not UTF-8, a NUL, NULL and empty cells,
// lengths on each side of the least a mark takes and of the length forms,
// rows left short, cells repeating an earlier one of their row in every
// position (mostly as the first rows did, now and then not), in rows before
// and after those the repeats are learnt from, and more cells than a mark
// can name or a row compares.
TEST(BlokBaris, ARowAppendedInOneStepIsTheRowAppendedCellByCell) {
    const std::vector<std::string> nilai = {"", "abcd", "ABCD", "AbCd", "abc", "_[{", "a_b[c{d", "\xff\xfe\x80x",
                                            std::string("a\0b_[{", 6), std::string(127, 'x'), std::string(128, 'x'),
                                            std::string(16383, 'z'), std::string(16384, 'z'), "202401PLG000001", "122800",
                                            "12/31/2024"};
    for (const int kolom : {5, 20, 70}) {
        std::mt19937 acak(static_cast<unsigned>(kolom));
        auto dari = [&](int n) { return static_cast<int>(acak() % static_cast<unsigned>(n)); };
        // The cell each cell mostly repeats (-1: none).
        std::vector<int> pola(static_cast<std::size_t>(kolom));
        for (int c = 0; c < kolom; ++c) pola[static_cast<std::size_t>(c)] = c > 0 && dari(3) > 0 ? dari(c) : -1;
        BlokBaris sebaris(kolom), perSel(kolom), sebarisPolos(kolom), perSelPolos(kolom);
        sebaris.setTandaiSama(true);
        perSel.setTandaiSama(true);
        std::vector<std::vector<std::string>> harap;
        constexpr int kBaris = 60;
        for (int r = 0; r < kBaris; ++r) {
            const int n = r + 1 == kBaris ? kolom : kolom - dari(3);
            std::vector<std::string> baris(static_cast<std::size_t>(kolom));
            std::vector<const char*> p(static_cast<std::size_t>(kolom));
            std::vector<int> len(static_cast<std::size_t>(kolom));
            for (int c = 0; c < n; ++c) {
                const auto i = static_cast<std::size_t>(c);
                const int j = pola[i] >= 0 && dari(5) > 0 ? pola[i] : c > 0 && dari(4) == 0 ? dari(c) : -1;
                // Long cells now and then only.
                std::size_t v = static_cast<std::size_t>(dari(static_cast<int>(nilai.size())));
                if (nilai[v].size() > 1000 && dari(4) > 0) v = 1;
                baris[i] = j >= 0 ? baris[static_cast<std::size_t>(j)] : nilai[v];
                const bool null = j < 0 && v == 0 && dari(2) == 0;
                p[i] = null ? nullptr : baris[i].data();
                len[i] = static_cast<int>(baris[i].size());
            }
            sebaris.tambahBaris(r + 1, p.data(), len.data(), n);
            sebarisPolos.tambahBaris(r + 1, p.data(), len.data(), n);
            for (BlokBaris* b : {&perSel, &perSelPolos}) {
                b->mulaiBaris(r + 1);
                for (int c = 0; c < n; ++c) b->tambahSel(p[static_cast<std::size_t>(c)], len[static_cast<std::size_t>(c)]);
            }
            harap.push_back(baris);
        }
        std::vector<int> urutan(harap.size());
        for (std::size_t i = 0; i < urutan.size(); ++i) urutan[i] = static_cast<int>(i);
        periksaSel(sebaris, harap, kolom, urutan, "a row at a time");
        periksaSel(perSel, harap, kolom, urutan, "cell by cell");
        periksaSel(sebarisPolos, harap, kolom, urutan, "a row at a time, no marks");
        periksaSel(perSelPolos, harap, kolom, urutan, "cell by cell, no marks");
        EXPECT_EQ(sebaris.ukuranTeks(), perSel.ukuranTeks()) << kolom;
        EXPECT_EQ(sebarisPolos.ukuranTeks(), perSelPolos.ukuranTeks()) << kolom;
        EXPECT_LT(sebaris.ukuranTeks(), sebarisPolos.ukuranTeks()) << kolom;
        for (int r = 0; r < kBaris; ++r) {
            EXPECT_EQ(sebaris.nomor(r), r + 1);
            EXPECT_EQ(perSel.nomor(r), r + 1);
        }
        for (int c = 0; c < kolom; ++c) EXPECT_EQ(sebaris.jumlahKolom(c), perSelPolos.jumlahKolom(c)) << kolom << " " << c;
    }
}

// A statement's rows read into a block, as the lists read them: each cell
// holds the bytes SQL gives for the value as text (CAST ... AS TEXT), NULL
// empty. Values: NULL, empty, blobs of bytes that are not UTF-8 (one
// starting as a mark would, one with a NUL), the largest and least
// integers, integers beyond 64 bits (reals), reals, letters differing only
// in case, texts on each side of the length forms (one of 2 MiB), and
// values repeated later in the row; rows of up to 64 cells (read a row at
// once) and of 70 (cell by cell), with marks and without.
TEST(BlokBaris, AStatementsRowReadsAsSqlGivesItsValuesAsText) {
    DbMaster db;
    const QStringList nilai = {
        "NULL", "''", "x'FFFE80'", "x'F1616263'", "x'61006263'", "9223372036854775807", "-9223372036854775808",
        "i * 100000000000007", "123456789012345678901234567890", "1.5", "0.1", "-0.0", "1e308", "2.5e-300",
        "i / 7.0", "'AbCd'", "'abcd'", "'PLG' || printf('%06d', i)", "printf('%d', i)",
        "substr(replace(hex(zeroblob(100)), '00', 'ab'), 1, 107 + i)",
        "substr(replace(hex(zeroblob(8300)), '00', 'ab'), 1, 16363 + i)",
        "CASE WHEN i = 20 THEN substr(replace(hex(zeroblob(1048600)), '00', 'cd'), 1, 2097152) ELSE 'z' END",
        "'PLG' || printf('%06d', i)", "'abcd'", "'ABCD'", "x'FFFE80'", "9223372036854775807", "1.5"};
    constexpr int kBaris = 40;
    for (const int kolom : {static_cast<int>(nilai.size()), 70}) {
        QStringList sel, teks;
        for (int c = 0; c < kolom; ++c) {
            sel << nilai.at(c % nilai.size());
            teks << "CAST(" + sel.back() + " AS TEXT)";
        }
        const QString sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                           "SELECT %2, %3 FROM n")
                                .arg(kBaris)
                                .arg(sel.join(", "), teks.join(", "));
        std::vector<std::vector<std::string>> harap;
        db::Stmt st = db.conn()->prepare(sql);
        ASSERT_TRUE(st.ok()) << db.conn()->error().toStdString();
        while (st.next()) {
            std::vector<std::string>& baris = harap.emplace_back();
            for (int c = 0; c < kolom; ++c) baris.push_back(bait(st.teksTersimpan(kolom + c).value_or(QByteArrayView())));
        }
        ASSERT_FALSE(st.failed());
        ASSERT_EQ(harap.size(), std::size_t{kBaris});
        qsizetype ukuran[2] = {};
        for (const bool tandai : {false, true}) {
            BlokBaris b(kolom);
            b.setTandaiSama(tandai);
            db::Stmt baca = db.conn()->prepare(sql);
            ASSERT_TRUE(baca.ok() && b.bacaStmt(baca)) << db.conn()->error().toStdString();
            ASSERT_EQ(b.jumlah(), kBaris);
            for (int r = 0; r < kBaris; ++r) {
                EXPECT_EQ(b.nomor(r), r + 1);
                for (int c = 0; c < kolom; ++c)
                    ASSERT_EQ(bait(b.sel(r, c)), harap[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                        << kolom << " cells, marks " << tandai << ", row " << r << " cell " << c << ": "
                        << sel.at(c).toStdString();
            }
            ukuran[tandai] = b.ukuranTeks();
        }
        // The values repeated in a row were written as marks.
        EXPECT_LT(ukuran[1], ukuran[0]) << kolom;
    }
}

// A cell is written as a mark naming an earlier cell of its row exactly
// when it holds the bytes of that cell, at least kRujukMin of them: not for
// letters differing in case, a text one byte longer or shorter, a NUL or a
// byte that is not UTF-8 differing, a short cell; for any bytes equal,
// lengths of each length form. The same whether the row comes at once or
// cell by cell, in the first rows (where the block learns which cell a cell
// repeats) and after them (where it compares the cell with that one alone).
TEST(BlokBaris, ACellIsAMarkExactlyWhenItHoldsTheBytesOfTheCellItRepeats) {
    struct Kasus {
        std::string a, b;
    };
    const std::string x200(200, 'x'), z16k(16384, 'z');
    const Kasus kasus[] = {{"abcd", "abcd"},
                           {"abcd", "ABCD"},
                           {"abcd", "abcde"},
                           {"abcde", "abcd"},
                           {"abc", "abc"},
                           {"", ""},
                           {"\xff\xfe\x80x", "\xff\xfe\x80x"},
                           {"\xff\xfe\x80x", "\xff\xfe\x81x"},
                           {std::string("a\0bc", 4), std::string("a\0bc", 4)},
                           {std::string("a\0bc", 4), std::string("a\0bd", 4)},
                           {"\xF1" "abc", "\xF1" "abc"},
                           {x200, x200},
                           {x200, x200.substr(1) + "y"},
                           {z16k, z16k},
                           {z16k, z16k.substr(1)}};
    // What a cell takes written out: a block of one cell.
    auto biaya = [](const std::string& t) {
        BlokBaris satu(1);
        satu.mulaiBaris(0);
        satu.tambahSel(t.data(), static_cast<int>(t.size()));
        return satu.ukuranTeks();
    };
    const std::string sama = "SAMA0001";
    for (const Kasus& k : kasus)
        for (const bool sebaris : {true, false}) {
            const std::string apa = "'" + k.a.substr(0, 8) + "' / '" + k.b.substr(0, 8) + "' " +
                                    (sebaris ? "a row at once" : "cell by cell");
            BlokBaris tanda(3), polos(3);
            tanda.setTandaiSama(true);
            // The case's row first (the block learns from it), then rows that
            // teach the block that cell 2 repeats cell 0, then the case again.
            std::vector<std::array<std::string, 3>> baris = {{k.a, "-", k.b}};
            for (int r = 0; r < 40; ++r) baris.push_back({sama, "-", sama});
            baris.push_back({k.a, "-", k.b});
            std::vector<qsizetype> tambahT, tambahP;  // what each row took
            for (const auto& isi : baris)
                for (BlokBaris* b : {&tanda, &polos}) {
                    const qsizetype sebelum = b->ukuranTeks();
                    const char* p[3];
                    int len[3];
                    for (int c = 0; c < 3; ++c) {
                        p[c] = isi[static_cast<std::size_t>(c)].data();
                        len[c] = static_cast<int>(isi[static_cast<std::size_t>(c)].size());
                    }
                    if (sebaris) {
                        b->tambahBaris(0, p, len, 3);
                    } else {
                        b->mulaiBaris(0);
                        for (int c = 0; c < 3; ++c) b->tambahSel(p[c], len[c]);
                    }
                    (b == &tanda ? tambahT : tambahP).push_back(b->ukuranTeks() - sebelum);
                }
            for (int r = 0; r < tanda.jumlah(); ++r)
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(bait(tanda.sel(r, c)), baris[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                        << apa << ", row " << r << " cell " << c;
                    ASSERT_EQ(bait(polos.sel(r, c)), baris[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
                }
            const bool ditandai = k.a == k.b && k.a.size() >= BlokBaris::kRujukMin;
            const qsizetype hemat = ditandai ? biaya(k.b) - 1 : 0;
            EXPECT_EQ(tambahT.front(), tambahP.front() - hemat) << apa << ", in the first rows";
            EXPECT_EQ(tambahT.back(), tambahP.back() - hemat) << apa << ", after them";
            // The rows between: a mark each.
            EXPECT_EQ(tambahT[1], tambahP[1] - (biaya(sama) - 1)) << apa;
        }
}
