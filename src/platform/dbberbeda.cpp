// Every value of a column once, read along the column's index
// (nilaiBerbeda), at once or in steps (LangkahBerbeda).
#include "platform/db.h"

#include <QElapsedTimer>

namespace vandrel::db {

namespace {

// The steps of SQLite's program a value of the walk may take before the
// values after it are sought one by one: a walk costs some eight steps an
// index entry, a seek about as much as a walk over a hundred entries.
constexpr int kLangkahJarang = 1000;

}  // namespace

std::optional<QStringList> nilaiBerbeda(Conn& c, const QString& tabel, const QString& kolom) {
    LangkahBerbeda l(c, tabel, kolom);
    if (!l.langkah()) return std::nullopt;
    return l.ambilNilai();
}

LangkahBerbeda::LangkahBerbeda(Conn& c, const QString& tabel, const QString& kolom)
    : c_(&c), tabel_(tabel), kolom_(kolom) {
    siapkan();
}

bool LangkahBerbeda::siapkan() {
    const QString k = kutipNama(kolom_);
    const QString dari = QStringLiteral(" FROM ") + kutipNama(tabel_) + QStringLiteral(" WHERE ") + k;
    const QString urut = QStringLiteral(" ORDER BY ") + k;
    pertama_ = c_->prepare(QStringLiteral("SELECT ") + k + dari + QStringLiteral(" IS NOT NULL") + urut +
                           QStringLiteral(" LIMIT 1"));
    // "> the value before" in the column's own order (NOCASE for text): a
    // value differing only in case is the same value, as DISTINCT has it.
    berikut_ = c_->prepare(QStringLiteral("SELECT ") + k + dari + QStringLiteral(" > ?") + urut + QStringLiteral(" LIMIT 1"));
    jalan_ = c_->prepare(QStringLiteral("SELECT DISTINCT ") + k + dari + QStringLiteral(" > ?") + urut);
    mulai_ = false;
    berjalan_ = jarang_ = false;
    terakhir_ = QVariant();
    nilai_.clear();
    if (pertama_.ok() && berikut_.ok() && jalan_.ok()) return true;
    gagal_ = selesai_ = true;
    error_ = c_->error();
    return false;
}

bool LangkahBerbeda::gagal(const Stmt& st) {
    gagal_ = selesai_ = true;
    error_ = st.error();
    return false;
}

bool LangkahBerbeda::langkah(int ms) {
    if (gagal_) return false;
    if (selesai_) return true;
    // Another file put at the path since the last step: read from the start
    // of that one.
    if (!c_->masihBerlaku(pertama_) && !siapkan()) return false;
    // One read transaction a step: the file's read lock is taken once for
    // the step's thousands of look-ups, not once each (every taking checks
    // the file again), and let go when the step ends.
    const bool transaksi = !c_->dalamTransaksi() && c_->exec(QStringLiteral("BEGIN"));
    const bool ok = baca(ms);
    // The walk stands on the last value listed: kept for the next step's
    // bind before the statement lets go of it.
    if (ok && berjalan_ && !selesai_) terakhir_ = (jarang_ ? berikut_ : jalan_).nilaiMentah(0);
    // Nothing stays open between two steps.
    pertama_.reset();
    berikut_.reset();
    jalan_.reset();
    berjalan_ = false;
    if (transaksi && !c_->exec(QStringLiteral("COMMIT")) && !c_->exec(QStringLiteral("ROLLBACK")))
        qWarning("Transaksi baca tidak dapat diakhiri: %s", qUtf8Printable(c_->error()));
    return ok;
}

void LangkahBerbeda::catat(const Stmt& st, bool simpan) {
    // Most values go by while the walk runs on: listed straight from the
    // row's bytes.
    if (!simpan)
        if (const std::optional<QByteArrayView> t = st.teksTersimpan(0)) {
            nilai_ << QString::fromUtf8(*t);
            return;
        }
    // As the file holds it (a text's bytes: bound again unchanged, so that a
    // text not UTF-8 is gone past, not met again), listed as text.
    const QVariant v = st.nilaiMentah(0);
    nilai_ << (v.metaType() == QMetaType::fromType<TeksMentah>() ? QString::fromUtf8(v.value<TeksMentah>().bait)
                                                                  : v.toString());
    if (simpan) terakhir_ = v;
}

bool LangkahBerbeda::baca(int ms) {
    QElapsedTimer jam;
    jam.start();
    int dibaca = 0;
    if (!mulai_) {
        mulai_ = true;
        ++dibaca;
        const bool ada = pertama_.next();
        if (pertama_.failed()) return gagal(pertama_);
        if (!ada) {
            selesai_ = true;
            return true;
        }
        catat(pertama_, true);
        pertama_.reset();
    }
    for (; ms <= 0 || (jam.elapsed() < ms && (batas_ <= 0 || dibaca < batas_)); ++dibaca) {
        Stmt& st = jarang_ ? berikut_ : jalan_;
        if (!berjalan_) {
            st.reset();
            if (!st.bind(1, terakhir_)) return gagal(st);
            (void)st.langkahMesin(true);
            berjalan_ = true;
        }
        if (!st.next()) {
            if (st.failed()) return gagal(st);
            selesai_ = true;
            break;
        }
        // A value held by many rows: the ones after it are sought, each
        // from the one before.
        const bool jarang = jarang_ || st.langkahMesin(true) > kLangkahJarang;
        catat(st, jarang);
        if (jarang) {
            jarang_ = true;
            jalan_.reset();
            berjalan_ = false;  // the next value: the next seek
        }
    }
    return true;
}

}  // namespace vandrel::db
