#pragma once

#include "notebooks/nodepool.h"

#include <QtGlobal>

#include <memory>

class PayloadReader;
class PayloadWriter;

// The five kinds of notebook. The number is what the tree clipboard data names, so it
// must never change for an existing kind.
enum class NotebookKind : qint32 {
    Goal = 1,
    Link = 2,
    Contact = 3,
    Calendar = 4,
    Phrase = 5,
};

// The record a notebook node carries. Each kind writes its fields in its own fixed order
// (TreeText, Int and Byte fields) and reads them back in the same order.
class NodePayload
{
public:
    virtual ~NodePayload() = default;
    // Payloads live in the node pool beside their nodes.
    static void *operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void *payload) noexcept { NodePool::deallocate(payload); }
    virtual NotebookKind kind() const = 0;
    // Appends the payload fields. Writing nothing makes the node's user chunk disappear.
    virtual void write(PayloadWriter &out) const = 0;
    // Reads the fields from the start of the node's user chunk; the reader confines every
    // read to that chunk and remembers when a field did not fit.
    virtual void read(PayloadReader &in) = 0;
};

// A payload of the given kind with every text empty and every number 0.
std::unique_ptr<NodePayload> makePayload(NotebookKind kind);
