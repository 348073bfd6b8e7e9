#include "bukubantu.h"

#include "core/angka.h"

#include <QFile>
#include <xlsxwriter.h>
#include <zip.h>

namespace vandrel::test {

bool tulisZip(const QString& path, const EntriZip& entri) {
    int ze = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
    if (!z) return false;
    bool ok = true;
    for (const auto& [nama, isi] : entri) {
        zip_source_t* s = zip_source_buffer(z, isi.data(), isi.size(), 0);
        if (!s || zip_file_add(z, nama.c_str(), s, ZIP_FL_OVERWRITE) < 0) {
            if (s) zip_source_free(s);
            ok = false;
        }
    }
    return zip_close(z) == 0 && ok;
}

EntriZip paketXlsx(const std::vector<LembarMentah>& lembar, const std::string& sst,
                   const std::vector<int>& xf, const std::vector<std::pair<int, std::string>>& format,
                   bool sistem1904) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    std::string wb = "<?xml version=\"1.0\"?><workbook " + ns + ">";
    if (sistem1904) wb += "<workbookPr date1904=\"1\"/>";
    wb += "<sheets>";
    std::string rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    EntriZip e;
    for (std::size_t i = 0; i < lembar.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        wb += "<sheet name=\"" + lembar[i].nama + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" + n + ".xml\"/>";
        e.push_back({"xl/worksheets/sheet" + n + ".xml",
                     "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + lembar[i].xml +
                         "</sheetData></worksheet>"});
    }
    wb += "</sheets></workbook>";
    rels += "<Relationship Id=\"rS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "<Relationship Id=\"rT\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
            "</Relationships>";
    std::string st = "<?xml version=\"1.0\"?><styleSheet " + ns + "><numFmts>";
    for (const auto& [id, kode] : format)
        st += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + kode + "\"/>";
    st += "</numFmts><cellXfs>";
    for (int id : xf) st += "<xf numFmtId=\"" + std::to_string(id) + "\"/>";
    st += "</cellXfs></styleSheet>";
    e.push_back({"xl/workbook.xml", wb});
    e.push_back({"xl/_rels/workbook.xml.rels", rels});
    e.push_back({"xl/styles.xml", st});
    if (!sst.empty())
        e.push_back({"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst " + ns + ">" + sst + "</sst>"});
    return e;
}

bool tulisXlsxTeks(const QString& path, const QString& lembar, const std::vector<QStringList>& baris) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, lembar.toUtf8().constData());
    for (std::size_t r = 0; r < baris.size(); ++r)
        for (int c = 0; c < baris[r].size(); ++c)
            if (!baris[r][c].isEmpty())
                worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       baris[r][c].toUtf8().constData(), nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}

QString tulisAngkaUji(double v) { return tulisAngka(v); }

}  // namespace vandrel::test
