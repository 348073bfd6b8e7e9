#pragma once
// Waiting for the end of work the event loop runs (a list's fill or search
// in slices, a screen's reads on opening, a worker's report), never for
// the clock: the loop runs until the work says it is over. The cap is far
// beyond any work of a test, so only a hang reaches it; the test then
// fails saying what never ended.
//
//     QTest::keyClick(f->TxtCari, Qt::Key_Return);
//     ASSERT_TRUE(test::TungguIsi(*f));
//     EXPECT_EQ(f->model->rowCount(), 1);
#include <QAbstractItemModel>
#include <QTimer>
#include <functional>
#include <memory>

namespace vandrel::test {

// Only a hang waits this long.
inline constexpr int kBatasTungguMs = 60000;

// The time budget a test gives a slice or a step when it counts what one
// reads (IrisanIsi::setLamaIrisan, the steps' `ms`): far beyond any slice
// of a test, so that the row budget alone ends it on any machine.
inline constexpr int kWaktuTakTerbatasMs = 3600 * 1000;

// A fill that reads `baris` rows a slice, whatever the clock says, and
// shows them at the end of each slice.
template <class Model>
void IrisanBaris(Model& m, int baris) {
    m.setBatasIrisan(baris);
    m.setLamaIrisan(kWaktuTakTerbatasMs);
    m.setLamaUmumkan(0);
}

// Calls `f` once, as soon as a running fill shows at least `baris` rows
// (the rows shown then given): a write made there lands behind the fill,
// at a step the fill's slices fix.
template <class Model>
void SekaliSaatMengisi(Model& m, int baris, std::function<void(int)> f) {
    auto sekali = std::make_shared<bool>(false);
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, &m, [&m, baris, sekali, f = std::move(f)] {
        if (*sekali || !m.mengisi() || m.rowCount() < baris) return;
        *sekali = true;
        f(m.rowCount());
    });
}

// Runs the event loop until `selesai` holds; false, with the test failed
// naming `apa`, when it still does not at the cap.
[[nodiscard]] bool Tunggu(const std::function<bool()>& selesai, const char* apa);

// Runs the event loop until the list has every row of its fill or search
// in: a screen with reads of its own on opening until sedangDibuka() is
// over, a list screen until its load timer has ticked and its fill is over,
// a row model until mengisi() is over.
template <class Daftar>
[[nodiscard]] bool TungguIsi(const Daftar& d) {
    if constexpr (requires { d.sedangDibuka(); })
        return Tunggu([&d] { return !d.sedangDibuka(); }, "the screen's reads on opening");
    else if constexpr (requires { d.TimerLoad->isActive(); d.sedangMengisi(); })
        return Tunggu([&d] { return !d.TimerLoad->isActive() && !d.sedangMengisi(); }, "the list's fill");
    else
        return Tunggu([&d] { return !d.mengisi(); }, "the list's fill");
}

}  // namespace vandrel::test
