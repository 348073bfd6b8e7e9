// The list screens' part of the masters' test helpers (bantu.h).
#include "bantu.h"
#include "tunggu.h"

#include "masters/families/formdaftar.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace vandrel::test {

std::unique_ptr<masters::FormDaftar> bukaDaftar(masters::FormDaftar* f) {
    std::unique_ptr<masters::FormDaftar> p(f);
    p->show();
    p->TimerLoad->stop();
    p->IsiLV1();
    EXPECT_TRUE(TungguIsi(*p));
    return p;
}

}  // namespace vandrel::test
