#include "platform/salinancari.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vandrel::db {

namespace {

// Blocks of about 1 MiB of text pack to about a twelfth of it (a block of
// 256 KiB to a seventh); one is unpacked in about a millisecond.
constexpr std::uint32_t kBarisBlok = 8192;          // rows in a block at most
constexpr std::size_t kByteBlok = 1024u * 1024u;    // text in a block, about
constexpr int kTingkatPadat = 3;

}  // namespace

// Rows' texts one after another, each ended by a NUL (a text holds none):
// a literal never matches across two rows, and the rows are found again by
// their NULs.
struct SalinanCari::Blok {
    std::string data;                // the texts, or the texts packed
    bool padat = false;
    std::size_t ukuranBuka = 0;      // bytes of the unpacked texts
    std::uint32_t baris = 0;         // rows in the block
    std::vector<std::uint64_t> bit;  // the rows found for `generasi`
    std::uint64_t generasi = 0;
    std::uint32_t dinilai = 0;       // rows matched for `generasi`
    std::size_t posDinilai = 0;      // where the first row not matched starts
    std::size_t memori() const {
        return data.capacity() + bit.capacity() * sizeof(std::uint64_t) + sizeof(Blok);
    }
};

SalinanCari::SalinanCari(std::size_t batasByte) : batas_(batasByte) {}

SalinanCari::~SalinanCari() {
    ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(dctx_));
    ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(cctx_));
}

std::size_t SalinanCari::memori() const {
    return memoriBlok_ + letak_.capacity() * sizeof(std::uint32_t) + blok_.capacity() * sizeof(void*) +
           buka_.capacity();
}

void SalinanCari::kosongkan() {
    std::vector<std::uint32_t>().swap(letak_);
    std::vector<std::unique_ptr<Blok>>().swap(blok_);
    std::string().swap(buka_);
    bukaDari_ = nullptr;
    hidup_ = mati_ = memoriBlok_ = 0;
    ++generasi_;
}

void SalinanCari::lupakan(std::int64_t rowid) {
    if (!ada(rowid)) return;
    letak_[static_cast<std::size_t>(rowid)] = 0;
    --hidup_;
    ++mati_;
    // Texts left behind take more than the rows kept: start again.
    if (mati_ > std::max<std::size_t>(hidup_, 65536)) kosongkan();
}

bool SalinanCari::simpan(std::int64_t rowid, std::string_view teks) {
    if (rowid < 0) return false;
    const auto r = static_cast<std::uint64_t>(rowid);
    // The place of every rowid up to the largest is kept: a rowid far beyond
    // the rows there are would cost more than it saves.
    if (r >= letak_.size() && r >= 4 * static_cast<std::uint64_t>(hidup_) + (1u << 20)) return false;
    if (memori() > batas_) return false;
    if (blok_.size() >= (UINT32_MAX / kBarisBlok) - 1) return false;
    lupakan(rowid);
    if (r >= letak_.size()) {
        if (r >= letak_.capacity()) letak_.reserve(std::max<std::size_t>(r + 1, letak_.capacity() * 5 / 4));
        letak_.resize(r + 1, 0);
    }
    if (blok_.empty() || blok_.back()->padat) blok_.push_back(std::make_unique<Blok>());
    Blok& b = *blok_.back();
    const std::size_t sebelum = b.memori();
    const std::string_view t = sampaiNul(teks);
    const std::size_t awal = b.data.size();
    b.data.append(t);
    for (std::size_t i = awal; i < b.data.size(); ++i) b.data[i] = kecil(b.data[i]);
    b.data.push_back('\0');
    b.ukuranBuka = b.data.size();
    const std::uint32_t tempat = b.baris++;
    letak_[r] = static_cast<std::uint32_t>(blok_.size() - 1) * kBarisBlok + tempat + 1;
    ++hidup_;
    memoriBlok_ += b.memori() - sebelum;
    if (b.baris >= kBarisBlok || b.data.size() >= kByteBlok) tutupBlok();
    return true;
}

void SalinanCari::tutupBlok() {
    Blok& b = *blok_.back();
    const std::size_t sebelum = b.memori();
    if (!cctx_) cctx_ = ZSTD_createCCtx();
    std::string padat(ZSTD_compressBound(b.data.size()), '\0');
    const std::size_t n = cctx_ ? ZSTD_compressCCtx(static_cast<ZSTD_CCtx*>(cctx_), padat.data(), padat.size(),
                                                    b.data.data(), b.data.size(), kTingkatPadat)
                                : 0;
    if (cctx_ && !ZSTD_isError(n) && n < b.data.size()) {
        padat.resize(n);
        padat.shrink_to_fit();
        b.data = std::move(padat);
    } else {
        b.data.shrink_to_fit();  // kept as it is (hardly packable)
    }
    b.padat = true;
    memoriBlok_ = memoriBlok_ - sebelum + b.memori();
}

