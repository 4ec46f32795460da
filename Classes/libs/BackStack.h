#pragma once

#include <cstddef>
#include <vector>

namespace namespaceQZ {

class CoverLayer;

// The open modal covers, bottom first. Entries are borrowed and only compared: the stack never
// retains a cover, and a cover takes its entries off when it is destroyed, so an entry always
// names a live cover. One instance per process.
class BackStack {
public:
    static BackStack* getInstance();
    // Deletes the instance if there is one; the next getInstance() makes an empty one.
    static void destroy();
    // The instance, or null when none was made (never creates one).
    static BackStack* peekInstance();

    // Appends, unless the cover is already the top.
    void pushBackLayer(CoverLayer* layer);
    // Removes and answers the top; null when empty.
    CoverLayer* popBackLayer();
    // The top, or null when empty.
    CoverLayer* getTopBackLayer() const;

    // Drops every entry of the cover wherever it stands (a cover being destroyed).
    void removeBackLayer(CoverLayer* layer);
    bool contains(const CoverLayer* layer) const;
    std::size_t size() const { return m_layers.size(); }
    const std::vector<CoverLayer*>& getLayers() const { return m_layers; }

private:
    BackStack() = default;

    std::vector<CoverLayer*> m_layers;  // borrowed, bottom first
    static BackStack* s_instance;
};

}  // namespace namespaceQZ
