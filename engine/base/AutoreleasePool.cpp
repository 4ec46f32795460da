/*
 * Holds raw pointers whose release is put off until a drain, one release per time added.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* obj) { m_objects.push_back(obj); }

void AutoreleasePool::clear() {
    std::vector<Ref*> objects;
    // Swapped out first, so an addObject during a release cannot invalidate this loop.
    objects.swap(m_objects);
    for (Ref* obj : objects) obj->release();
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(m_objects.begin(), m_objects.end(), obj) != m_objects.end();
}

}  // namespace engine
