/*
 * Keeps a compact copy of each row's search text so a LIKE-style pattern can be matched without
 * rereading the table, and optionally each row's packed order values so matching rows can be
 * listed in order. simpan appends a row's text, NUL-ended, to the last open block, records the
 * block and place in letak_, and zstd-packs the block once it is full. Matching is lazy and per
 * block: cocokSebelum finds the block through letak_, nilaiBlok unpacks it through teksBlok and
 * fills a bitmap valid for the current generasi_, resuming after a deadline from dinilai,
 * posDinilai and tunda_. cariUrut sorts all matching rowids by their KunciUrut keys, cached
 * against generasi_ and ubah_, and relies on cakup_ and ulang_ to tell that every row is present.
 * setSusunan empties the copy, and setPola bumps generasi_ so every block is matched again.
 */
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
// A block closes after the row that reaches this size, so its texts may run over it by up to one
// row.
constexpr std::size_t kByteBlok = 1024u * 1024u;    // text in a block, about
// The zstd level passed to ZSTD_compressCCtx when a block closes.
constexpr int kTingkatPadat = 3;
// Rows to be read again at most; beyond, the copy reads its table whole again.
constexpr std::size_t kUlangMaks = 65536;

// The tags of KunciUrut's values, in SQLite's order of their kinds.
enum Jenis : char { kNull = 0, kBulat = 1, kPecahan = 2, kTeks = 3, kBlob = 4 };

// Appends n as a base-128 varint, low seven bits first, with the high bit set on every byte but
// the last. Example: 300 gives 0xAC then 0x02, and 0 gives one 0x00 byte, so an empty text still
// records its length.
void tambahPanjang(std::string& k, std::size_t n) {
    do {
        const auto b = static_cast<unsigned char>(n & 0x7f);
        n >>= 7;
        k.push_back(static_cast<char>(n ? b | 0x80 : b));
    } while (n);
}

// One value of a packed row, read from `p` on.
struct Nilai {
    // One of the Jenis tags; only the field that tag selects is filled.
    char jenis = kNull;
    std::int64_t bulat = 0;
    double pecahan = 0;
    // Points into the packed key, so it is valid only while that string is unchanged.
    std::string_view bait;
};

// p must start at a value's tag. The value is read back exactly as the tambah functions wrote it:
// 8 raw bytes for a number, or a varint length and that many bytes for text or blob. p is left
// just past the value, which lets callers walk a key value by value.
Nilai bacaNilai(std::string_view k, std::size_t& p) {
    Nilai v;
    v.jenis = k[p++];
    if (v.jenis == kBulat || v.jenis == kPecahan) {
        // The bytes are copied in native order, the same order tambahBulat and tambahPecahan
        // appended them.
        std::memcpy(v.jenis == kBulat ? static_cast<void*>(&v.bulat) : static_cast<void*>(&v.pecahan), k.data() + p, 8);
        p += 8;
    } else if (v.jenis != kNull) {
        std::size_t n = 0;
        for (int geser = 0;; geser += 7) {
            const auto b = static_cast<unsigned char>(k[p++]);
            n |= static_cast<std::size_t>(b & 0x7f) << geser;
            if (!(b & 0x80)) break;
        }
        v.bait = k.substr(p, n);
        p += n;
    }
    return v;
}

// Works on a long double difference, so size_t differences cannot wrap and mixed integer/real
// pairs need no casts. Example: sizes 3 and 5 give -2, so -1.
int tanda(long double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// Shorter-first when one text is a prefix of the other: "ab" sorts before "abc".
int bandingBiner(std::string_view a, std::string_view b) {
    const int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return r != 0 ? r : tanda(static_cast<long double>(a.size()) - static_cast<long double>(b.size()));
}

// SQLite's NOCASE: ASCII letters without case over the shorter length,
// stopping at a NUL of the first text; then the longer one last.
int bandingTanpaHuruf(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(kecil(a[i]));
        const auto y = static_cast<unsigned char>(kecil(b[i]));
        // At a NUL in a where both bytes agree, the loop ends and the lengths decide.
        if (a[i] == '\0' || x != y) {
            if (x != y) return x < y ? -1 : 1;
            break;
        }
    }
    return tanda(static_cast<long double>(a.size()) - static_cast<long double>(b.size()));
}

