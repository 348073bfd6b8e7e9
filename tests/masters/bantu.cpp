/*
 * Test helpers for the master screens, built around a database in a temporary home. DbMaster
 * creates the file, points the program's globals at it and connects, and its destructor takes that
 * connection back. KunciLain holds an exclusive lock from a second connection on its own thread
 * until released. PenulisTerus keeps writing from another thread and can be paused, resumed and
 * waited on. bacaXlsx reads a workbook's first sheet back into values, types, bold, colour and
 * column widths.
 */
#include "bantu.h"

#include "core/hakuser.h"

#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <pugixml.hpp>
#include <zip.h>

namespace vandrel::test {

namespace G = ModVariableGlobal;

// The globals are set before Koneksi() so the connection opens this file, and the user and header
// state is cleared so nothing carries over from an earlier test; the row colours are given fixed
// values.
DbMaster::DbMaster() {
    path = home.file(QStringLiteral("data.db"));
    const auto sandi = BacaKunciDatabase(KunciPercobaan(1, path));
    EXPECT_TRUE(sandi.has_value());
    QString err;
    EXPECT_TRUE(db::Conn::buat(path, sandi.value_or(QString()), &err)) << err.toStdString();
    G::LokasiDatabase = path;
    G::UserAktif.clear();
    KodeUserAktif().clear();
    BarisUserAktif() = 0;
    LoginDilewati() = false;
    G::Header1 = G::Header2 = G::Header3 = QString();
    G::WarnaBaris1 = QStringLiteral("15132390");
    G::WarnaBaris2 = QStringLiteral("16775930");
    EXPECT_TRUE(Koneksi()) << G::Conn->error().toStdString();
    EXPECT_TRUE(PerbaikiSemuaTabel());
    EXPECT_TRUE(BuatKolum());
}

// The constructor returns only after the thread has taken the lock or failed, so once it returns
// the lock is held and ok_ says whether it was; the statements in tulis run inside the exclusive
// transaction and are committed only on release.
KunciLain::KunciLain(const db::Conn& utama, QStringList tulis) {
    std::promise<bool> siap;
    std::future<bool> dikunci = siap.get_future();
    t_ = std::thread([k = utama.kunciBuka(), tulis = std::move(tulis), siap = std::move(siap),
                      lepas = lepas_.get_future()]() mutable {
        db::Conn c;
        // Short-circuit: with no key or a failed open, BEGIN EXCLUSIVE is never tried and ok stays
        // false.
        bool ok = k && c.buka(*k) && c.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        for (const QString& sql : tulis) ok = ok && c.exec(sql);
        if (!ok) ADD_FAILURE() << "the other copy could not lock the file: " << c.error().toStdString();
        siap.set_value(ok);
        // The lock stays held until lepas() fulfils the promise; the commit is attempted only if
        // locking and every write succeeded.
        lepas.wait();
        if (ok && !c.exec(QStringLiteral("COMMIT"))) ADD_FAILURE() << c.error().toStdString();
    });
    ok_ = dikunci.get();
}

KunciLain::~KunciLain() { lepas(); }

// The joinable check makes a second call, including the destructor's after an explicit lepas(),
// return at once instead of setting the promise twice, which would throw.
void KunciLain::lepas() {
    if (!t_.joinable()) return;
    lepas_.set_value();
    t_.join();
}

// The writer passes the count of writes done so far to tulis (0, 1, 2, ...), then sleeps jedaMs;
// it gives up and marks habisWaktu_ once batasMs has passed. Time spent paused also counts toward
// that limit, but the limit is checked only while not paused.
PenulisTerus::PenulisTerus(const db::Conn& utama, std::function<void(db::Conn&, int)> tulis, int jedaMs, int batasMs)
    : t_([this, k = utama.kunciBuka(), tulis = std::move(tulis), jedaMs, batasMs] {
          db::Conn c;
          if (!k || !c.buka(*k)) {
              ADD_FAILURE() << "the writer could not open the file: " << c.error().toStdString();
              return;
          }
          QElapsedTimer jam;
          jam.start();
          while (!henti_.load()) {
              // diam_ copies jeda_ only at the top of the loop, so a pause is acknowledged only
              // between writes, never in the middle of one.
              diam_.store(jeda_.load());
              if (diam_.load()) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  continue;
              }
              if (jam.elapsed() >= batasMs) {
                  habisWaktu_.store(true);
                  return;
              }
              tulis(c, ditulis_.load());
              ditulis_.fetch_add(1);
              std::this_thread::sleep_for(std::chrono::milliseconds(jedaMs));
          }
      }) {}

