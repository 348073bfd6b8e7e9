#pragma once
// Saving a reading as the month's bill, and what the meter entry screens read
// from the database (the customer, the tariff class, the month's bills).
// Every function works on the connection it is given, binds every value and
// shows nothing: the screens turn the results into their messages.
#include "billing/hitung.h"
#include "masters/customers/datapelanggan.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vandrel::billing {

// A customer as the meter entry screens show it.
struct Pelanggan {
    QString kode;          // as stored
    QString nama;          // trimmed
    QString alamat;        // as stored
    QString wilayah;       // region code, as stored
    QString wilayahNama;
    QString golongan;      // tariff-class code, as stored
    QString golonganNama;  // the customer's copy of the class name
    QString meter;         // the running meter position as number text ("0125" shows "125")
};

// The first customer whose Kode equals the trimmed code (read by
// pelanggan::BacaPelangganKode). nullopt when there is none; `gagal`
// (optional) is set when the lookup itself failed, `alasan` (optional) to
// the connection's reason then.
[[nodiscard]] std::optional<Pelanggan> BacaPelanggan(db::Conn& conn, const QString& kode, bool* gagal = nullptr,
                                                     QString* alasan = nullptr);

// The same lookup for a screen that runs it at every keystroke
// (pelanggan::PencariPelanggan: one statement, prepared again only for
// another connection or another file at its path, reset after each read).
class CariPelanggan {
public:
    [[nodiscard]] std::optional<Pelanggan> baca(const std::shared_ptr<db::Conn>& conn, const QString& kode,
                                                bool* gagal = nullptr, QString* alasan = nullptr);

private:
    pelanggan::PencariPelanggan pencari_;
};

// The tariff class whose Kode equals the trimmed code, as the screen shows it
// (Tarif's number texts). nullopt when there is none or the read failed.
[[nodiscard]] std::optional<Tarif> BacaTarif(db::Conn& conn, const QString& kodeGolongan, bool* gagal = nullptr);

// What the screen holds at the click of "SIMPAN".
struct InputSimpan {
    QDate tanggalMeter;     // the reading date (saved without a time of day)
    QDate bulanTagihan;     // the billing-month picker's full date
    QString pelangganKode;  // the code box's text as typed
    // The old reading shown: the stored meter position when the customer was
    // loaded. The bill is saved only while the file still holds this
    // position (see MeterBerubah); the customer's meter then becomes the new
    // reading.
    QString meterLama;
    QString meterBaru;      // as typed
    // What the screen loaded and shows of the customer (its labels) and of
    // the tariff class (bounds, prices, charges and the class name as shown;
    // nullopt when the screen found no class): the bill stores these and is
    // priced with them, once the file is found to hold the same (see
    // DataBerubah). nullopt here (no screen) reads both as stored.
    struct Tampilan {
        std::optional<Pelanggan> pelanggan;  // nullopt: no customer shown
        std::optional<Tarif> tarif;
        // The class name shown is the class's own Nama (its code clicked),
        // not the customer's copy of it that the customer's look-up shows.
        bool namaDariGolongan = false;
        // The open of the file the customer was read from
        // (db::Conn::nomorBuka): a save right after a read from a file put
        // at the path goes there.
        quint64 nomorBuka = 0;
    };
    std::optional<Tampilan> tampil = std::nullopt;
};

enum class StatusSimpanTagihan {
    Tersimpan,
    VolumeNegatif,       // the new reading is below the old one
    SudahAda,            // the customer already has a bill for the month
    KodeKosong,          // the code box is empty
    PelangganTidakAda,   // no customer has the code
    GolonganTidakAda,    // the customer's tariff class does not exist
    FakturTerpakai,      // another bill already holds the key in Faktur
    KunciTerlaluPanjang, // the bill key is over 250 characters
    NilaiTidakValid,     // a computed value is not a finite number or too long to store
    MeterBerubah,        // the customer's stored meter is not the old reading shown
    // The file holds another class for the customer, other values of the
    // class (name, bounds, prices, charges) or a class or customer the
    // screen did not show.
    DataBerubah,
    GagalDatabase,       // a read or write failed: nothing was written
};

