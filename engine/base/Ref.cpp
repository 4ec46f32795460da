/*
 * Counts references and deletes the object on the last release; autorelease leaves one release to
 * the pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(m_refCount > 0, "retain of a destroyed object");
    ++m_refCount;
}

void Ref::release() {
    ENGINE_ASSERT(m_refCount > 0, "release of a destroyed object");
    // The assert only logs, so without this return zero would wrap around.
    if (m_refCount == 0) return;
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace engine
