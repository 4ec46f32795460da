/*
 * Closures collect under a mutex and are taken out by one swap, so drain and clear run or destroy
 * them with the lock already released.
 */
#include "engine/base/HandOffQueue.h"

namespace engine {

HandOffQueue* HandOffQueue::getInstance() {
    static HandOffQueue queue;
    return &queue;
}

void HandOffQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(fn));
}

void HandOffQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A running closure may therefore call post without deadlock; its entry lands in the
        // emptied m_queue.
        batch.swap(m_queue);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

std::size_t HandOffQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

void HandOffQueue::clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_queue);
    }
}

}  // namespace engine
