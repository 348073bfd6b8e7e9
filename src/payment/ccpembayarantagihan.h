#pragma once
// CcPembayaranTagihan: the payments register. A list screen of the family
// with its own layout: the payments ordered by Faktur, at first those of the
// last 30 days (the "Filter Tanggal" range, both days included, compared with
// the stored ISO dates as bound values), three 64-bit totals of the listed
// rows set at each fill, the family's search over ten texts (the range plays
// no part), delete, the edit action on the payment record form, and three
// exports: the list workbook (letterhead and range above the captions on
// row 7), the whole table workbook and the HTML page of the list. An empty
// register shows no blank rows, but its list is drawn in the stripes' bands.
//
// Every fill of a date range walks the list's index between the least and
// greatest Faktur of the range's payments (under the column's NOCASE). That
// span is read from the date index in steps before the fill (the list keeps
// its rows meanwhile and sedangMengisi() is true), and widened by every
// payment written into the range since the read began, by this copy or
// another (the log of changed rows names them): before the fill and before
// each of its slices. A payment written into the range outside the span
// leaves it as it is (one payment of long ago moved into the range would
// stretch the walk over every payment between): the fill's end reads it by
// its rowid (barisLuarIrisan), up to kLuarMaksFaktur such payments, the span
// widened by any after them. A later fill of the same dates reuses it so
// followed; when the log cannot tell what was written, the span is read
// again (the fill that waited for a read takes no bound then).
//
// Nothing is read before the screen is first drawn: then the range's span
// is read in steps, the list is filled, and the customer-code box's
// entries are read in steps. A register on show waits for its first paint
// however long that takes; one made and not on show fills after half a
// second. The payment screen refreshes it by name: IsiLV1 is invokable.
#include "masters/families/formdaftar.h"
#include "masters/families/kotakpilihan.h"
#include "payment/ccpembayarantagihaninput.h"
#include "payment/daftarbayar.h"
#include "platform/catatanubah.h"

#include <QElapsedTimer>
#include <QPointer>
#include <memory>
#include <optional>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QTimer;

namespace vandrel::payment {

// The register's description: 12 columns ("No", Faktur … Kembali), key and
// order Faktur, rights PembayaranTagihanA/B/C, 8 values in the delete question.
masters::AnggotaDaftar AnggotaPembayaranTagihan();

class CcPembayaranTagihan : public masters::FormDaftar {
    Q_OBJECT
public:
    explicit CcPembayaranTagihan(QWidget* parent = nullptr);
    ~CcPembayaranTagihan() override;

    // The screen that the add button opens, by name; set once by the main
    // window (returns the opened screen's widget, or nullptr).
    static void setPembukaLayar(std::function<QWidget*(const QString&)> buka);
    static inline const QString kLayarBayar = QStringLiteral("CcTagihanBayar");

    void KalkulasiTotal() override;
    void FormIndukEdit() override;
    void Tambah() override;
    void EksportLV1();
    void EksportAll();
    void EksportHtmlDaftar();
    void TampilkanMasterPelangganKode();

    // Whether its opening's reads are still under way: they wait for the
    // screen to be drawn (the date range read in steps, then the first fill)
    // and the customer codes follow.
    bool sedangDibuka() const;
    // Whether the customer codes are still being read (the box's entries
    // follow when they are all in).
    bool membacaKode() const { return bacaKode_ != nullptr; }
    // At most `n` codes read a step (0: by time only); for tests.
    void setBatasLangkahKode(int n) { batasKode_ = n; }
    // The date range's span read `hari` days a step (0: by time only); for
    // tests.
    void setHariLangkahRentang(int hari) { hariRentang_ = hari; }

    // The record form that is open, if any.
    CcPembayaranTagihanInput* rekam() const { return rekam_.data(); }

