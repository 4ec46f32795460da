#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

// A list of reference-counted objects that holds one reference per element (an object that is
// in the list twice holds two). Copies retain; moves transfer. Null elements are refused (logged).
// Out-of-range access logs and gives null instead of failing, so a bad index in game code is
// visible but harmless.
//
// Walking the list while a callback may change it: iterate a copy (which keeps every element
// alive for the walk), not the list itself.
template <class T>
class Vector {
    static_assert(std::is_pointer<T>::value, "engine::Vector holds pointers");
    static_assert(std::is_convertible<T, const Ref*>::value, "engine::Vector holds Ref-derived objects");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(std::size_t capacity) { m_data.reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        for (T obj : list) pushBack(obj);
    }
    Vector(const Vector& other) : m_data(other.m_data) { retainAll(); }
    Vector(Vector&& other) noexcept : m_data(std::move(other.m_data)) { other.m_data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);  // retain the new elements before releasing the old ones
            std::swap(m_data, copy.m_data);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            Vector old(std::move(*this));
            m_data = std::move(other.m_data);
            other.m_data.clear();
        }
        return *this;
    }

    iterator begin() { return m_data.begin(); }
    const_iterator begin() const { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator end() const { return m_data.end(); }
    const_iterator cbegin() const { return m_data.cbegin(); }
    const_iterator cend() const { return m_data.cend(); }
    reverse_iterator rbegin() { return m_data.rbegin(); }
    const_reverse_iterator rbegin() const { return m_data.rbegin(); }
    reverse_iterator rend() { return m_data.rend(); }
    const_reverse_iterator rend() const { return m_data.rend(); }

    std::size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    std::size_t capacity() const { return m_data.capacity(); }
    void reserve(std::size_t n) { m_data.reserve(n); }

    T at(std::size_t index) const {
        if (index >= m_data.size()) {
            ENGINE_ASSERT(false, "engine::Vector index out of range");
            return nullptr;
        }
        return m_data[index];
    }
    T front() const { return m_data.empty() ? nullptr : m_data.front(); }
    T back() const { return m_data.empty() ? nullptr : m_data.back(); }

    // Index of the first occurrence, or -1.
    long getIndex(const T obj) const {
        auto it = std::find(m_data.begin(), m_data.end(), obj);
        return it == m_data.end() ? -1 : static_cast<long>(it - m_data.begin());
    }
    const_iterator find(const T obj) const { return std::find(m_data.begin(), m_data.end(), obj); }
    iterator find(const T obj) { return std::find(m_data.begin(), m_data.end(), obj); }
    bool contains(const T obj) const { return find(obj) != m_data.end(); }

    // Same elements in the same order.
    bool equals(const Vector& other) const { return m_data == other.m_data; }

    void pushBack(T obj) {
        if (!checkNotNull(obj)) return;
        obj->retain();
        m_data.push_back(obj);
    }
    void pushBack(const Vector& other) {
        std::vector<T> items(other.m_data);  // other may be this list
        for (T obj : items) pushBack(obj);
    }
    // Inserts before the element at index; index == size() appends.
    void insert(std::size_t index, T obj) {
        if (!checkNotNull(obj)) return;
        if (index > m_data.size()) {
            ENGINE_ASSERT(false, "engine::Vector insert index out of range");
            return;
        }
        obj->retain();
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(index), obj);
    }

    void popBack() {
        if (m_data.empty()) {
            ENGINE_ASSERT(false, "engine::Vector popBack on an empty list");
            return;
        }
        T last = m_data.back();
        m_data.pop_back();
        last->release();
    }

    // Removes the first occurrence (or all of them) and releases it.
    void eraseObject(T obj, bool removeAll = false) {
        for (auto it = m_data.begin(); it != m_data.end();) {
            if (*it == obj) {
                it = m_data.erase(it);
                obj->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    iterator erase(iterator position) {
        T obj = *position;
        iterator next = m_data.erase(position);
        obj->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        std::vector<T> removed(first, last);
        iterator next = m_data.erase(first, last);
        for (T obj : removed) obj->release();
        return next;
    }
    iterator erase(std::size_t index) {
        if (index >= m_data.size()) {
            ENGINE_ASSERT(false, "engine::Vector erase index out of range");
            return m_data.end();
        }
        return erase(m_data.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void clear() {
        // Detach first: a release may destroy an object whose destructor touches this list.
        std::vector<T> old;
        old.swap(m_data);
        for (T obj : old) obj->release();
    }

    // Exchanges two positions; the list keeps the same references (no retain or release).
    void swap(std::size_t index1, std::size_t index2) {
        if (index1 >= m_data.size() || index2 >= m_data.size()) {
            ENGINE_ASSERT(false, "engine::Vector swap index out of range");
            return;
        }
        std::swap(m_data[index1], m_data[index2]);
    }
    // Exchanges the first occurrences of two elements.
    void swap(T obj1, T obj2) {
        long i1 = getIndex(obj1);
        long i2 = getIndex(obj2);
        if (i1 < 0 || i2 < 0) return;
        std::swap(m_data[static_cast<std::size_t>(i1)], m_data[static_cast<std::size_t>(i2)]);
    }

    void replace(std::size_t index, T obj) {
        if (!checkNotNull(obj)) return;
        if (index >= m_data.size()) {
            ENGINE_ASSERT(false, "engine::Vector replace index out of range");
            return;
        }
        obj->retain();
        T old = m_data[index];
        m_data[index] = obj;
        old->release();
    }

    void reverse() { std::reverse(m_data.begin(), m_data.end()); }
    void shrinkToFit() { m_data.shrink_to_fit(); }

private:
    static bool checkNotNull(T obj) {
        if (obj) return true;
        ENGINE_ASSERT(false, "engine::Vector refuses a null element");
        return false;
    }
    void retainAll() {
        for (T obj : m_data) obj->retain();
    }

    std::vector<T> m_data;
};

}  // namespace engine
