#pragma once
// SQLite's page cache, with a large cache's emptying taken off the thread
// that reads.
//
// When another connection has committed, SQLite empties a connection's
// whole page cache at its next read (any page may be stale). A cache of a
// hundred megabytes holds tens of thousands of pages, and freeing them one
// by one holds the reading thread for tens of milliseconds: on the
// interface thread, the first search after another copy's save leaves the
// window unanswered that long before it reads a row. This cache is
// SQLite's own with one change: a cache emptied whole while it holds many
// pages is replaced at once by a new empty one of the same size, and the
// old one is freed on a worker thread. Nothing else changes: the pages the
// pager asks for next are read from the file as they were.
#include <cstdint>

namespace vandrel::db::detail {

// Installs the cache once per process, before SQLite starts (the first
// connection opened); false when SQLite started before (its own cache then
// stays) or cannot free memory from another thread.
bool pasangCacheHalaman();

// Pages a cache must hold for its emptying to go to the worker; below it
// the pages are freed at once (8,192 pages in about 3 ms) and their memory
// serves the pages read next. A cache freed on the worker is freed while
// the reads go on, and the pages they read meanwhile take memory the heap
// did not hold before (a page fault each, a few hundred milliseconds in a
// long list's fill with another copy committing behind it): only a cache
// whose freeing would hold the reading thread longer goes there.
inline constexpr int kHalamanDibuangLatar = 8192;

// The caches handed to the worker since the program started, and a wait
// until the worker has freed every one handed to it.
std::uint64_t jumlahCacheDibuangLatar();
void tungguCacheDibuang();

// The caches holding pages emptied whole since the program started (either
// way: another connection's commit, mostly).
std::uint64_t jumlahCacheDikosongkan();

}  // namespace vandrel::db::detail