    QCheckBox* OpsiFilterTanggal = nullptr;
    QDateEdit* TxtTanggal1 = nullptr;
    QDateEdit* TxtTanggal2 = nullptr;
    QLineEdit* InfoTanggal1 = nullptr;
    QLineEdit* InfoTanggal2 = nullptr;
    masters::KotakPilihan* TxtMasterPelangganKode = nullptr;
    GlossButton* CmdEksportAll = nullptr;
    GlossButton* CmdEksportLV1 = nullptr;
    // The red rules above and below the title, the white separator above
    // the filter.
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* lnBatas = nullptr;

protected:
    QString syaratTambahan(Kueri k, QVariantList& params) const override;
    void tataLetakTambahan() override;
    void tampilPertama() override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tampilTanggal();
    // Reads on the customer codes for about `ms` milliseconds (to the end
    // with 0); once they are all read they become the box's entries.
    void langkahKode(int ms);
    // A read of the customer codes from their start.
    void mulaiBacaKode();
    // The fill asks for the date range's Faktur span first: read in steps
    // (see rentangBerlaku), then the fill.
    bool siapMengisi() override;
    void tuntaskanPersiapan() override;
    // Starts the read of the span of the dates shown.
    void mulaiRentang();
    // Reads on in the date range for about `ms` milliseconds (to the end
    // with 0); once the range is read, the fill waiting for it starts
    // (persiapanSelesai), then the customer codes.
    void langkahRentang(int ms);
    // That step met another copy's lock: the next one comes a little later,
    // or, past the lock's limit, the fill waiting for it gives up. True
    // when the step is over.
    bool tungguRentang();
    // The span read for the dates shown, widened by what was written since
    // (perluasRentang); none when there is no such read, or when it no
    // longer follows the log and is not the one just read.
    const RentangFaktur* rentangBerlaku() const;
    // PerluasRentangFaktur of the span read, on the register's connection.
    bool perluasRentang() const;
    // The customer codes' next step on the next turn of the event loop.
    void mulaiKode();
    // The load timer's tick: the opening's fill and codes of a register not
    // on show; one on show waits on for its first paint.
    void isiTanpaGambar();
    QString barisTanggalHTML() const override;
    QStringList blokHTML() const override;
    // The condition bounding the fill's walk to the Faktur span of the date
    // range's payments (values to `params`); empty without a read of the
    // span that holds (the walk then covers the whole list's index).
    QString batasFaktur(QVariantList& params) const;
    // Before each slice of the fill: its span widened by what was written
    // since (the bounds' values, or no bound when the log cannot tell).
    void syaratIrisan(QString& syarat, QVariantList& params) const override;
    // One row is read by the dates alone (the span only shortens the walk).
    void syaratBaris(QString& syarat, QVariantList& params) const override;
    std::vector<qint64> barisLuarIrisan(const QString& syarat, const QVariantList& params) const override;
    // Whether a fill with `syarat` and `params` is bounded by the span of
    // the dates it was read for.
    bool dibatasiRentang(const QString& syarat, const QVariantList& params) const;

    QPointer<CcPembayaranTagihanInput> rekam_;
    // The customer codes' read under way (its connection kept with it), the
    // timer of its next step, and the mark of the file when the box's
    // entries were last read whole.
    std::shared_ptr<db::Conn> connKode_;
    std::unique_ptr<db::LangkahBerbeda> bacaKode_;
    QTimer* timerKode_ = nullptr;
    std::optional<db::Tanda> tandaKode_;
    int batasKode_ = 0;
    // The date range's read before a fill of the range (its connection kept
    // with it, its dates and the file's mark as it began), and its timer.
    std::shared_ptr<db::Conn> connRentang_;
    std::unique_ptr<LangkahRentang> rentang_;
    QDate rentangDari_, rentangSampai_;
    db::Tanda tandaRentang_;
    std::optional<db::catatan::Entri> catatanRentang_;
    QTimer* timerRentang_ = nullptr;
    int hariRentang_ = 0;
    db::JamCoba kunciRentang_;  // since its steps meet another copy's lock
    db::JamCoba kunciKode_;     // since the customer codes' steps meet it
    bool catatanDibaca_ = false;      // its mark and log entry taken
    // The Faktur span that read found.
    mutable std::optional<RentangFaktur> rentangFaktur_;
    // Whether the screen has been drawn once (nothing is read before).
    bool digambar_ = false;
};

}  // namespace vandrel::payment
