#include "framework/db/sqlite_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

namespace tarvo::db {

// Named, so that its helpers meet no others of the same names in a unity build.
namespace sqlite_memory {
namespace {

// A savepoint's undo journal is kept in memory (database.cpp) as a chain of 1 KiB blocks: an
// entry processed under its savepoint takes some hundreds and gives them all back at its end,
// and malloc, whose per-thread cache keeps only a few blocks of a size, handed most of them out
// of its slow path. Blocks of that size are kept here, by the thread that gave them back, and
// handed out again; everything else goes to malloc as SQLite's own allocator sends it.
constexpr std::size_t kBlock = 1024;
constexpr std::size_t kBlockFrom = 897; // a request from here up to kBlock takes a whole block
constexpr int kKeptPerThread = 2048;    // 2 MiB at most

bool isBlockSize(std::size_t size)
{
    return size >= kBlockFrom && size <= kBlock;
}

// In front of every allocation, as in SQLite's own allocator: its size (rounded to 8, which
// SQLite asks back), with its lowest bit set for a block. Memory is 8-byte aligned, as there.
using Header = std::size_t;
constexpr Header kIsBlock = 1;

std::size_t rounded(int n)
{
    return (std::size_t(n) + 7) & ~std::size_t(7);
}

struct KeptBlock {
    KeptBlock *next;
};

// Plain values, so that they stay usable until the thread ends, after its destructors ran.
thread_local KeptBlock *keptBlocks = nullptr;
thread_local int keptCount = 0;
thread_local bool threadEnding = false;

// Hands the thread's kept blocks back to malloc when the thread ends; a block given back after
// that goes straight to malloc.
struct ThreadBlocks {
    bool inUse = false;
    ~ThreadBlocks()
    {
        threadEnding = true;
        while (keptBlocks) {
            KeptBlock *kept = keptBlocks;
            keptBlocks = kept->next;
            std::free(reinterpret_cast<Header *>(kept) - 1);
        }
        keptCount = 0;
    }
};
thread_local ThreadBlocks threadBlocks;

Header *headerOf(void *memory)
{
    return static_cast<Header *>(memory) - 1;
}

void *take(int n)
{
    const std::size_t size = rounded(n);
    if (isBlockSize(size)) {
        Header *header = nullptr;
        if (keptBlocks) {
            KeptBlock *kept = keptBlocks;
            keptBlocks = kept->next;
            --keptCount;
            header = reinterpret_cast<Header *>(kept) - 1;
        } else {
            header = static_cast<Header *>(std::malloc(sizeof(Header) + kBlock));
            if (!header)
                return nullptr;
        }
        *header = size | kIsBlock;
        return header + 1;
    }
    auto *header = static_cast<Header *>(std::malloc(sizeof(Header) + size));
    if (!header)
        return nullptr;
    *header = size;
    return header + 1;
}

void giveBack(void *memory)
{
    if (!memory)
        return;
    Header *header = headerOf(memory);
    if ((*header & kIsBlock) && !threadEnding && keptCount < kKeptPerThread) {
        if (keptCount == 0)
            threadBlocks.inUse = true; // its destructor is due at the thread's end from now on
        auto *kept = static_cast<KeptBlock *>(memory);
        kept->next = keptBlocks;
        keptBlocks = kept;
        ++keptCount;
        return;
    }
    std::free(header);
}

void *resize(void *memory, int n)
{
    Header *header = headerOf(memory);
    const std::size_t size = rounded(n);
    if (!(*header & kIsBlock)) {
        auto *moved = static_cast<Header *>(std::realloc(header, sizeof(Header) + size));
        if (!moved)
            return nullptr;
        *moved = size;
        return moved + 1;
    }
    if (isBlockSize(size)) {
        *header = size | kIsBlock;
        return memory;
    }
    void *moved = take(n);
    if (!moved)
        return nullptr;
    std::memcpy(moved, memory, std::min(*header & ~kIsBlock, size));
    giveBack(memory);
    return moved;
}

int sizeOf(void *memory)
{
    return memory ? int(*headerOf(memory) & ~kIsBlock) : 0;
}

int roundUp(int n)
{
    return (n + 7) & ~7;
}

int start(void *)
{
    return SQLITE_OK;
}

void stop(void *) {}

} // namespace
} // namespace sqlite_memory

void keepSqliteJournalBlocks()
{
    using namespace sqlite_memory;
    static const sqlite3_mem_methods methods = {take,    giveBack, resize, sizeOf,
                                                roundUp, start,    stop,   nullptr};
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
}

} // namespace tarvo::db
