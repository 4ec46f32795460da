/*
 * Keeps a last-in, first-out list of cover layers behind one shared instance. It borrows the
 * pointers and never deletes a layer, so a layer must be taken out before it dies.
 */
#include "libs/BackStack.h"

#include <algorithm>

namespace namespaceQZ {

BackStack* BackStack::s_instance = nullptr;

BackStack* BackStack::getInstance() {
    if (!s_instance) s_instance = new BackStack();
    return s_instance;
}

void BackStack::destroy() {
    delete s_instance;
    s_instance = nullptr;
}

// Unlike getInstance this creates nothing, so it answers null before first use and after destroy.
BackStack* BackStack::peekInstance() { return s_instance; }

void BackStack::pushBackLayer(CoverLayer* layer) {
    if (!layer) return;
    // Only a repeat on top is refused: A, B, A is kept, and removeBackLayer(A) then leaves B.
    if (!m_layers.empty() && m_layers.back() == layer) return;
    m_layers.push_back(layer);
}

CoverLayer* BackStack::popBackLayer() {
    if (m_layers.empty()) return nullptr;
    CoverLayer* top = m_layers.back();
    m_layers.pop_back();
    return top;
}

CoverLayer* BackStack::getTopBackLayer() const { return m_layers.empty() ? nullptr : m_layers.back(); }

void BackStack::removeBackLayer(CoverLayer* layer) {
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
}

bool BackStack::contains(const CoverLayer* layer) const {
    return std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end();
}

}  // namespace namespaceQZ
