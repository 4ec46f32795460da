#pragma once

// Base of a process-wide object: getInstance() returns a function-local static T, built on the
// first call (thread-safe) and destroyed at process exit. T makes SingleTon<T> a friend when its
// constructor is private.
template <class T>
class SingleTon {
public:
    virtual ~SingleTon() = default;

    static T* getInstance() {
        static T instance;
        return &instance;
    }
};
