#pragma once
// A stand-in register for the screen tests.
#include <QWidget>

namespace vandrel::test {

// A register of the test's own, found by name like the real ones: counts
// the refills an entry screen asks for after a save.
class RegisterPalsu : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void IsiLV1() { ++isi; }
    int isi = 0;
};

}  // namespace vandrel::test
