/*
 * Checks AturanJudul's choice between the database title, the Judul.ini text and the fallback
 * name.
 */
#include "shell/judul.h"

#include <gtest/gtest.h>

using namespace vandrel;

TEST(AturanJudul, Sources) {
    struct Kasus {
        QString db, ini, harap;
    };
    // The database text wins from 3 characters on. The ini text counts its line breaks, so
    // "abc\r\n" is 5 characters and is taken, while "ab\r\n" is 4 and is ignored. Each CRLF
    // becomes one space.
    const std::vector<Kasus> kasus{
        {"", "", "Vandrel"},
        {"PDAM Tirta", "Dari Ini\r\n", "PDAM Tirta"},
        {"AB", "", "Vandrel"},                      // 2 characters: ignored
        {"ABC", "", "ABC"},                         // 3 characters: the title
        {"AB", "Air Bersih\r\n", "Air Bersih "},    // falls to Judul.ini
        {"", "abc\r\n", "abc "},                    // the line break counts: 5
        {"", "ab\r\n", "Vandrel"},                  // 4 characters: ignored
        {"", "Baris1\r\nBaris2\r\n", "Baris1 Baris2 "},
        {"Satu\r\nDua", "", "Satu Dua"},
    };
    for (const auto& k : kasus) EXPECT_EQ(AturanJudul(k.db, k.ini, "Vandrel"), k.harap) << k.db.toStdString();
}
