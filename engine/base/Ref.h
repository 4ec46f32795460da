#pragma once

#include <new>

namespace engine {

// Intrusively reference-counted base of every engine object.
// A new object has one reference, owned by its creator; create() hands that reference to the
// current autorelease pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;

private:
    unsigned int m_refCount = 1;
};

// Two-phase create: allocate, run init(), destroy on failure, autorelease on success.
template <typename T, typename... Args>
T* createWithInit(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

inline void safeRetain(Ref* r) {
    if (r) r->retain();
}
inline void safeRelease(Ref* r) {
    if (r) r->release();
}

// Holds one reference for as long as it lives (for keeping a target alive across a callback).
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_ptr(p) { safeRetain(m_ptr); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : m_ptr(o.m_ptr) { safeRetain(m_ptr); }
    RefPtr(RefPtr&& o) noexcept : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    ~RefPtr() { safeRelease(m_ptr); }
    RefPtr& operator=(RefPtr o) noexcept {
        T* tmp = m_ptr;
        m_ptr = o.m_ptr;
        o.m_ptr = tmp;
        return *this;
    }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

private:
    T* m_ptr = nullptr;
};

template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T, typename U>
bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() != b.get();
}

}  // namespace engine
