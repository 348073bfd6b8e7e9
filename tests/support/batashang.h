#pragma once
// A bound on a step that could hang for ever (the program's end, a wait for
// a worker): a hang ends the test program, saying what never ended, instead
// of holding the run. Only a hang reaches the bound: passing never depends
// on the clock.
//
//     {
//         test::BatasHang batas("the end right after the start");
//         akhir::hentikanSemua();
//     }
#include "tunggu.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace vandrel::test {

class BatasHang {
public:
    explicit BatasHang(const char* apa, int ms = kBatasTungguMs)
        : pengawas_([this, apa, ms] {
              std::unique_lock l(m_);
              if (berubah_.wait_for(l, std::chrono::milliseconds(ms), [this] { return selesai_; })) return;
              std::fprintf(stderr, "hung: %s did not end within %d ms\n", apa, ms);
              std::fflush(stderr);
              std::abort();
          }) {}
    ~BatasHang() {
        {
            const std::lock_guard l(m_);
            selesai_ = true;
        }
        berubah_.notify_all();
        pengawas_.join();
    }
    BatasHang(const BatasHang&) = delete;
    BatasHang& operator=(const BatasHang&) = delete;

private:
    std::mutex m_;
    std::condition_variable berubah_;
    bool selesai_ = false;
    std::thread pengawas_;  // last: started once the rest is made
};

}  // namespace vandrel::test