// The saved row's values, in the columns' own names.
struct Tagihan {
    QString faktur, kode;
    QDate tanggalMeter;
    QString bulanTagihan, tahunBulan, bulan, tahun;
    QString pelangganKode, pelangganNama, pelangganAlamat;
    QString wilayah, wilayahKode, wilayahNama, golongan, golonganNama;
    HasilHitung hitung;  // volume, levels, Rekening, Total
    QString meterLama, meterBaru;
    std::array<QString, 5> harga;
    QString beban, sumbangan, status;
    int jumlahLevel = 5;  // 3: levels 4 and 5 are left without a value
};

struct [[nodiscard]] HasilSimpan {
    StatusSimpanTagihan status = StatusSimpanTagihan::GagalDatabase;
    QString pesan;   // the message to show (empty when saved)
    QString judul;   // its title ("Meter Kurang" for a negative volume, else empty)
    QString kunci;   // the bill key
    Tagihan tagihan; // the saved row (filled when Tersimpan)
    QString meterBaruPelanggan;  // the customer's new meter position (when Tersimpan)
    bool ok() const { return status == StatusSimpanTagihan::Tersimpan; }
};

// The exact message of a refused second bill for the same customer and month.
QString PesanSudahAda(const QString& kodeDiketik, const QString& namaPelanggan, const QDate& bulan);
// The message of a reading refused because the customer's meter in the file
// (`meterFile`) is not the old reading shown (`meterLayar`), both as number
// texts.
QString PesanMeterBerubah(const QString& kode, const QString& meterFile, const QString& meterLayar);

// Saves the reading as the month's bill over five levels: checks, then in
// one transaction appends the row (Faktur = Kode = the bill key, Status
// "Belum Lunas") and sets the customer's Meter to the new reading. The values
// are computed afresh from the inputs and the customer and class the screen
// shows (as stored when it shows none, see InputSimpan::tampil); the customer
// must still exist and its Meter, read inside the transaction, must be the
// old reading given, compared as the screens show a position (tulisAngka of
// the number read): else nothing is written and the message names the
// position the file holds (MeterBerubah). So must the customer's class code,
// and the class's name, bounds, prices and charges as the file holds them
// be what the screen shows (DataBerubah): one message names every value
// that differs with the file's value (a customer moved to another class as
// a class change, not as that class's values).
// Inside a caller's transaction it runs as a savepoint of it.
HasilSimpan SimpanBacaan(db::Conn& conn, const InputSimpan& in);

// The same for the three-level screen: levels 1 to 3 of the three-level
// split, levels 4 and 5 left without a value, Rekening the three amounts.
HasilSimpan SimpanBacaanTigaLevel(db::Conn& conn, const InputSimpan& in);

// ---- The three-level screen's list of the month's bills.

struct BarisBulan {
    int nomor = 0;  // NO: 1, 2, 3 … in list order
    // KODE, NO REK, NAMA, ALAMAT, GOL: trimmed texts, one after another in
    // one text (cell i from batas[i] to batas[i + 1]): a month of 20,000
    // bills makes 20,000 texts, not 100,000 small blocks for the allocator.
    QString teksKolom;
    std::array<int, 6> batas{};
    // LAMA, BARU, VOL, REKENING, BEBAN, SUMBANGAN, TOTAL: the leading number
    // of each bill column.
    std::array<double, 7> angka{};
    // The cell text of list column `kolom` (0 = NO … 12 = TOTAL); numbers in
    // their general form ("12500", "3.5", "0").
    QString teks(int kolom) const;
};

struct DaftarBulan {
    std::vector<BarisBulan> baris;  // in the order the rows were stored
    // "Total Rekening Air", "Total Beban", "Total Sumbangan", "TOTAL NOMINAL",
    // "TOTAL VOLUME": whole sums grouped with "," (1,234,500); all five empty
    // when the month has no bill.
    QString totalRekening, totalBeban, totalSumbangan, totalNominal, totalVolume;
};

// The bills whose TahunBulan is the billing month's "yyyyMM"; nullopt when
// the read failed. The sums add the cells' numbers as 64-bit amounts with four
// decimal places, then round to whole units.
[[nodiscard]] std::optional<DaftarBulan> BacaDaftarBulan(db::Conn& conn, const QDate& bulanTagihan);

}  // namespace vandrel::billing