PenulisTerus::~PenulisTerus() { (void)berhenti(); }

// Returns once the writer is idle (no write in progress) or has stopped or timed out, so the
// caller can look at the file without a write racing it.
void PenulisTerus::jeda() {
    jeda_.store(true);
    while (!diam_.load() && !henti_.load() && !habisWaktu_.load() && t_.joinable())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// diam_ is cleared too, so that a jeda() right after this does not see the old acknowledgment and
// return before the thread has paused again.
void PenulisTerus::lanjut() {
    jeda_.store(false);
    diam_.store(false);
}

// Waits for one more completed write than at the call: with n = 3 it returns when ditulis_ reaches
// 4, or earlier on stop or timeout.
void PenulisTerus::tungguBerikut() const {
    const int n = ditulis_.load();
    while (ditulis_.load() <= n && !habisWaktu_.load() && !henti_.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Returns the total number of writes; safe to call again, since join happens only while the thread
// is joinable.
int PenulisTerus::berhenti() {
    henti_.store(true);
    if (t_.joinable()) t_.join();
    return ditulis_.load();
}

// The global is replaced with a new Conn that is never opened, so the globals stop holding the
// test file's connection.
DbMaster::~DbMaster() {
    G::Conn = std::make_shared<db::Conn>();
    G::LokasiDatabase.clear();
}

// Reads the global each time, so it follows any reconnection made by the code under test.
std::shared_ptr<db::Conn> DbMaster::conn() const { return G::Conn; }

void DbMaster::wilayah(const QVariant& kode, const QVariant& nama) {
    EXPECT_TRUE(conn()->exec(QStringLiteral("INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, ?)"),
                             {kode, nama}))
        << conn()->error().toStdString();
}

// Values bind by position to the first nilai.size() names in kolom: three values fill Kode, Nama
// and Meter1.
void DbMaster::golongan(const QVariantList& nilai) {
    static const char* kolom[] = {"Kode",   "Nama",   "Meter1", "Harga1", "Meter2", "Harga2",
                                  "Meter3", "Harga3", "Meter4", "Harga4", "Meter5", "Harga5",
                                  "Meter6", "Harga6", "Beban",  "Denda",  "Sumbangan",
                                  "Keterangan"};
    QStringList k;
    QStringList q;
    for (int i = 0; i < nilai.size(); ++i) {
        k << QString::fromLatin1(kolom[i]);
        q << QStringLiteral("?");
    }
    EXPECT_TRUE(conn()->exec(QStringLiteral("INSERT INTO MasterGolongan (%1) VALUES (%2)")
                                 .arg(k.join(u','), q.join(u',')),
                             nilai))
        << conn()->error().toStdString();
}

// tabel is a prefix for three column names: "X" gives XA, XB and XC; Kode and Nama both receive
// nama.
void DbMaster::user(const QString& nama, const QString& a, const QString& b, const QString& c,
                    const QString& tabel) {
    EXPECT_TRUE(conn()->exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, %1A, %1B, %1C) "
                                            "VALUES (?, ?, ?, ?, ?)")
                                 .arg(tabel),
                             {nama, nama, a, b, c}))
        << conn()->error().toStdString();
}

// Collects the first column of each row, with NULL shown as "<null>" so it stays distinct from an
// empty string.
QStringList DbMaster::kolom(const QString& sql, const QVariantList& param) const {
    QStringList hasil;
    db::Stmt st = conn()->prepare(sql);
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(st.bindSemua(param));
    while (st.next()) hasil << (st.isNull(0) ? QStringLiteral("<null>") : st.value(0).toString());
    return hasil;
}

