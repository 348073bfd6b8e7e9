#pragma once
// Another copy of the program holding the file's write lock, for the felt
// probe's steps done under it (no X here): a thread of the probe on a
// connection of its own takes BEGIN EXCLUSIVE (no other connection reads or
// writes the file meanwhile), makes its writes when it has any, and a set
// time after it took the lock commits them (or rolls back when it made
// none), as another copy's long write ends.
#include "platform/db.h"
#include "tulisan.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vandrel::felt {

class PemegangKunci {
public:
    PemegangKunci(std::shared_ptr<const db::KunciBuka> kunci, double tahanMs, std::vector<Tulisan> tulisan = {});
    // Lets the lock go at once when it is still held.
    ~PemegangKunci();
    PemegangKunci(const PemegangKunci&) = delete;
    PemegangKunci& operator=(const PemegangKunci&) = delete;

    // Starts the thread and returns once it holds the lock; false (with
    // galat()) when it could not take it.
    bool mulai();
    // When the lock was let go (kini() ms); below zero while it is held.
    double dilepas() const { return dilepas_.load(); }
    // What went wrong: read after mulai() said false or after dilepas().
    const std::string& galat() const { return galat_; }

private:
    void jalan();
    bool ambil(db::Conn& c);

    std::shared_ptr<const db::KunciBuka> kunci_;
    double tahanMs_;
    std::vector<Tulisan> tulisan_;
    std::thread t_;
    std::mutex m_;
    std::condition_variable cv_;
    bool dipegang_ = false, selesai_ = false, berhenti_ = false;
    std::atomic<double> dilepas_{-1};
    std::string galat_;
};

}  // namespace vandrel::felt
