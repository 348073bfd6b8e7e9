#pragma once
// What the main window's ribbon holds: its tabs, categories and the buttons a
// user gets, decided by the user's rights row.
#include "core/hakuser.h"

#include <QHash>
#include <QString>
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

}  // namespace vandrel
