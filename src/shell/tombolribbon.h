#pragma once
// What the main window's ribbon holds: its tabs, categories and the buttons a
// user gets, decided by the user's rights row.
#include "core/hakuser.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace vandrel {

struct TabRibbon {
    QString id;
    QString caption;
};

struct KategoriRibbon {
    QString id;
    QString tab;
    QString caption;
};

struct TombolRibbon {
    QString id;        // what ButtonClick reports
    QString kategori;
    QString caption;   // exact, blanks included
    int gambar = 0;    // picture number of the main window's picture list
    QString kolomHak;  // MasterUser column that grants it; empty: every user
};

const std::vector<TabRibbon>& TabRibbonUtama();
const std::vector<KategoriRibbon>& KategoriRibbonUtama();
// Every button of the main window, in the order they are added.
const std::vector<TombolRibbon>& SemuaTombolRibbon();

// The buttons the user gets, in order.
std::vector<TombolRibbon> RencanaTombolRibbon(const HakAktif& hak);

// The screens a ribbon button brings forward, in order ("inputmeter": the
// bills register, then the meter entry above it); none for an unknown id.
QStringList LayarTombolRibbon(const QString& id);

// Whether the user may open the screen `layar` the way the program leads to
// it: brought forward by a ribbon button the user has, or opened by a
// button of such a screen that follows a right of its own (a list's import
// button needs its add right; the payments register's add button opens the
// payment screen). `kurang` names the right that closes the way (the first
// one met); empty when no way leads to the screen at all.
struct JalanLayar {
    bool boleh = false;
    QString kurang;
};
JalanLayar PeriksaJalanLayar(const QString& layar, const HakAktif& hak);

}  // namespace vandrel