// RTRIM ignores trailing spaces only: "ab  " compares equal to "ab".
std::string_view tanpaSpasiAkhir(std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// Orders first by class, with integers and reals sharing one class, so NULL < numbers < text <
// blob. Two integers compare exactly; a mixed pair is compared as long double. Example: bulat 2
// against pecahan 2.5 gives tanda(-0.5) = -1.
int bandingNilai(const Nilai& a, const Nilai& b, Susun susun) {
    const auto kelas = [](char j) { return j == kPecahan ? static_cast<char>(kBulat) : j; };
    if (kelas(a.jenis) != kelas(b.jenis)) return kelas(a.jenis) < kelas(b.jenis) ? -1 : 1;
    switch (kelas(a.jenis)) {
        case kNull:
            return 0;
        case kBulat:
            if (a.jenis == kBulat && b.jenis == kBulat) return a.bulat < b.bulat ? -1 : a.bulat > b.bulat ? 1 : 0;
            return tanda((a.jenis == kBulat ? static_cast<long double>(a.bulat) : a.pecahan) -
                         (b.jenis == kBulat ? static_cast<long double>(b.bulat) : b.pecahan));
        case kTeks:
            if (susun == Susun::TanpaHuruf) return bandingTanpaHuruf(a.bait, b.bait);
            if (susun == Susun::Rtrim) return bandingBiner(tanpaSpasiAkhir(a.bait), tanpaSpasiAkhir(b.bait));
            return bandingBiner(a.bait, b.bait);
        // Blobs compare byte-wise whatever the column's collation.
        default:
            return bandingBiner(a.bait, b.bait);
    }
}

}  // namespace

void KunciUrut::tambahNull(std::string& k) { k.push_back(kNull); }

void KunciUrut::tambahBulat(std::string& k, std::int64_t v) {
    k.push_back(kBulat);
    k.append(reinterpret_cast<const char*>(&v), 8);
}

void KunciUrut::tambahPecahan(std::string& k, double v) {
    k.push_back(kPecahan);
    k.append(reinterpret_cast<const char*>(&v), 8);
}

void KunciUrut::tambahTeks(std::string& k, std::string_view v) {
    k.push_back(kTeks);
    tambahPanjang(k, v.size());
    k.append(v);
}

void KunciUrut::tambahBlob(std::string& k, std::string_view v) {
    k.push_back(kBlob);
    tambahPanjang(k, v.size());
    k.append(v);
}

// The i-th value of each key uses the i-th collation, or BINARY past the list, and the first
// difference decides. A key that runs out first sorts first, so an empty key comes before any key
// holding values.
int KunciUrut::banding(std::string_view a, std::string_view b, const std::vector<Susun>& susun) {
    std::size_t pa = 0, pb = 0;
    for (std::size_t i = 0; pa < a.size() && pb < b.size(); ++i) {
        const Nilai x = bacaNilai(a, pa);
        const Nilai y = bacaNilai(b, pb);
        const int r = bandingNilai(x, y, i < susun.size() ? susun[i] : Susun::Biner);
        if (r != 0) return r;
    }
    return pa < a.size() ? 1 : pb < b.size() ? -1 : 0;
}

// Rows' texts one after another, each ended by a NUL (a text holds none):
// a literal never matches across two rows, and the rows are found again by
// their NULs.
struct SalinanCari::Blok {
    std::string data;                // the texts, or the texts packed
    // Set once tutupBlok has run; simpan then opens a new block instead of appending.
    bool padat = false;
    // While this equals data.size(), the texts are held unpacked, and teksBlok returns data
    // directly.
    std::size_t ukuranBuka = 0;      // bytes of the unpacked texts
    std::uint32_t baris = 0;         // rows in the block
    // Bit i holds row i's match result.
    std::vector<std::uint64_t> bit;  // the rows found for `generasi`
    // bit, dinilai and posDinilai are valid only while this equals the copy's generasi_.
    std::uint64_t generasi = 0;
    std::uint32_t dinilai = 0;       // rows matched for `generasi`
    // Byte offset, in the unpacked texts, of row dinilai.
    std::size_t posDinilai = 0;      // where the first row not matched starts
    // A capacity-based estimate; callers add its change across an edit to memoriBlok_ so the total
    // stays a running sum.
    std::size_t memori() const {
        return data.capacity() + bit.capacity() * sizeof(std::uint64_t) + sizeof(Blok);
    }
};

