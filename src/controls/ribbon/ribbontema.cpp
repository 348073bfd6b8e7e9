/*
 * Builds the ribbon's themes from a table of colour rows indexed by theme number, and from
 * pictures that each pass from the resource tree through a temporary file into a QPixmap.
 * ApplyTheme picks a row, with row 0 for unknown numbers, and writes its colours into the model.
 * It then calls LoadResourcePicture once per gambarTema entry, in list order. LoadResourcePicture
 * chains bacaResource, TempFolder and NewTempFile, then reads the file back. It rethrows every
 * RibbonError under its own source, so a failed picture reports one source whichever step failed.
 */
#include "controls/ribbon/ribbontema.h"

#include "controls/ribbon/ribbonerror.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryFile>
#include <cerrno>
#include <memory>

namespace vandrel::ribbon {

namespace {

// Rows are indexed by theme number, and their fields follow WarnaTema's order. Row 0 is also the
// row ApplyTheme falls back to.
const WarnaTema kTema[] = {
    {"BLACK", 0xFFFFFF, 0xFFFFFF, 0x000000, 0x80000008, 0x464646, 0xFFFFFF},
    {"BLUE", 0xB86A3E, 0x8B4215, 0x8B4215, 0x8B4215, 0xDAB08E, 0x8B4215},
    {"SILVER", 0x6A625C, 0x6A625C, 0x6A625C, 0x6A625C, 0xDDD4D0, 0x6A625C},
};

// The source is built once, on the first system failure, and then shared by every later one.
const QString& sumberAniCursor() {
    static const QString s = sumberError(QStringLiteral(".cAniCursor"));
    return s;
}

// Turns an errno-style code into a RibbonError, taking its number and text from nomorErrorSistem
// and teksErrorSistem. It never returns.
[[noreturn]] void gagalSistem(int kode) {
    throw RibbonError(nomorErrorSistem(kode), sumberAniCursor(), teksErrorSistem(kode));
}

// A new, empty, uniquely named file in the folder whose name begins with the
// prefix; it is deleted when the returned object goes.
std::unique_ptr<QTemporaryFile> NewTempFile(const QString& awalan, const QString& folder) {
    auto f = std::make_unique<QTemporaryFile>(QDir(folder).filePath(awalan + QStringLiteral("XXXXXX")));
    f->setAutoRemove(true);
    // errno is cleared first so that a value left by an earlier call is not reported. If open
    // fails without setting errno, EIO is used instead.
    errno = 0;
    if (!f->open()) {
        const int kode = errno != 0 ? errno : EIO;
        gagalSistem(kode);
    }
    return f;
}

QByteArray bacaResource(int id, const QString& jenis, const SumberGambar& s) {
    // For example, akar ":/ribbon", jenis "BLUE" and id 127 give ":/ribbon/BLUE/127.png". The
    // error thrown below has an empty source, which LoadResourcePicture replaces.
    const QString path = QStringLiteral("%1/%2/%3.png").arg(s.akar, jenis).arg(id);
    QFile f(path);
    if (jenis.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw RibbonError(ErrResourceTidakAda, QString(),
                          QStringLiteral("Gambar %1 jenis \"%2\" tidak ditemukan").arg(id).arg(jenis));
    return f.readAll();
}

}  // namespace

// The range 0 to 2 matches the three rows of kTema, so no index outside the table is taken.
const WarnaTema* warnaTema(int tema) { return tema >= 0 && tema <= 2 ? &kTema[tema] : nullptr; }

QString jenisTema(int tema) {
    const WarnaTema* w = warnaTema(tema);
    return w ? QString::fromLatin1(w->jenis) : QString();
}

const std::vector<GambarBagian>& gambarTema() {
    static const std::vector<GambarBagian> daftar = {
        {101, Bag::Barra2},           {102, Bag::BarraLeft},         {103, Bag::BarraRight},
        {118, Bag::Cat_Dlg},          {119, Bag::Cat_Dlg_on},        {120, Bag::Cat_Dlg_over},
        {121, Bag::Cat_Left_off},     {122, Bag::Cat_Center_off},    {123, Bag::Cat_Right_off},
        {124, Bag::Cat_Left_on},      {125, Bag::Cat_Center_on},     {126, Bag::Cat_Right_on},
        {127, Bag::Tab_left},         {128, Bag::Tab_center},        {129, Bag::Tab_right},
        {130, Bag::Tab_left_over},    {131, Bag::Tab_center_over},   {132, Bag::Tab_right_over},
        {133, Bag::Glip_off},         {134, Bag::Glip_on},           {135, Bag::Button_left_over},
        {136, Bag::Button_center_over}, {137, Bag::Button_right_over}, {138, Bag::Button_left},
        {139, Bag::Button_center},    {140, Bag::Button_right},
    };
    return daftar;
}

QString TempFolder(const SumberGambar& s) {
    // An empty folder name, given or from the system, fails as ENOENT through gagalSistem.
    const QString folder = s.folderSementara ? *s.folderSementara : QDir::tempPath();
    if (folder.isEmpty()) gagalSistem(ENOENT);
    return folder;
}

QPixmap LoadResourcePicture(int id, const QString& jenis, const SumberGambar& s) {
    // berkas is declared outside the try so that the catch can still close and delete a file that
    // was already created.
    std::unique_ptr<QTemporaryFile> berkas;
    try {
        const QByteArray data = bacaResource(id, jenis, s);
        berkas = NewTempFile(QStringLiteral("LRP"), TempFolder(s));
        // A short write and a failed flush both raise the same error.
        if (berkas->write(data) != data.size() || !berkas->flush())
            throw RibbonError(ErrAksesBerkas, QString(), QStringLiteral("Berkas gambar sementara tidak dapat ditulis"));
        // The file is closed before QImageReader opens it by name, so every byte is on disk.
        // amatiBerkas sees the finished file before the read.
        berkas->close();
        if (s.amatiBerkas) s.amatiBerkas(berkas->fileName());
        QImageReader pembaca(berkas->fileName());
        const QImage gambar = pembaca.read();
        if (gambar.isNull())
            throw RibbonError(ErrGambarTidakSah, QString(),
                              QStringLiteral("Gambar %1 jenis \"%2\" tidak dapat dibaca").arg(id).arg(jenis));
        // On success the file is deleted here, before the pixmap is built.
        berkas->remove();
        berkas.reset();
        return QPixmap::fromImage(gambar);
    } catch (const RibbonError& e) {
        if (berkas) {
            berkas->close();
            berkas->remove();
        }
        // The error keeps its number and text but takes this function's source. This covers errors
        // raised by bacaResource, TempFolder and NewTempFile too.
        throw RibbonError(e.nomor(), sumberError(QStringLiteral(".cLoadResPicture")), e.keterangan());
    }
}

void ApplyTheme(ModelRibbon& m, int tema, const SumberGambar& s) {
    const WarnaTema* w = warnaTema(tema);
    // Any theme number outside 0 to 2 applies row 0.
    if (!w) w = &kTema[0];
    m.bagian.cari(Bag::Cat_Caption, 0)->warna = warnaOle(w->catCaption);
    m.TabForeColor = warnaOle(w->tabFore);
    m.CurrentTabForeColor = warnaOle(w->currentTabFore);
    m.bagian.cari(Bag::Button_Caption, 0)->warna = warnaOle(w->buttonCaption);
    // back and fore are stored as the raw table values, while the other four colours go through
    // warnaOle.
    m.backColor = w->back;
    m.foreColor = w->fore;
    const QString jenis = QString::fromLatin1(w->jenis);
    // Pictures load in gambarTema's order. The first throw stops the loop and leaves the colours
    // and any pictures already set.
    for (const GambarBagian& g : gambarTema())
        ModelRibbon::setGambar(*m.bagian.cari(g.bag, 0), LoadResourcePicture(g.id, jenis, s));
}

}  // namespace vandrel::ribbon
