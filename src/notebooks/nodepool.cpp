#include "notebooks/nodepool.h"

#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VEX_NODEPOOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEX_NODEPOOL_PASSTHROUGH 1
#endif
#endif

#ifndef VEX_NODEPOOL_PASSTHROUGH
namespace {

constexpr std::size_t SlabBytes = 256 * 1024;
// Empty slabs kept for the next blocks rather than freed (4 MB): a load after a free takes
// them without new pages from the system.
constexpr std::size_t SpareSlabs = 16;

// The start of every slab. Each block is preceded by a pointer to its slab.
struct Slab
{
    std::size_t live; // blocks handed out and not yet freed
    char *next;       // where the next block starts
    char *end;
};

constexpr std::size_t HeaderBytes = (sizeof(Slab) + NodePool::Alignment - 1) / NodePool::Alignment * NodePool::Alignment;
constexpr std::size_t PrefixBytes = sizeof(Slab *);
static_assert(PrefixBytes % NodePool::Alignment == 0);
// Larger requests (none of the node classes is near) go to the global operator new; their
// prefix names no slab.
constexpr std::size_t MaxPooled = 2048;

struct Pool
{
    Slab *current = nullptr;
    std::vector<Slab *> spare;
};

Pool &pool()
{
    static Pool *const instance = new Pool; // never destroyed: nodes may outlive statics
    return *instance;
}

void reset(Slab *slab)
{
    slab->live = 0;
    slab->next = reinterpret_cast<char *>(slab) + HeaderBytes;
    slab->end = reinterpret_cast<char *>(slab) + SlabBytes;
}

Slab *freshSlab(Pool &p)
{
    if (!p.spare.empty()) {
        Slab *slab = p.spare.back();
        p.spare.pop_back();
        return slab;
    }
    auto *slab = static_cast<Slab *>(std::malloc(SlabBytes));
    if (!slab)
        throw std::bad_alloc();
    reset(slab);
    return slab;
}

} // namespace
#endif

void *NodePool::allocate(std::size_t size)
{
#ifdef VEX_NODEPOOL_PASSTHROUGH
    return ::operator new(size);
#else
    const std::size_t bytes = PrefixBytes + (size + Alignment - 1) / Alignment * Alignment;
    char *block;
    if (size > MaxPooled) {
        block = static_cast<char *>(::operator new(bytes));
        *reinterpret_cast<Slab **>(block) = nullptr;
        return block + PrefixBytes;
    }
    Pool &p = pool();
    // A full slab left behind goes once its last block does (an empty one always has room).
    if (!p.current || std::size_t(p.current->end - p.current->next) < bytes)
        p.current = freshSlab(p);
    Slab *slab = p.current;
    block = slab->next;
    slab->next += bytes;
    ++slab->live;
    *reinterpret_cast<Slab **>(block) = slab;
    return block + PrefixBytes;
#endif
}

void NodePool::deallocate(void *block) noexcept
{
#ifdef VEX_NODEPOOL_PASSTHROUGH
    ::operator delete(block);
#else
    if (!block)
        return;
    char *const start = static_cast<char *>(block) - PrefixBytes;
    Slab *slab = *reinterpret_cast<Slab **>(start);
    if (!slab) {
        ::operator delete(start);
        return;
    }
    if (--slab->live > 0)
        return;
    Pool &p = pool();
    reset(slab);
    if (slab == p.current)
        return; // handed out again from its start
    if (p.spare.size() < SpareSlabs)
        p.spare.push_back(slab);
    else
        std::free(slab);
#endif
}