// batas_ is checked in simpan before each store, so memory can run past it by the last row taken
// and its block growth.
SalinanCari::SalinanCari(std::size_t batasByte) : batas_(batasByte) {}

// The zstd free functions accept null, so contexts that were never created need no check.
SalinanCari::~SalinanCari() {
    ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(dctx_));
    ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(cctx_));
}

std::size_t SalinanCari::memori() const {
    // A node of a std::set or std::map: its value and about three pointers.
    constexpr std::size_t kSimpul = 48;
    return memoriBlok_ + letak_.capacity() * sizeof(std::uint32_t) + blok_.capacity() * sizeof(void*) +
           buka_.capacity() + kunci_.capacity() + kunciDi_.capacity() * sizeof(std::uint32_t) +
           urut_.capacity() * sizeof(std::int64_t) + (cakup_.size() + ulang_.size()) * kSimpul;
}

// Swapping with empty containers releases capacity, not just size. Bumping ubah_ and generasi_
// makes the cached order, every block result and tunda_ stale, and makes banyak() false. susun_,
// pola_, batas_ and the zstd contexts stay.
void SalinanCari::kosongkan() {
    std::vector<std::uint32_t>().swap(letak_);
    std::vector<std::unique_ptr<Blok>>().swap(blok_);
    std::string().swap(buka_);
    bukaDari_ = nullptr;
    hidup_ = mati_ = memoriBlok_ = 0;
    std::string().swap(kunci_);
    std::vector<std::uint32_t>().swap(kunciDi_);
    std::vector<std::int64_t>().swap(urut_);
    cakup_.clear();
    ulang_.clear();
    penuh_ = false;
    ++ubah_;
    ++generasi_;
}

// Keys already stored were packed for the old collations, so the copy is emptied before the new
// list is taken.
void SalinanCari::setSusunan(std::vector<Susun> susun) {
    if (susun == susun_) return;
    kosongkan();
    susun_ = std::move(susun);
}

// Keys are stored back to back without a total length, so a key's end is found by reading
// susun_.size() values from its start, stopping early at the end of kunci_. A rowid with no key
// gives an empty view.
std::string_view SalinanCari::kunciBaris(std::int64_t rowid) const {
    const auto r = static_cast<std::size_t>(rowid);
    if (rowid < 0 || r >= kunciDi_.size() || kunciDi_[r] == 0) return {};
    std::size_t p = kunciDi_[r] - 1, akhir = p;
    for (std::size_t i = 0; i < susun_.size() && akhir < kunci_.size(); ++i) (void)bacaNilai(kunci_, akhir);
    return std::string_view(kunci_).substr(p, akhir - p);
}

// cakup_ holds disjoint, non-touching ranges keyed by start; the INT64_MAX tests keep +1 from
// overflowing. Example: with [1,5] and [10,20] held, tercakup(6,9) merges everything into [1,20].
void SalinanCari::tercakup(std::int64_t dari, std::int64_t sampai) {
    if (dari > sampai) return;
    // Joined with the ranges it touches or meets.
    auto it = cakup_.upper_bound(dari);
    if (it != cakup_.begin() && (std::prev(it)->second == INT64_MAX || std::prev(it)->second + 1 >= dari)) --it;
    while (it != cakup_.end() && (sampai == INT64_MAX || it->first <= sampai + 1)) {
        dari = std::min(dari, it->first);
        sampai = std::max(sampai, it->second);
        it = cakup_.erase(it);
    }
    cakup_.emplace(dari, sampai);
}

// Because ranges are merged, the gap after the first range ends just before the next one. Example:
// with [INT64_MIN,20] and [30,40] held, the result is [21,29]; with only [1,20] held, it is
// [INT64_MIN,0].
std::optional<std::pair<std::int64_t, std::int64_t>> SalinanCari::celah() const {
    if (cakup_.empty()) return std::pair{INT64_MIN, INT64_MAX};
    const auto awal = cakup_.begin();
    if (awal->first > INT64_MIN) return std::pair{INT64_MIN, awal->first - 1};
    if (awal->second == INT64_MAX) return std::nullopt;
    const auto berikut = std::next(awal);
    return std::pair{awal->second + 1, berikut == cakup_.end() ? INT64_MAX : berikut->first - 1};
}

