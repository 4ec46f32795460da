#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Closures posted from any thread (Java callbacks, async-load completions) to run on the engine
// thread. The director drains it at the start of every frame, in the order they were posted.
class HandOffQueue {
public:
    static HandOffQueue* getInstance();

    void post(std::function<void()> fn);
    // Runs what was posted before this call; closures posted while running wait for the next drain.
    void drain();
    std::size_t pending() const;
    // Drops what is queued without running it (director reset).
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_queue;
};

}  // namespace engine
