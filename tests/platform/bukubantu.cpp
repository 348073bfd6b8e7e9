/*
 * Builds spreadsheet files for import tests in four ways: zip packages of hand-written xlsx XML,
 * text workbooks through libxlsxwriter, a legacy xls assembled byte by byte, and oversized xlsx
 * packages. paketXlsx wraps each sheet's raw row XML in a workbook part, relationships, styles and
 * shared strings, and tulisZip writes any such entry list as a zip. tulisXls writes the workbook
 * records as one stream and wraps it in a compound file: a FAT sector, a directory sector and the
 * stream's sectors. paketBerbahaya builds its rows with kolomHuruf and barisPenuh before handing
 * them to paketXlsx.
 */
#include "bukubantu.h"

#include "core/angka.h"

#include <QFile>
#include <functional>
#include <xlsxwriter.h>
#include <zip.h>

namespace vandrel::test {

// ZIP_TRUNCATE replaces any existing file. Each source reads entri's bytes in place, with freep 0,
// and libzip reads sources when the archive is closed, so entri must stay unchanged until
// zip_close.
bool tulisZip(const QString& path, const EntriZip& entri) {
    int ze = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
    if (!z) return false;
    bool ok = true;
    for (const auto& [nama, isi] : entri) {
        zip_source_t* s = zip_source_buffer(z, isi.data(), isi.size(), 0);
        // A source that zip_file_add did not take is freed here. A failed entry makes the result
        // false, but the other entries are still written.
        if (!s || zip_file_add(z, nama.c_str(), s, ZIP_FL_OVERWRITE) < 0) {
            if (s) zip_source_free(s);
            ok = false;
        }
    }
    return zip_close(z) == 0 && ok;
}

// Sheet i, counting from 1, is named in workbook.xml with relation rIdi, which points at
// worksheets/sheeti.xml. The shared strings and styles relations use the fixed ids rS and rT.
EntriZip paketXlsx(const std::vector<LembarMentah>& lembar, const std::string& sst,
                   const std::vector<int>& xf, const std::vector<std::pair<int, std::string>>& format,
                   bool sistem1904) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    std::string wb = "<?xml version=\"1.0\"?><workbook " + ns + ">";
    // A true sistem1904 adds the workbookPr flag that moves date serials to the 1904 base.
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
    // format adds custom number formats by id. xf adds one cell format per entry, each naming a
    // number format id, so a cell's style index s picks xf[s].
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

// Writes one sheet with libxlsxwriter, where text r, c of baris goes to cell (r, c). Empty texts
// are skipped, so those cells stay absent rather than holding empty strings.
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

namespace vandrel::test {

namespace {

// Little-endian writers: u16(s, 0x1234) appends 0x34 then 0x12, and u32 writes its low 16 bits
// first.
void u16(std::string& s, unsigned v) { s += static_cast<char>(v & 0xFF); s += static_cast<char>((v >> 8) & 0xFF); }
void u32(std::string& s, unsigned v) { u16(s, v & 0xFFFF); u16(s, v >> 16); }
// A record is its type and its payload length as two u16 values, followed by the payload.
void rekaman(std::string& s, unsigned jenis, const std::string& isi) {
    u16(s, jenis);
    u16(s, static_cast<unsigned>(isi.size()));
    s += isi;
}
std::string bof(unsigned dt) {
    std::string b;
    u16(b, 0x0600); u16(b, dt); u16(b, 0x0DBB); u16(b, 0x07CC); u32(b, 0); u32(b, 0x06);
    return b;
}
std::string utf16(const QString& t) {
    std::string s;
    for (QChar c : t) u16(s, c.unicode());
    return s;
}

}  // namespace

bool tulisXls(const QString& path, const QString& lembar, const std::vector<SelXls>& sel, int dimensi) {
    // Workbook globals, then the sheet.
    std::string global, sheet, sst;
    rekaman(global, 0x0809, bof(0x0005));
    { std::string c; u16(c, 1200); rekaman(global, 0x0042, c); }
    std::vector<QString> teks;
    // The texts are collected with the same test and in the same order as the cell loop below uses
    // when it assigns isst, so each text cell's index points at its own string.
    for (const auto& s : sel) if (!s.adaAngka && s.logika < 0) teks.push_back(s.teks);
    u32(sst, static_cast<unsigned>(teks.size())); u32(sst, static_cast<unsigned>(teks.size()));
    // Both counts equal the number of texts, so a repeated text gets its own entry. Each string is
    // a u16 character count, a flag byte, then two bytes per character.
    for (const auto& t : teks) { u16(sst, static_cast<unsigned>(t.size())); sst += '\x01'; sst += utf16(t); }
    // bsPos is where the record holding the sheet's name starts. Its first four payload bytes are
    // written as 0 here and patched once the sheet's offset is known.
    const std::size_t bsPos = global.size();
    std::string bs; u32(bs, 0); bs += '\0'; bs += '\0'; bs += static_cast<char>(lembar.size()); bs += '\x01'; bs += utf16(lembar);
    rekaman(global, 0x0085, bs);
    rekaman(global, 0x00FC, sst);
    rekaman(global, 0x000A, {});
    // The sheet's offset into its BOUNDSHEET record.
    const unsigned off = static_cast<unsigned>(global.size());
    // The payload starts 4 bytes after bsPos, past the record's type and length. The sheet's
    // records follow the globals directly, so the globals' size is the sheet's offset.
    for (int i = 0; i < 4; ++i) global[bsPos + 4 + i] = static_cast<char>((off >> (8 * i)) & 0xFF);
    rekaman(sheet, 0x0809, bof(0x0010));
    int rMax = 0, cMax = 0;
    // Without dimensi, the bounds are one past the highest cell: cells up to row 4, column 2 give
    // 5 and 3. A positive dimensi sets the rows to its value and the columns to 256.
    for (const auto& s : sel) { rMax = std::max(rMax, s.baris + 1); cMax = std::max(cMax, s.kolom + 1); }
    if (dimensi > 0) { rMax = dimensi; cMax = 256; }
    { std::string d; u32(d, 0); u32(d, static_cast<unsigned>(rMax)); u16(d, 0); u16(d, static_cast<unsigned>(cMax)); u16(d, 0); rekaman(sheet, 0x0200, d); }
    unsigned isst = 0;
    // Each cell starts with its row, its column and a u16 0. logika is checked before adaAngka; a
    // cell with neither takes the next shared string. A number's 8 bytes are copied as they lie in
    // memory.
    for (const auto& s : sel) {
        std::string c; u16(c, static_cast<unsigned>(s.baris)); u16(c, static_cast<unsigned>(s.kolom)); u16(c, 0);
        if (s.logika >= 0) { c += static_cast<char>(s.logika); c += '\0'; rekaman(sheet, 0x0205, c); }
        else if (s.adaAngka) { const char* p = reinterpret_cast<const char*>(&s.angka); c.append(p, 8); rekaman(sheet, 0x0203, c); }
        else { u32(c, isst++); rekaman(sheet, 0x00FD, c); }
    }
    rekaman(sheet, 0x000A, {});
    std::string wb = global + sheet;
    // The stream is padded to at least 4096 bytes, then to whole 512-byte sectors; for example, a
    // 600-byte stream becomes 4096 bytes, which is 8 sectors.
    if (wb.size() < 4096) wb.resize(4096, '\0');
    const unsigned nData = static_cast<unsigned>((wb.size() + 511) / 512);
    wb.resize(nData * 512, '\0');
    // Compound file: header, FAT (sector 0), directory (1), stream (2…).
    std::string f("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    f += std::string(16, '\0');
    u16(f, 0x3E); u16(f, 3); u16(f, 0xFFFE); u16(f, 9); u16(f, 6); f += std::string(6, '\0');
    u32(f, 0); u32(f, 1); u32(f, 1); u32(f, 0); u32(f, 4096); u32(f, 0xFFFFFFFE); u32(f, 0);
    u32(f, 0xFFFFFFFE); u32(f, 0);
    u32(f, 0);
    for (int i = 1; i < 109; ++i) u32(f, 0xFFFFFFFF);
    std::string fat;
    u32(fat, 0xFFFFFFFD); u32(fat, 0xFFFFFFFE);
    // Sector 2+i links to sector 3+i, and the last data sector gets the same value as sector 1.
    // With 8 data sectors, sectors 2 to 9 form one chain.
    for (unsigned i = 0; i < nData; ++i) u32(fat, i + 1 < nData ? 3 + i : 0xFFFFFFFE);
    fat.resize(512, '\xFF');
    // Each directory entry is 128 bytes: the UTF-16 name padded to 64 bytes, the name's byte
    // length with a terminator ("Root Entry" gives 22), the type, a flag byte, three links with
    // the child last, 36 zero bytes, then the start sector and the size.
    auto entri = [](const QString& nama, int jenis, unsigned anak, unsigned mulai, unsigned ukuran) {
        std::string e = utf16(nama);
        e.resize(64, '\0');
        u16(e, static_cast<unsigned>((nama.size() + 1) * 2));
        e += static_cast<char>(jenis); e += '\x01';
        u32(e, 0xFFFFFFFF); u32(e, 0xFFFFFFFF); u32(e, anak);
        e += std::string(16 + 4 + 16, '\0');
        u32(e, mulai); u32(e, ukuran); u32(e, 0);
        return e;
    };
    // The root's child is entry 1, the Workbook stream, which starts at sector 2 and has the
    // padded size. Empty entries fill the directory sector up to four entries.
    std::string dir = entri(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                      entri(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, static_cast<unsigned>(wb.size()));
    while (dir.size() < 512) dir += entri(QString(), 0, 0xFFFFFFFF, 0, 0);
    // The header comes to 512 bytes, so the FAT, the directory and the stream land in sectors 0, 1
    // and from 2 on.
    f += fat + dir + wb;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    return out.write(f.data(), static_cast<qint64>(f.size())) == static_cast<qint64>(f.size());
}

QString xlsMerusakFreexl() { return QStringLiteral(VANDREL_UJI_PLATFORM "/xls_merusak_freexl.xls"); }

}  // namespace vandrel::test

namespace vandrel::test {

namespace {

// Turns a zero-based column index into letters in bijective base 26: 0 gives A, 25 gives Z, 26
// gives AA, and 16383 gives XFD, the last column barisPenuh writes.
std::string kolomHuruf(int k) {
    std::string s;
    for (++k; k > 0; k = (k - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (k - 1) % 26));
    return s;
}

// A row of 16,384 cells, each `sel(ref)`.
std::string barisPenuh(int r, const std::function<std::string(const std::string&)>& sel) {
    std::string s = "<row r=\"" + std::to_string(r) + "\">";
    for (int k = 0; k < 16384; ++k) s += sel(kolomHuruf(k) + std::to_string(r));
    return s + "</row>";
}

}  // namespace

// Every variant starts from a header row whose A1 is Faktur. When namaSemua is set, the row widens
// to all 16,384 cells, each other cell holding its own reference as text.
EntriZip paketBerbahaya(Berbahaya jenis, const UkuranBerbahaya& u) {
    std::string xml = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Faktur</t></is></c></row>";
    if (u.namaSemua)
        xml = barisPenuh(1, [](const std::string& ref) {
            return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + (ref == "A1" ? "Faktur" : ref) + "</t></is></c>";
        });
    std::string sst;
    const auto kosong = [](const std::string& ref) { return "<c r=\"" + ref + "\"/>"; };
    switch (jenis) {
    case Berbahaya::StringBersama:
    case Berbahaya::BarisLuar: {
        // One shared string of panjangString x characters is referenced by every cell outside
        // column A. StringBersama writes one full row of such cells, and BarisLuar writes u.baris
        // rows.
        sst = "<si><t>" + std::string(static_cast<std::size_t>(u.panjangString), 'x') + "</t></si>";
        const int n = jenis == Berbahaya::StringBersama ? 1 : u.baris;
        for (int r = 2; r < 2 + n; ++r)
            xml += barisPenuh(r, [&](const std::string& ref) {
                // The import's column (A) stays blank: every copy is outside it.
                return ref[0] == 'A' && ref[1] <= '9' ? kosong(ref) : "<c r=\"" + ref + "\" t=\"s\"><v>0</v></c>";
            });
        break;
    }
    case Berbahaya::SelKosong:
        // u.baris full rows of cells that are present but hold no value.
        for (int r = 2; r < 2 + u.baris; ++r) xml += barisPenuh(r, kosong);
        break;
    case Berbahaya::AntarBaris:
        // Puts u.baris MiB of spaces between row 1 and row 2; for example, baris 3 puts 3,145,728
        // spaces before the single faktur F1.
        xml += std::string(static_cast<std::size_t>(u.baris) << 20, ' ');
        xml += "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>F1</t></is></c></row>";
        break;
    case Berbahaya::StringEuro: {
        // Replaces the header with u.kolom columns named K1 onward. Every data cell refers to one
        // shared string of panjangString euro characters, each three bytes long.
        xml = "<row r=\"1\">";
        for (int k = 0; k < u.kolom; ++k)
            xml += "<c r=\"" + kolomHuruf(k) + "1\" t=\"inlineStr\"><is><t>K" + std::to_string(k + 1) + "</t></is></c>";
        xml += "</row>";
        std::string euro;
        for (int i = 0; i < u.panjangString; ++i) euro += "\xE2\x82\xAC";
        sst = "<si><t>" + euro + "</t></si>";
        for (int r = 2; r < 2 + u.baris; ++r) {
            xml += "<row r=\"" + std::to_string(r) + "\">";
            for (int k = 0; k < u.kolom; ++k)
                xml += "<c r=\"" + kolomHuruf(k) + std::to_string(r) + "\" t=\"s\"><v>0</v></c>";
            xml += "</row>";
        }
        break;
    }
    case Berbahaya::BarisTerbuka: {
        // The sheet ends without closing the row (the package's closing tags
        // follow, but no "</row>").
        xml += "<row r=\"2\">";
        const std::string c = "<c/>";
        // Reserving the full size first avoids repeated growth while u.baris times 16,384 empty
        // cells are appended.
        xml.reserve(xml.size() + c.size() * static_cast<std::size_t>(u.baris) * 16384);
        for (long i = 0; i < static_cast<long>(u.baris) * 16384; ++i) xml += c;
        break;
    }
    }
    return paketXlsx({{"Data", xml}}, sst);
}

bool tulisBerbahaya(const QString& path, Berbahaya jenis, const UkuranBerbahaya& u) {
    return tulisZip(path, paketBerbahaya(jenis, u));
}

}  // namespace vandrel::test
