#pragma once
// The region list AbMasterWilayah and its entry form AbMasterWilayahInput:
// the base members of the list-screen and entry-form families.
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"

class QWidget;

namespace vandrel::masters {

AnggotaDaftar anggotaAbMasterWilayah();
AnggotaIsian anggotaAbMasterWilayahInput();

// The region list screen, ready to be placed in the main window.
FormDaftar* BuatAbMasterWilayah(QWidget* induk = nullptr);

}  // namespace vandrel::masters
