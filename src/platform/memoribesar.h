#pragma once
// Large blocks of memory taken from the system directly: a long list's
// rows, their references and their rowids.
//
// Rules of this layer:
// - A block is a mapping of its own, its size rounded up to whole huge
//   pages (kHalamanBesar), so that the system places it on their bounds,
//   and asked to be backed by huge pages where the system gives them on
//   request (transparent huge pages, "madvise"). Filling 25 MB of fresh
//   memory in 4 KiB pages takes 6,000 page faults, each one to twelve
//   microseconds (dearer in a virtual machine): tens of milliseconds of a
//   long list's fill, against a dozen faults in 2 MiB pages. Where the
//   system gives none, the block is in small pages, as before.
// - Only for blocks of kMinBesar bytes or more: a smaller one would hold a
//   whole huge page for little.
// - Grown and shrunk by moving the mapping's pages (mremap): the bytes in
//   use are never copied; a shrink gives the pages past the new end back.
// - Given back to the system whole when freed: the heap would keep it
//   (or, freed as one large block, raise the heap's threshold for mapping
//   and put the next large blocks in the heap).
// - A block that cannot be had throws std::bad_alloc, as operator new does.
#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace vandrel::memori {

inline constexpr std::size_t kHalamanBesar = std::size_t{2} << 20;
inline constexpr std::size_t kMinBesar = std::size_t{1} << 20;

// The bytes a block of at least `n` bytes is given.
std::size_t ukuranPeta(std::size_t n);
// A new block of ukuranPeta(n) bytes, zeroed.
[[nodiscard]] char* petakan(std::size_t n);
// Block `p` of `lama` bytes asked for, made one of `baru` (neither 0): its
// first min(lama, baru) bytes kept; it may move.
[[nodiscard]] char* ubahPeta(char* p, std::size_t lama, std::size_t baru);
// Block `p` of `n` bytes asked for given back (nothing for a null `p`).
void lepasPeta(char* p, std::size_t n) noexcept;

// An allocator for containers of many elements (a long list's references):
// a block of kMinBesar bytes or more is a block of this layer, a smaller
// one from the heap. A container reserved once holds its elements in huge
// pages.
template <class T>
struct Alokator {
    using value_type = T;
    Alokator() = default;
    template <class U>
    Alokator(const Alokator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
        if (n * sizeof(T) >= kMinBesar) return reinterpret_cast<T*>(petakan(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= kMinBesar)
            lepasPeta(reinterpret_cast<char*>(p), n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const Alokator<U>&) const noexcept {
        return true;
    }
};

}  // namespace vandrel::memori
