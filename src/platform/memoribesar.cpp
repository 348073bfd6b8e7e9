#include "platform/memoribesar.h"

#include <algorithm>
#include <sys/mman.h>

namespace vandrel::memori {

namespace {

void mintaHalamanBesar(char* p, std::size_t n) {
#ifdef MADV_HUGEPAGE
    // Refused where the system has no huge pages: the block stays in small
    // ones.
    (void)::madvise(p, n, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

}  // namespace

std::size_t ukuranPeta(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() - kHalamanBesar) throw std::bad_alloc();
    return (std::max<std::size_t>(n, 1) + kHalamanBesar - 1) / kHalamanBesar * kHalamanBesar;
}

char* petakan(std::size_t n) {
    const std::size_t u = ukuranPeta(n);
    void* p = ::mmap(nullptr, u, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    mintaHalamanBesar(static_cast<char*>(p), u);
    return static_cast<char*>(p);
}

char* ubahPeta(char* p, std::size_t lama, std::size_t baru) {
    const std::size_t dari = ukuranPeta(lama), ke = ukuranPeta(baru);
    if (dari == ke) return p;
    void* q = ::mremap(p, dari, ke, MREMAP_MAYMOVE);
    if (q == MAP_FAILED) throw std::bad_alloc();
    // A block moved or grown: its new pages asked for anew.
    mintaHalamanBesar(static_cast<char*>(q), ke);
    return static_cast<char*>(q);
}

void lepasPeta(char* p, std::size_t n) noexcept {
    if (p) (void)::munmap(p, ukuranPeta(n));
}

}  // namespace vandrel::memori