namespace {

// Gives an empty array when the entry is missing or the read fails, and otherwise trims the buffer
// to the bytes actually read.
QByteArray bacaZip(zip_t* z, const char* nama) {
    zip_stat_t s;
    if (zip_stat(z, nama, 0, &s) != 0) return {};
    zip_file_t* f = zip_fopen(z, nama, 0);
    if (!f) return {};
    QByteArray b(static_cast<qsizetype>(s.size), '\0');
    const zip_int64_t n = zip_fread(f, b.data(), s.size);
    zip_fclose(f);
    if (n < 0) return {};
    b.resize(static_cast<qsizetype>(n));
    return b;
}

// Joins every t element below the node, so the runs of a rich-text string come back as one text.
QString teksNode(const pugi::xml_node& n) {
    QString t;
    for (const pugi::xpath_node& x : n.select_nodes(".//t"))
        t += QString::fromUtf8(x.node().child_value());
    return t;
}

}  // namespace

// ok stays false unless the archive opens and the workbook, first sheet and styles all parse;
// shared strings are optional.
IsiXlsx bacaXlsx(const QString& path) {
    IsiXlsx hasil;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return hasil;
    const QByteArray wbXml = bacaZip(z, "xl/workbook.xml");
    const QByteArray sheetXml = bacaZip(z, "xl/worksheets/sheet1.xml");
    const QByteArray stylesXml = bacaZip(z, "xl/styles.xml");
    const QByteArray sstXml = bacaZip(z, "xl/sharedStrings.xml");
    zip_close(z);

    pugi::xml_document wb, sh, st, sst;
    if (!wb.load_buffer(wbXml.constData(), wbXml.size()) ||
        !sh.load_buffer(sheetXml.constData(), sheetXml.size()) ||
        !st.load_buffer(stylesXml.constData(), stylesXml.size()))
        return hasil;
    for (pugi::xml_node s : wb.child("workbook").child("sheets").children("sheet"))
        hasil.sheet << QString::fromUtf8(s.attribute("name").value());
    QStringList shared;
    if (!sstXml.isEmpty() && sst.load_buffer(sstXml.constData(), sstXml.size()))
        for (pugi::xml_node si : sst.child("sst").children("si")) shared << teksNode(si);

    // Fonts of the cell formats.
    std::vector<std::pair<bool, QString>> font;
    for (pugi::xml_node f : st.child("styleSheet").child("fonts").children("font"))
        font.emplace_back(bool(f.child("b")), QString::fromUtf8(f.child("color").attribute("rgb").value()));
    std::vector<int> xfFont;
    // A cell's s attribute indexes these formats, whose fontId indexes the font list; a cell
    // without s reads as 0, the first format.
    for (pugi::xml_node xf : st.child("styleSheet").child("cellXfs").children("xf"))
        xfFont.push_back(xf.attribute("fontId").as_int());

    pugi::xml_node ws = sh.child("worksheet");
    // Each col range is expanded: min 2, max 4, width 12 sets columns 2, 3 and 4 to 12.
    for (pugi::xml_node c : ws.child("cols").children("col"))
        for (int i = c.attribute("min").as_int(); i <= c.attribute("max").as_int(); ++i)
            hasil.lebar[i] = c.attribute("width").as_double();
    for (pugi::xml_node row : ws.child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            const QString ref = QString::fromUtf8(c.attribute("r").value());
            const QString t = QString::fromUtf8(c.attribute("t").value());
            if (c.child("f")) hasil.adaRumus = true;
            const int s = c.attribute("s").as_int();
            // Style and font indexes outside the lists leave the cell with no bold or colour
            // entry.
            if (s >= 0 && s < static_cast<int>(xfFont.size())) {
                const int fi = xfFont[static_cast<std::size_t>(s)];
                if (fi >= 0 && fi < static_cast<int>(font.size())) {
                    hasil.tebal[ref] = font[static_cast<std::size_t>(fi)].first;
                    hasil.warna[ref] = font[static_cast<std::size_t>(fi)].second;
                }
            }
            if (t == QLatin1String("inlineStr")) {
                hasil.nilai[ref] = teksNode(c.child("is"));
                hasil.jenis[ref] = QStringLiteral("s");
            } else if (t == QLatin1String("s")) {
                const int i = QString::fromUtf8(c.child_value("v")).toInt();
                // A shared-string index past the end of the list gives an empty value.
                hasil.nilai[ref] = i < shared.size() ? shared.at(i) : QString();
                hasil.jenis[ref] = QStringLiteral("s");
            } else if (c.child("v")) {
                hasil.nilai[ref] = QString::fromUtf8(c.child_value("v"));
                hasil.jenis[ref] = QStringLiteral("n");
            }
        }
    }
    hasil.ok = true;
    return hasil;
}

}  // namespace vandrel::test
