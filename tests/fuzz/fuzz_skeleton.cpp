// The skeleton-file reader on arbitrary bytes: it must answer data or an error, never crash,
// and whatever it accepts must hold its invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/skeleton/BonePose.h"
#include "engine/skeleton/SkeletonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SkeletonReadResult r = engine::readSkeletonFile(reinterpret_cast<const char*>(data), size);
    if (!r.data) return 0;
    for (const auto& arm : r.data->armatures) {
        for (std::size_t i = 0; i < arm->bones.size(); ++i) {
            const engine::BoneData& b = arm->bones[i];
            // Parents come first.
            if (!b.parent.empty() && arm->indexOfBone(b.parent) >= static_cast<int>(i)) std::abort();
            if (b.displayIndex < -1 || b.displayIndex >= static_cast<int>(b.displays.size())) std::abort();
        }
    }
    for (const auto& anim : r.data->animations) {
        for (const engine::MovementData& m : anim->movements) {
            for (const engine::BoneTimeline& t : m.timelines) {
                if (t.frames.empty()) std::abort();
                for (float f = -1.f; f <= static_cast<float>(m.duration) + 1.f; f += 0.5f) {
                    (void)engine::sampleTimeline(t, f);
                    if (f > 64.f) break;
                }
            }
        }
    }
    return 0;
}
