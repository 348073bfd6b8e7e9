#pragma once
// Finding a screen of the program by its name, for code that must not link
// the screen it looks for.
//
// After a save, an entry screen refreshes the register it belongs to (the
// meter entry the bills register "CcMasterTagihan" after a bill, the payment
// screen the payments register "CcPembayaranTagihan" after a payment). The
// libraries of the entry screens do not depend on the shell's screen table
// (src/shell/daftarlayar.h), so the program gives them its one finder where
// it installs its screens (app/layar.cpp):
//
//     masters::setPencariLayar([](const QString& n) {
//         if (QWidget* w = DaftarLayar::cari(n)) return w;  // the open one
//         return DaftarLayar::buka(n);                      // else opened
//     });
//
// cariLayar(nama) thus gives the open screen of that name as it is (not
// brought forward), or opens it first through the screen table when it is
// closed; nullptr for a name the table does not know. segarkanLayar(nama)
// then calls that screen's invokable IsiLV1() through Qt's meta-object
// system; a register declares
//
//     Q_INVOKABLE void IsiLV1();
//
// A register opened by cariLayar loads and shows as it does from the
// ribbon. segarkanLayar instead looks through the loader the program sets
// (setPemuatLayar: the open screen as it is, else the screen loaded without
// showing it), so that a payment refreshes a closed payments register
// unseen; the next opening from the main window shows it with its list.
// Without a finder (tests that set none) nothing is found or refreshed.
#include <QString>
#include <functional>

class QWidget;

namespace vandrel::masters {

using PencariLayar = std::function<QWidget*(const QString& nama)>;

// The screen of a name as the finder gives it, or nullptr (the finder is set
// once by the program; an empty function removes it).
void setPencariLayar(PencariLayar cari);
QWidget* cariLayar(const QString& nama);

// The loader of screens by name for segarkanLayar (an empty function
// removes it; without one segarkanLayar uses the finder).
void setPemuatLayar(PencariLayar muat);

// Calls IsiLV1() of the screen `nama` that the loader gives; true when it
// gave one and that one has the method.
bool segarkanLayar(const QString& nama);

}  // namespace vandrel::masters