// A row is queued in ulang_ only while some range is marked read whole. Once more than kUlangMaks
// rows are queued, both sets are dropped, so the owner reads the table whole again. The row's key
// is unlinked even when no text was kept; its text stays in its block.
void SalinanCari::lupakan(std::int64_t rowid) {
    ++ubah_;
    if (!cakup_.empty()) {
        ulang_.insert(rowid);
        if (ulang_.size() > kUlangMaks) {
            cakup_.clear();
            ulang_.clear();
        }
    }
    if (rowid >= 0 && static_cast<std::uint64_t>(rowid) < kunciDi_.size()) kunciDi_[static_cast<std::size_t>(rowid)] = 0;
    if (!ada(rowid)) return;
    letak_[static_cast<std::size_t>(rowid)] = 0;
    // mati_ is reset only by kosongkan, so it counts every text left behind since the copy
    // started.
    --hidup_;
    ++mati_;
    // Texts left behind take more than the rows kept: start again.
    if (mati_ > std::max<std::size_t>(hidup_, 65536)) kosongkan();
}

bool SalinanCari::simpan(std::int64_t rowid, std::string_view teks, std::string_view kunci) {
    // letak_ values must fit a uint32, hence the cap on blocks; kunciDi_ holds offset + 1, hence
    // the cap on kunci_. Example: with 1000 rows kept, a new rowid of 2,000,000 is refused because
    // it is at least 4*1000 + 1048576. A refusal sets penuh_, which stays until kosongkan.
    const auto r = static_cast<std::uint64_t>(rowid);
    // The place of every rowid up to the largest is kept: a rowid far beyond
    // the rows there are would cost more than it saves.
    if (rowid < 0 || (r >= letak_.size() && r >= 4 * static_cast<std::uint64_t>(hidup_) + (1u << 20)) ||
        memori() > batas_ || blok_.size() >= (UINT32_MAX / kBarisBlok) - 1 ||
        kunci_.size() + kunci.size() >= UINT32_MAX) {
        penuh_ = true;
        return false;
    }
    // Drops any older text of the row first. This also bumps ubah_ and may queue the row, which
    // the next step undoes because its current text is now here.
    lupakan(rowid);
    ulang_.erase(rowid);
    if (r >= letak_.size()) {
        // Grows by a quarter, as kunci_ does, rather than letting resize double it.
        if (r >= letak_.capacity()) letak_.reserve(std::max<std::size_t>(r + 1, letak_.capacity() * 5 / 4));
        letak_.resize(r + 1, 0);
    }
    if (adaKunci()) {
        if (r >= kunciDi_.size()) {
            if (r >= kunciDi_.capacity()) kunciDi_.reserve(std::max<std::size_t>(r + 1, kunciDi_.capacity() * 5 / 4));
            kunciDi_.resize(r + 1, 0);
        }
        // Set before the append, so the offset is where this row's key starts.
        kunciDi_[r] = static_cast<std::uint32_t>(kunci_.size() + 1);
        // Grown by a quarter, not doubled: three years of bills hold some
        // 25 MB of order values.
        if (kunci_.size() + kunci.size() > kunci_.capacity())
            kunci_.reserve(std::max(kunci_.size() + kunci.size(), kunci_.capacity() * 5 / 4));
        kunci_.append(kunci);
    }
    if (blok_.empty() || blok_.back()->padat) blok_.push_back(std::make_unique<Blok>());
    Blok& b = *blok_.back();
    const std::size_t sebelum = b.memori();
    const std::string_view t = sampaiNul(teks);
    const std::size_t awal = b.data.size();
    b.data.append(t);
    // Each appended byte is passed through kecil in place; the bytes before awal belong to earlier
    // rows and are left alone.
    for (std::size_t i = awal; i < b.data.size(); ++i) b.data[i] = kecil(b.data[i]);
    b.data.push_back('\0');
    // Keeping this equal to data.size() while the block is open lets teksBlok read it without
    // unpacking.
    b.ukuranBuka = b.data.size();
    const std::uint32_t tempat = b.baris++;
    // Example: the third row (tempat 2) of block 1 is stored as 1*8192 + 2 + 1 = 8195;
    // cocokSebelum recovers block 8194/8192 = 1 and place 8194%8192 = 2.
    letak_[r] = static_cast<std::uint32_t>(blok_.size() - 1) * kBarisBlok + tempat + 1;
    ++hidup_;
    memoriBlok_ += b.memori() - sebelum;
    if (b.baris >= kBarisBlok || b.data.size() >= kByteBlok) tutupBlok();
    return true;
}

