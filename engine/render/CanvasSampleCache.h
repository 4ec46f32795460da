#pragma once

// Bilinear samples of texture draws that repeat from one frame to the next (a still sprite that
// is scaled), kept so that the next frame copies them instead of sampling the texture again.
// Internal to the rasterizer.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// One row of a texture draw: pixel columns [i0, i1) and the 32.32 texture start of the row.
struct CanvasRow {
    int row, i0, i1;
    std::int64_t u, v;
    bool operator==(const CanvasRow& o) const {
        return row == o.row && i0 == o.i0 && i1 == o.i1 && u == o.u && v == o.v;
    }
};

// What the samples of a draw depend on besides its rows: the texture's pixels, the clamp
// region and the step along a row.
struct SampleKey {
    std::uint64_t content;
    int minX, minY, maxX, maxY;
    std::int64_t du, dv;
    bool operator==(const SampleKey& o) const {
        return content == o.content && minX == o.minX && minY == o.minY && maxX == o.maxX && maxY == o.maxY &&
               du == o.du && dv == o.dv;
    }
};

class SampleCache {
public:
    // Samples are kept for a draw seen in two frames running, up to this many bytes in all.
    static constexpr std::size_t kBudget = std::size_t(32) << 20;

    // The kept samples of a draw, row after row, or null. Otherwise, when the draw was seen in
    // the frame before, `fill` is set to room for them, to be written by the caller while it
    // draws (and then kept); else `fill` is null.
    const std::uint8_t* find(const SampleKey& key, const std::vector<CanvasRow>& rows, std::uint8_t*& fill);

    // A frame starts: entries the last two frames did not use are dropped.
    void startFrame();

    std::size_t bytes() const { return m_bytes; }
    // Draws whose samples are kept.
    std::size_t entries() const { return m_entries.size(); }

private:
    struct Entry {
        SampleKey key;
        std::vector<CanvasRow> rows;
        std::vector<std::uint8_t> samples;
        unsigned long frame;
    };

    std::unordered_map<std::uint64_t, Entry> m_entries;       // by the hash of key and rows
    std::unordered_map<std::uint64_t, unsigned long> m_seen;  // draws not kept: the frame last seen
    std::size_t m_bytes = 0;
    unsigned long m_frame = 0;
};

}  // namespace engine