void SalinanCari::setPola(std::string_view teks) {
    if (teks == pola_.teks()) return;
    pola_ = PolaSuka(teks);
    ++generasi_;
}

// The block's texts, unpacked when packed; empty when they cannot be read.
std::string_view SalinanCari::teksBlok(Blok& b) {
    if (!b.padat || b.ukuranBuka == b.data.size()) return b.data;
    if (bukaDari_ == &b) return buka_;
    bukaDari_ = nullptr;
    if (!dctx_) dctx_ = ZSTD_createDCtx();
    buka_.resize(b.ukuranBuka);
    const std::size_t k = dctx_ ? ZSTD_decompressDCtx(static_cast<ZSTD_DCtx*>(dctx_), buka_.data(), buka_.size(),
                                                      b.data.data(), b.data.size())
                                : 0;
    if (!dctx_ || ZSTD_isError(k) || k != b.ukuranBuka) return {};
    bukaDari_ = &b;
    return buka_;
}

void SalinanCari::nilaiBlok(Blok& b, std::chrono::steady_clock::time_point tenggat) {
    if (b.generasi != generasi_) {
        b.generasi = generasi_;
        b.dinilai = 0;
        b.posDinilai = 0;
        b.bit.assign((b.baris + 63) / 64, 0);
    }
    if (b.dinilai >= b.baris) return;
    b.bit.resize((b.baris + 63) / 64, 0);
    const std::string_view teks = teksBlok(b);
    if (teks.empty()) {
        // Unreadable: no row of the block is found.
        std::fill(b.bit.begin(), b.bit.end(), 0);
        b.dinilai = b.baris;
        return;
    }
    // The clock is looked at every kLangkahPeriksa steps of the matching,
    // between rows or inside one (a long text, a pattern of many '%').
    const bool adaTenggat = tenggat != std::chrono::steady_clock::time_point::max();
    std::uint64_t dilihat = pola_.langkah();  // the steps at the last look
    auto habis = [&] {
        if (!adaTenggat || pola_.langkah() - dilihat < kLangkahPeriksa) return false;
        dilihat = pola_.langkah();
        return std::chrono::steady_clock::now() >= tenggat;
    };
    std::size_t pos = b.posDinilai;
    std::uint32_t i = b.dinilai;
    bool lanjut = tunda_.blok == &b && tunda_.generasi == generasi_ && tunda_.baris == i;
    tunda_ = {};
    while (i < b.baris) {
        const std::size_t nul = teks.find('\0', pos);
        if (nul == std::string_view::npos) {
            i = b.baris;
            break;
        }
        const std::string_view baris = teks.substr(pos, nul - pos);
        std::optional<bool> hasil;
        for (;;) {
            const std::uint64_t sisa = adaTenggat ? kLangkahPeriksa - std::min(kLangkahPeriksa, pola_.langkah() - dilihat)
                                                  : std::numeric_limits<std::uint64_t>::max();
            hasil = pola_.cocokSebagian(baris, std::max<std::uint64_t>(sisa, 1), lanjut);
            if (hasil) break;
            lanjut = true;
            if (habis()) {
                tunda_ = {&b, generasi_, i};
                b.dinilai = i;
                b.posDinilai = pos;
                return;
            }
        }
        lanjut = false;
        if (*hasil) b.bit[i / 64] |= std::uint64_t{1} << (i % 64);
        pos = nul + 1;
        ++i;
        if (habis()) break;
    }
    b.dinilai = i;
    b.posDinilai = pos;
}

bool SalinanCari::cocok(std::int64_t rowid) {
    return cocokSebelum(rowid, std::chrono::steady_clock::time_point::max()).value_or(false);
}

std::optional<bool> SalinanCari::cocokSebelum(std::int64_t rowid, std::chrono::steady_clock::time_point tenggat) {
    const std::uint32_t l = lokasi(rowid);
    if (l == 0) return false;
    Blok& b = *blok_[(l - 1) / kBarisBlok];
    const std::uint32_t i = (l - 1) % kBarisBlok;
    if (b.generasi != generasi_ || i >= b.dinilai) nilaiBlok(b, tenggat);
    if (i >= b.dinilai) return std::nullopt;
    return (b.bit[i / 64] >> (i % 64)) & 1;
}

}  // namespace vandrel::db
