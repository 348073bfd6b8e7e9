// Not built: the layering check must refuse this file (lapisan_include_menolak).
#include "core/angka.h"
#include "masters/families/formdaftar.h"
#include <QtWidgets/QLabel>
#  include <QtPrintSupport/qprinter.h>
