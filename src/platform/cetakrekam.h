#pragma once
// A printer for tests: installs itself for its lifetime and records every
// document instead of printing it, placed by the print model with
// `MetrikTetap` (one column per character), so that a test can read each item
// (page, line, column, text, font) or whole lines as text.
#include "cetak.h"

#include <QStringList>

namespace vandrel::cetak {

struct DokumenTercetak {
    QString judul;
    std::vector<Penempatan> item;
};

class PerekamCetak : public Pencetak {
public:
    // `tinggiHalaman` in the units of `MetrikTetap` (a line of size s is s high).
    explicit PerekamCetak(double tinggiHalaman = 800);
    ~PerekamCetak() override;
    PerekamCetak(const PerekamCetak&) = delete;
    PerekamCetak& operator=(const PerekamCetak&) = delete;

    bool cetak(const Dokumen& dok, const QString& judul) override;

    const std::vector<DokumenTercetak>& dokumen() const { return dokumen_; }
    const DokumenTercetak& terakhir() const { return dokumen_.back(); }
    // The lines of a printed document as text: each item written from its
    // column (column 0 and 1 are the first character), blanks between;
    // a new page starts with a line "\f".
    QStringList baris(std::size_t indeks) const;
    QStringList barisTerakhir() const { return baris(dokumen_.size() - 1); }

    bool hasil = true;  // what each print returns (false: a failed printer)

private:
    MetrikTetap metrik_;
    double tinggiHalaman_;
    std::vector<DokumenTercetak> dokumen_;
};

}  // namespace vandrel::cetak
