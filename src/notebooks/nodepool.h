#pragma once

#include <cstddef>

// The memory of notebook nodes, their payloads and their lists of children: slabs of 256 KB,
// each handed out front to back and freed as a whole once no block of it is in use. The
// nodes of a load lie one after the other in the order they are read, beside their payloads,
// so walking, writing and freeing a large tree read memory in order; freeing a block only
// counts it off its slab, and freeing a tree of 100,000 nodes gives about 120 slabs back to
// the C library (a few are kept for the next load).
//
// The cost: a slab stays as long as one of its blocks does, so nodes deleted one by one
// free their memory only when the rest of their slab goes too (a load frees all of it).
//
// Nodes are made and freed on the user-interface thread only, as their ids assume. A
// sanitizer build (AddressSanitizer) passes every request to the global operator new, so
// that a use after free is still caught.
namespace NodePool {
// The alignment every block has; the pooled classes need no more.
inline constexpr std::size_t Alignment = 8;

void *allocate(std::size_t size);
void deallocate(void *block) noexcept;
} // namespace NodePool

// The allocator of a node's list of children, so that the list lies beside its node.
template<typename T>
struct NodePoolAllocator
{
    static_assert(alignof(T) <= NodePool::Alignment);
    using value_type = T;

    NodePoolAllocator() = default;
    template<typename U>
    NodePoolAllocator(const NodePoolAllocator<U> &) noexcept {}

    T *allocate(std::size_t n) { return static_cast<T *>(NodePool::allocate(n * sizeof(T))); }
    void deallocate(T *p, std::size_t) noexcept { NodePool::deallocate(p); }

    friend bool operator==(const NodePoolAllocator &, const NodePoolAllocator &) { return true; }
};
