/*
 * Escapes text for HTML and builds table rows for the HTML exports: BuatBarisHTML runs each cell
 * through escapeHtml and stops at kSelBarisHTML cells.
 */
#include "html.h"

namespace vandrel {

QString escapeHtml(const QString& teks) {
    QString out;
    out.reserve(teks.size() + teks.size() / 8);
    for (const QChar c : teks) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString BuatBarisHTML(const QStringList& isi) {
    const QString crlf = QStringLiteral("\r\n");
    QString out = crlf + QStringLiteral("  <tr>");
    // Values past the 21st are dropped, so a list of 25 values gives 21 cells and one of 3 gives
    // 3.
    const qsizetype n = std::min<qsizetype>(isi.size(), kSelBarisHTML);
    for (qsizetype i = 0; i < n; ++i)
        out += crlf + QStringLiteral("    <td>") + escapeHtml(isi[i]) + QStringLiteral("</td>");
    out += crlf + QStringLiteral("  </tr>") + crlf;
    return out;
}

}  // namespace vandrel
