#pragma once

#include <vector>

namespace engine {

class Ref;

// The pool that create() hands new objects to. The director drains it at the end of every frame;
// tests drain it through the frame loop as well.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* obj);
    // Releases every object added so far; objects autoreleased while draining go to the next drain.
    void clear();
    bool contains(const Ref* obj) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace engine
