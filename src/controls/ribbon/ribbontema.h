#pragma once
// The ribbon's three themes: their colours and their pictures, which are
// compiled in as ":/ribbon/<TYPE>/<id>.png" (types "BLACK", "BLUE",
// "SILVER"; ids 101 to 141) and pass through a temporary file on their way
// into a picture, as the loader below describes.
#include "controls/ribbon/ribbonmodel.h"

#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>

namespace vandrel::ribbon {

// Where the pictures come from and where their temporary files go.
struct SumberGambar {
    QString akar = QStringLiteral(":/ribbon");  // <akar>/<TYPE>/<id>.png
    std::optional<QString> folderSementara;       // none: the system's temporary folder
    // Called with the temporary file's path once the picture's bytes are in
    // it (tests watch the files through it).
    std::function<void(const QString&)> amatiBerkas;
};

// The colours a theme sets, as platform colour values (0x00BBGGRR, or
// 0x80000000 plus a system colour index).
struct WarnaTema {
    const char* jenis;         // resource type
    quint32 catCaption;        // category captions
    quint32 tabFore;           // captions of the other tabs
    quint32 currentTabFore;    // caption of the current tab
    quint32 buttonCaption;     // button captions
    quint32 back;              // the control's surface: BackColor
    quint32 fore;              // the control's text: ForeColor
};

// The row of theme 0, 1 or 2; nullptr for any other number.
const WarnaTema* warnaTema(int tema);
// "BLACK", "BLUE", "SILVER"; empty for any other number.
QString jenisTema(int tema);

// The picture ids that a theme loads, in loading order, with their parts.
struct GambarBagian {
    int id;
    Bag bag;
};
const std::vector<GambarBagian>& gambarTema();

// Sets the theme's colours, then loads its 26 pictures into element 0 of
// their parts in ascending id. The first picture that fails ends it: what
// was set before stays and the RibbonError goes on to the caller.
void ApplyTheme(ModelRibbon& m, int tema, const SumberGambar& s);

// One picture: reads the resource's bytes, writes them into a new temporary
// file whose name begins with "LRP", loads the picture from that file and
// deletes the file, also when something fails. Failures throw RibbonError
// with the source "<program>.cLoadResPicture".
QPixmap LoadResourcePicture(int id, const QString& jenis, const SumberGambar& s);

// The temporary folder; throws RibbonError (system error number OR 10000,
// source "<program>.cAniCursor") when there is none.
QString TempFolder(const SumberGambar& s);

}  // namespace vandrel::ribbon
