#pragma once
// Screens that refresh another screen by its name without linking its code.
//
// After a save, an entry screen refreshes the register it belongs to (the
// bills register after a bill, the payments register after a payment). The
// libraries of the entry screens do not depend on the shell's screen table,
// so the program gives them a finder once, where it installs its screens:
//
//     masters::setPencariLayar([](const QString& n) { return DaftarLayar::cari(n); });
//
// segarkanLayar("CcPembayaranTagihan") then asks the finder for that open
// screen and calls its invokable IsiLV1() through Qt's meta-object system;
// a register declares
//
//     Q_INVOKABLE void IsiLV1();
//
// A register that is not open is not opened; without a finder nothing is
// refreshed.
#include <QString>
#include <functional>

class QWidget;

namespace vandrel::masters {

using PencariLayar = std::function<QWidget*(const QString& nama)>;

// The open screen of a name, or nullptr (set once by the program; an empty
// function removes it).
void setPencariLayar(PencariLayar cari);
QWidget* cariLayar(const QString& nama);

// Calls IsiLV1() of the open screen `nama`; true when it was open and has
// that method.
bool segarkanLayar(const QString& nama);

}  // namespace vandrel::masters
