#pragma once
#include <QString>
#include <QStringList>

namespace vandrel {

// The number of cells a row of the HTML exports can hold.
inline constexpr int kSelBarisHTML = 21;

// `teks` with & < > " ' written as character references, so that a value
// always shows as text in a page and never becomes markup.
QString escapeHtml(const QString& teks);

// One row of an HTML table: CR LF "  <tr>", then for each of the first 21
// values (in order) CR LF "    <td>" value "</td>", then CR LF "  </tr>"
// CR LF. An empty value is an empty cell, so each value stays under its
// column: the caller passes the cells of the columns it shows, no more.
// Values are escaped.
QString BuatBarisHTML(const QStringList& isi);

}  // namespace vandrel
