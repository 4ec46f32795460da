#pragma once

#include "engine/base/Vector.h"

namespace namespaceQZ {

// A first-in, first-out pool that keeps nodes alive for reuse: take get() and then pop(), or
// make a new node when get() answers null; hand a node back with push(). The pool holds one
// reference on each node in it, so a node stays alive after it leaves the scene.
template <typename T>
class RecyclableNode {
public:
    RecyclableNode() = default;
    RecyclableNode(const RecyclableNode&) = delete;
    RecyclableNode& operator=(const RecyclableNode&) = delete;
    ~RecyclableNode() { clear(); }

    // Inserts at the front (retains). Null is ignored.
    void push(T node) {
        if (node) m_nodes.insert(0, node);
    }
    // The node at the back, left in place; null when empty.
    T get() const { return m_nodes.back(); }
    // Removes the node at the back (releases it); nothing when empty.
    void pop() {
        if (!m_nodes.empty()) m_nodes.popBack();
    }
    void clear() { m_nodes.clear(); }

    std::size_t size() const { return m_nodes.size(); }
    bool empty() const { return m_nodes.empty(); }

private:
    engine::Vector<T> m_nodes;  // front to back
};

}  // namespace namespaceQZ
