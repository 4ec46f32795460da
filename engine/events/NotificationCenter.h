#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Named notifications, delivered synchronously inside the post to the observers registered when
// it started; an observer removed meanwhile is skipped, one added meanwhile hears the next post.
// Targets are borrowed: an observer must be removed before its target goes (nodes do it in exit).
class NotificationCenter {
public:
    using Handler = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();
    static void destroyInstance();

    // With a sender, only posts of that object reach the observer. Adding the same (target,
    // name) again replaces its handler and sender.
    void addObserver(Ref* target, Handler handler, const std::string& name, Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many were removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);
    bool hasObserver(const Ref* target, const std::string& name) const;

private:
    struct Observer;
    std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace engine