// The block is marked closed even when packing fails or does not shrink it. In that case data
// stays unpacked and ukuranBuka still equals data.size(), so teksBlok reads it directly.
void SalinanCari::tutupBlok() {
    Blok& b = *blok_.back();
    const std::size_t sebelum = b.memori();
    // The compressor is created once and reused; if creation fails, n stays 0 and the texts are
    // kept as they are.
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

// An unchanged pattern keeps every block's results; a new one bumps generasi_, so each block is
// matched again on its next ask.
void SalinanCari::setPola(std::string_view teks) {
    if (teks == pola_.teks()) return;
    pola_ = PolaSuka(teks);
    ++generasi_;
}

// The block's texts, unpacked when packed; empty when they cannot be read.
std::string_view SalinanCari::teksBlok(Blok& b) {
    // Covers open blocks and closed blocks that were stored unpacked.
    if (!b.padat || b.ukuranBuka == b.data.size()) return b.data;
    // buka_ caches one unpacked block; the returned view becomes invalid once a different block is
    // unpacked.
    if (bukaDari_ == &b) return buka_;
    // Cleared before buka_ is overwritten, so a failed unpack never leaves the cache naming a
    // block.
    bukaDari_ = nullptr;
    if (!dctx_) dctx_ = ZSTD_createDCtx();
    buka_.resize(b.ukuranBuka);
    const std::size_t k = dctx_ ? ZSTD_decompressDCtx(static_cast<ZSTD_DCtx*>(dctx_), buka_.data(), buka_.size(),
                                                      b.data.data(), b.data.size())
                                : 0;
    // A size other than ukuranBuka is treated as unreadable, like an error.
    if (!dctx_ || ZSTD_isError(k) || k != b.ukuranBuka) return {};
    bukaDari_ = &b;
    return buka_;
}

void SalinanCari::nilaiBlok(Blok& b, std::chrono::steady_clock::time_point tenggat) {
    if (b.generasi != generasi_) {
        b.generasi = generasi_;
        b.dinilai = 0;
        b.posDinilai = 0;
        // A new generation clears the bitmap and starts again from the block's first row.
        b.bit.assign((b.baris + 63) / 64, 0);
    }
    if (b.dinilai >= b.baris) return;
    // Rows may have been added to an open block since it was last matched.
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
    // Looks at the clock only after kLangkahPeriksa steps since the last look, not on every call.
    auto habis = [&] {
        if (!adaTenggat || pola_.langkah() - dilihat < kLangkahPeriksa) return false;
        dilihat = pola_.langkah();
        return std::chrono::steady_clock::now() >= tenggat;
    };
    std::size_t pos = b.posDinilai;
    std::uint32_t i = b.dinilai;
    // Resumes a stopped row's match only when tunda_ names this block, generation and row. tunda_
    // is cleared either way, so any other caller starts its row afresh.
    bool lanjut = tunda_.blok == &b && tunda_.generasi == generasi_ && tunda_.baris == i;
    tunda_ = {};
    while (i < b.baris) {
        const std::size_t nul = teks.find('\0', pos);
        // Texts missing a final NUL end the block: the rest of its rows count as matched and not
        // found.
        if (nul == std::string_view::npos) {
            i = b.baris;
            break;
        }
        const std::string_view baris = teks.substr(pos, nul - pos);
        std::optional<bool> hasil;
        for (;;) {
            // Gives the matcher only the steps left before the next clock look. Example: at 10000
            // steps since the last look, it gets 16384 - 10000 = 6384; the floor of 1 keeps every
            // call advancing.
            const std::uint64_t sisa = adaTenggat ? kLangkahPeriksa - std::min(kLangkahPeriksa, pola_.langkah() - dilihat)
                                                  : std::numeric_limits<std::uint64_t>::max();
            hasil = pola_.cocokSebagian(baris, std::max<std::uint64_t>(sisa, 1), lanjut);
            // No result means the step budget ran out inside this row.
            if (hasil) break;
            lanjut = true;
            // On a deadline, the row's progress is recorded so the next call picks it up with
            // lanjut set.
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
        // The deadline is also checked between rows, where the finished row's results are already
        // saved.
        if (habis()) break;
    }
    b.dinilai = i;
    b.posDinilai = pos;
}

bool SalinanCari::cocok(std::int64_t rowid) {
    // The largest time point is what nilaiBlok treats as no deadline, so the block is matched to
    // its end.
    return cocokSebelum(rowid, std::chrono::steady_clock::time_point::max()).value_or(false);
}

std::optional<bool> SalinanCari::cocokSebelum(std::int64_t rowid, std::chrono::steady_clock::time_point tenggat) {
    const std::uint32_t l = lokasi(rowid);
    if (l == 0) return false;
    Blok& b = *blok_[(l - 1) / kBarisBlok];
    const std::uint32_t i = (l - 1) % kBarisBlok;
    // Matches only when this row's result is not yet valid for the current pattern.
    if (b.generasi != generasi_ || i >= b.dinilai) nilaiBlok(b, tenggat);
    if (i >= b.dinilai) return std::nullopt;
    return (b.bit[i / 64] >> (i % 64)) & 1;
}

// Stops at the first block left unfinished and returns false; later blocks wait for the next call.
bool SalinanCari::nilaiSemua(std::chrono::steady_clock::time_point tenggat) {
    for (const auto& b : blok_) {
        if (b->generasi == generasi_ && b->dinilai >= b->baris) continue;
        nilaiBlok(*b, tenggat);
        if (b->dinilai < b->baris) return false;
    }
    return true;
}

SalinanCari::HasilUrut SalinanCari::cariUrut(std::string_view mulai, const std::vector<std::int64_t>& dibaca,
                                             std::size_t batas, std::chrono::steady_clock::time_point tenggat,
                                             std::vector<std::int64_t>& keluar, bool* lagi) {
    *lagi = false;
    // A pattern already found to match too many rows returns at once until generasi_ moves.
    if (banyak()) return HasilUrut::Banyak;
    if (!nilaiSemua(tenggat)) return HasilUrut::Tunda;
    // Ties are broken by rowid, so the order is total and stays the same between calls, which
    // paging with mulai and dibaca relies on.
    auto kurang = [this](std::int64_t a, std::int64_t b) {
        const int r = KunciUrut::banding(kunciBaris(a), kunciBaris(b), susun_);
        return r != 0 ? r < 0 : a < b;
    };
    // Rebuilt only when the pattern or the kept rows changed since the last build.
    if (urutGenerasi_ != generasi_ || urutUbah_ != ubah_) {
        urut_.clear();
        for (std::size_t r = 0; r < letak_.size(); ++r) {
            const std::uint32_t l = letak_[r];
            if (l == 0) continue;
            const Blok& b = *blok_[(l - 1) / kBarisBlok];
            const std::uint32_t i = (l - 1) % kBarisBlok;
            // Every block's bitmap is current here, because nilaiSemua returned true.
            if (!((b.bit[i / 64] >> (i % 64)) & 1)) continue;
            // Past kBanyak matches, the list is dropped and banyakGenerasi_ recorded.
            // urutGenerasi_ = 0 forces a rebuild after the pattern changes.
            if (urut_.size() >= kBanyak) {
                std::vector<std::int64_t>().swap(urut_);
                urutGenerasi_ = 0;
                banyakGenerasi_ = generasi_;
                return HasilUrut::Banyak;
            }
            urut_.push_back(static_cast<std::int64_t>(r));
        }
        std::sort(urut_.begin(), urut_.end(), kurang);
        urutGenerasi_ = generasi_;
        urutUbah_ = ubah_;
    }
    auto banding = [&](std::int64_t r) { return KunciUrut::banding(kunciBaris(r), mulai, susun_); };
    // urut_ is sorted by key, so this finds the first row whose key is not below mulai.
    auto it = std::partition_point(urut_.begin(), urut_.end(), [&](std::int64_t r) { return banding(r) < 0; });
    for (; it != urut_.end(); ++it) {
        // Rows whose key equals mulai were possibly returned before; those listed in dibaca are
        // skipped, and dibaca must be sorted for binary_search.
        if (banding(*it) == 0 && std::binary_search(dibaca.begin(), dibaca.end(), *it)) continue;
        // batas bounds keluar's whole size, including anything it already held; lagi reports that
        // matching rows remain.
        if (keluar.size() >= batas) {
            *lagi = true;
            break;
        }
        keluar.push_back(*it);
    }
    return HasilUrut::Siap;
}

}  // namespace vandrel::db
