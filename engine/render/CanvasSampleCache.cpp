#include "engine/render/CanvasSampleCache.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t hashOf(const SampleKey& key, const std::vector<CanvasRow>& rows) {
    std::uint64_t h = mix(mix(key.content, std::uint64_t(key.du)), std::uint64_t(key.dv));
    h = mix(h, std::uint64_t(std::uint32_t(key.minX)) << 32 | std::uint32_t(key.minY));
    h = mix(h, std::uint64_t(std::uint32_t(key.maxX)) << 32 | std::uint32_t(key.maxY));
    for (const CanvasRow& r : rows) {
        h = mix(h, std::uint64_t(std::uint32_t(r.row)) << 32 | std::uint32_t(r.i0));
        h = mix(h, std::uint64_t(std::uint32_t(r.i1)));
        h = mix(h, std::uint64_t(r.u));
        h = mix(h, std::uint64_t(r.v));
    }
    return h;
}

}  // namespace

const std::uint8_t* SampleCache::find(const SampleKey& key, const std::vector<CanvasRow>& rows,
                                      std::uint8_t*& fill) {
    fill = nullptr;
    const std::uint64_t hash = hashOf(key, rows);
    for (Entry& e : m_entries) {
        if (e.hash != hash || !(e.key == key) || e.rows != rows) continue;
        const bool seenBefore = e.frame + 1 == m_frame;
        e.frame = m_frame;
        if (!e.samples.empty()) return e.samples.data();
        if (!seenBefore) return nullptr;  // first seen, or already this frame
        std::size_t size = 0;
        for (const CanvasRow& r : rows) size += std::size_t(r.i1 - r.i0) * 4;
        if (size == 0 || m_bytes + size > kBudget) return nullptr;
        e.samples.resize(size);
        m_bytes += size;
        fill = e.samples.data();
        return nullptr;
    }
    m_entries.push_back(Entry{hash, key, rows, {}, m_frame});
    return nullptr;
}

void SampleCache::startFrame() {
    ++m_frame;
    auto stale = [&](const Entry& e) { return e.frame + 2 < m_frame; };
    for (const Entry& e : m_entries)
        if (stale(e)) m_bytes -= e.samples.size();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), stale), m_entries.end());
}

}  // namespace engine
