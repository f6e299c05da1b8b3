#pragma once

#include <cstdint>

// The doubly linked chain under List and PoolList: a head and a tail over
// nodes with mNext and mPrev. Positions count from the head; no count is
// kept, so finding one walks the chain.
namespace Chain {

template <class Node>
int32_t count(const Node* head)
{
    int32_t n = 0;
    for (; head; head = head->mNext) {
        ++n;
    }
    return n;
}

// Null for a negative position or one past the end.
template <class Node>
Node* nodeAt(Node* head, int32_t index)
{
    if (index < 0) {
        return nullptr;
    }
    while (head && index > 0) {
        head = head->mNext;
        --index;
    }
    return head;
}

// Links the node so that it stands at the position. A negative position
// appends, and so does one past the count, where no node stands to be put
// before (so no node is lost).
template <class Node>
void link(Node*& head, Node*& tail, Node* node, int32_t index)
{
    Node* next = index < 0 ? nullptr : nodeAt(head, index);
    Node* prev = next ? next->mPrev : tail;
    node->mNext = next;
    node->mPrev = prev;
    if (next) {
        next->mPrev = node;
    } else {
        tail = node;
    }
    if (prev) {
        prev->mNext = node;
    } else {
        head = node;
    }
}

// Repairs the neighbours' links; the node's own links are left as they are.
template <class Node>
void unlink(Node*& head, Node*& tail, Node* node)
{
    if (node->mPrev) {
        node->mPrev->mNext = node->mNext;
    } else {
        head = node->mNext;
    }
    if (node->mNext) {
        node->mNext->mPrev = node->mPrev;
    } else {
        tail = node->mPrev;
    }
}

} // namespace Chain
