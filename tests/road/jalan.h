#pragma once
// The whole program as an operator uses it: an empty database file, the real
// main window (offscreen), its ribbon, the list screens and entry forms, the
// import, the meter entry with its picker and receipt, the bills register,
// the payment screen, the payments register and the table deletion. Message
// boxes, file dialogs, the desktop, the clock and the printer go through
// their seams. Every figure is checked against a value worked out by hand.
#include "shellfixture.h"

#include "platform/cetakrekam.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <ostream>

class QLineEdit;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vandrel {
class FfDbHapus;
class GlossButton;
namespace masters {
class FormDaftar;
}
}  // namespace vandrel

namespace vandrel::test {

// One customer of the road, its reading of August 2024 and the bill that
// reading gives (worked out by hand in jalan.cpp).
struct Langganan {
    QString kode, nama, alamat, wilayah, wilayahNama, golongan, golonganNama, meter;
    QString meterBaru;
    QString volume;
    QStringList meterLevel;  // the five level quantities
    QStringList totalLevel;  // the five level amounts
    QString rekening, total, meterSesudah;
};
const std::vector<Langganan>& kLangganan();

class Jalan : public ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // --- the steps of the road, in order ---------------------------------
    // An empty database; the program starts without users, straight into
    // the main window; the first user with every right is added in the
    // settings hub; the program starts again and that user logs in.
    void mulaiDanMasuk();
    void isiWilayah();
    void isiGolongan();
    // Four customers through the entry form, the fifth imported from a
    // workbook through the import screen the customer list opens.
    void isiPelanggan();
    // INPUT METER: every customer's reading through the picker; the first
    // bill's receipt recorded, the second's printed to a real PDF. With a
    // fault, `sebelumSimpanPertama` runs before the first save.
    void inputMeter(const std::function<void()>& sebelumSimpanPertama = {});
    void periksaDaftarTagihan();
    // Two months later, three bills paid at the payment screen.
    void bayarTagihan(const std::function<void()>& sebelumSimpanPertama = {});
    void periksaDaftarBayar();
    // A second month: a customer owing two bills pays the older one.
    void bulanKedua();
    // The user changes the password; the next start takes only the new one.
    void gantiPasswordDanMasukLagi();
    // The settings hub empties the payments table; with a fault,
    // `sebelumHapus` runs on the deletion window first.
    void kosongkanPembayaran(const std::function<void(FfDbHapus*)>& sebelumHapus = {});

    // --- helpers ---------------------------------------------------------
    void klikRibbon(const QString& id);
    void klik(GlossButton* b);
    void ketik(QLineEdit* e, const QString& teks);
    // The screen of the screen table, waited for until its first fill.
    masters::FormDaftar* daftar(const QString& nama);
    // A row through the list's add button and its entry form (line boxes).
    void tambahBaris(masters::FormDaftar* f, const std::vector<std::pair<QString, QString>>& kotak);
    QString satu(const QString& sql, const QVariantList& p = {});
    QStringList kolomModel(masters::FormDaftar* f, int kolom) const;
    // The meter entry saves the reading of customer `i` (picked by name).
    void pilihDanKetik(int i);
    void simpanTagihan(int i);
    // The connection the screens use.
    db::Conn& koneksi();
    // Customer `i` has no bill and its meter is where it was.
    void tagihanBelumAda(int i);
    // The bill of `kode` is unpaid with its meter-entry `total`, and no payment row exists.
    void tagihanBelumLunas(const QString& kode, const QString& total);

    std::optional<FixedClock> jam;
    std::optional<cetak::PerekamCetak> printer;
};

}  // namespace vandrel::test
