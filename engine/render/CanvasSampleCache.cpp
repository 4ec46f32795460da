/*
 * Keeps the sampled pixels of repeating draws within a byte budget. startFrame advances the frame
 * counter and drops stale records, and the find calls that follow answer each draw with kept
 * samples, with room to fill, or with neither. A draw is at first only noted by hash and frame,
 * and gets an entry once the same hash comes back in the next frame. Pointers handed out hold
 * until a startFrame drops their entry.
 */
#include "engine/render/CanvasSampleCache.h"

#include <iterator>

namespace engine {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t hashOf(const SampleKey& key, const std::vector<CanvasRow>& rows) {
    std::uint64_t h = mix(mix(key.content, std::uint64_t(key.du)), std::uint64_t(key.dv));
    // Going through uint32_t keeps a negative coordinate from sign-extending over the other half:
    // (1, -1) packs to 0x00000001FFFFFFFF.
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
    auto kept = m_entries.find(hash);
    if (kept != m_entries.end()) {
        Entry& e = kept->second;
        if (!(e.key == key) || e.rows != rows) return nullptr;  // another draw with the same hash
        e.frame = m_frame;
        return e.samples.data();
    }
    auto seen = m_seen.find(hash);
    const bool seenBefore = seen != m_seen.end() && seen->second + 1 == m_frame;
    if (seen != m_seen.end())
        seen->second = m_frame;
    else
        m_seen.emplace(hash, m_frame);
    if (!seenBefore) return nullptr;  // first seen, or already this frame
    std::size_t size = 0;
    for (const CanvasRow& r : rows) size += std::size_t(r.i1 - r.i0) * 4;
    // Nothing is evicted to make room: a draw that does not fit stays in m_seen and is tried again
    // if it returns next frame.
    if (size == 0 || m_bytes + size > kBudget) return nullptr;
    Entry& e = m_entries[hash];
    e.key = key, e.rows = rows, e.frame = m_frame;
    e.samples.resize(size);
    m_bytes += size;
    fill = e.samples.data();
    return nullptr;
}

void SampleCache::startFrame() {
    ++m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry last used in frame 10 survives frames 11 and 12 and goes when 13 starts.
        if (it->second.frame + 2 < m_frame) {
            m_bytes -= it->second.samples.size();
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = it->second + 1 < m_frame ? m_seen.erase(it) : std::next(it);
}

}  // namespace engine
