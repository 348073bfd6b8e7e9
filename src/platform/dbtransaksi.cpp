// Transactions (Transaksi): BEGIN IMMEDIATE … COMMIT, or a savepoint inside
// an open transaction; rolled back unless committed.
#include "platform/dbbagian.h"

#include <atomic>
#include <sqlite3.h>

namespace vandrel::db {

Transaksi::Transaksi(Conn& c) : c_(c) {
    if (c_.dalamTransaksi()) {
        // Transactions run on several threads, each on its own connection.
        static std::atomic<int> nomor{0};
        savepoint_ = QStringLiteral("transaksi_%1").arg(++nomor);
        begun_ = c_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        if (!c_.ikutiFileDiPath()) {
            c_.setError(detail::kFileHilang + QStringLiteral(": data belum disimpan."));
            return;
        }
        if (c_.tolakTulisPertama()) return;
        perubahanAwal_ = c_.terbuka() ? sqlite3_total_changes(c_.h()->db) : -1;
        begun_ = c_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaksi::~Transaksi() {
    if (!begun_ || done_) return;
    batalkan();
}

void Transaksi::batalkan() {
    done_ = true;
    // A failed statement may already have ended the whole transaction (a
    // full disk, RAISE(ROLLBACK)): nothing is left to roll back, and the
    // error text keeps the real cause.
    if (!c_.dalamTransaksi()) return;
    const QString sebab = c_.error();
    bool batal = false;
    if (savepoint_.isEmpty()) {
        batal = c_.exec(QStringLiteral("ROLLBACK"));
    } else {
        batal = c_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        batal = c_.exec(QStringLiteral("RELEASE ") + savepoint_) && batal;
    }
    if (!batal) qWarning("Transaksi tidak dapat dibatalkan: %s", qUtf8Printable(c_.error()));
    c_.setError(sebab);
}

bool Transaksi::commit() {
    if (!begun_ || done_) return false;
    if (!c_.dalamTransaksi()) {
        // Ended under us by a failed statement: nothing of it was kept.
        done_ = true;
        if (c_.error().isEmpty()) c_.setError(QStringLiteral("Transaksi database sudah dibatalkan"));
        return false;
    }
    // Begun on the file at the path: never committed into one put away.
    if (savepoint_.isEmpty() && c_.tolakCommitFileLain([this] { batalkan(); })) return false;
    const QString sql = savepoint_.isEmpty() ? QStringLiteral("COMMIT")
                                             : QStringLiteral("RELEASE ") + savepoint_;
    if (!c_.exec(sql)) {
        // A failed COMMIT may leave the transaction open: end it.
        batalkan();
        return false;
    }
    done_ = true;
    if (savepoint_.isEmpty() && c_.terbuka()) {
        detail::Handle& h = *c_.h();
        ++h.transaksi;
        h.perubahanAwal = perubahanAwal_;
        h.perubahanAkhir = sqlite3_total_changes(h.db);
    }
    return true;
}

}  // namespace vandrel::db
