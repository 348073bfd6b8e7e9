/*
 * Checks the HTML row builder and its escaping: each value becomes a <td> cell indented four
 * spaces inside a two-space-indented <tr>, every line ending in CRLF, and the five markup
 * characters become entities.
 */
#include "core/html.h"

#include <gtest/gtest.h>

using namespace vandrel;

namespace {
// Turns UTF-8 literals into a QStringList so each case can be written as a brace list.
QStringList baris(std::initializer_list<const char*> isi) {
    QStringList out;
    for (const char* s : isi) out << QString::fromUtf8(s);
    return out;
}
}  // namespace

// One cell for each value given (the columns a list shows), an empty one
// too, so that every value stays under its column.
TEST(BuatBarisHTML, LayoutEmptyCellsAndEscaping) {
    // An input that already holds an entity such as &amp; is escaped again to &amp;amp;, so the
    // builder never passes markup through.
    const struct { QStringList in; const char* out; } cases[] = {
        {baris({"A", "B", "C"}),
         "\r\n  <tr>\r\n    <td>A</td>\r\n    <td>B</td>\r\n    <td>C</td>\r\n  </tr>\r\n"},
        {baris({}), "\r\n  <tr>\r\n  </tr>\r\n"},
        {baris({"A", "", "C"}),
         "\r\n  <tr>\r\n    <td>A</td>\r\n    <td></td>\r\n    <td>C</td>\r\n  </tr>\r\n"},
        {baris({"", "B", ""}),
         "\r\n  <tr>\r\n    <td></td>\r\n    <td>B</td>\r\n    <td></td>\r\n  </tr>\r\n"},
        {QStringList{QString(), QStringLiteral("B")}, "\r\n  <tr>\r\n    <td></td>\r\n    <td>B</td>\r\n  </tr>\r\n"},
        {baris({" "}), "\r\n  <tr>\r\n    <td> </td>\r\n  </tr>\r\n"},
        {baris({"<b>&amp;</b>", "\"x\" 'y'"}),
         "\r\n  <tr>\r\n    <td>&lt;b&gt;&amp;amp;&lt;/b&gt;</td>\r\n"
         "    <td>&quot;x&quot; &#39;y&#39;</td>\r\n  </tr>\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuatBarisHTML(c.in).toStdString(), c.out) << c.in.join('|').toStdString();
}

// Twenty-two values go in, but the row stops after the twenty-first cell, so the value 22 never
// appears.
TEST(BuatBarisHTML, TwentyOneCellsAtMost) {
    QStringList isi;
    for (int i = 1; i <= 22; ++i) isi << QString::number(i);
    const QString r = BuatBarisHTML(isi);
    EXPECT_EQ(r.count(QStringLiteral("<td>")), 21);
    EXPECT_TRUE(r.contains(QStringLiteral("<td>21</td>")));
    EXPECT_FALSE(r.contains(QStringLiteral("<td>22</td>")));
}

// An empty string gives an empty result, and accented characters pass through unchanged.
TEST(EscapeHtml, EveryMarkupCharacter) {
    EXPECT_EQ(escapeHtml(QStringLiteral("a&b<c>d\"e'f")).toStdString(),
              "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    EXPECT_EQ(escapeHtml(QString()).toStdString(), "");
    EXPECT_EQ(escapeHtml(QStringLiteral("Rp 1.000,- é")), QStringLiteral("Rp 1.000,- é"));
}
