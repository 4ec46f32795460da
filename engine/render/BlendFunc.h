#pragma once

namespace engine {

// Blend factors, with the GL constant values that sheet and particle files use.
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    SrcColor = 0x0300,
    OneMinusSrcColor = 0x0301,
    SrcAlpha = 0x0302,
    OneMinusSrcAlpha = 0x0303,
    DstAlpha = 0x0304,
    OneMinusDstAlpha = 0x0305,
    DstColor = 0x0306,
    OneMinusDstColor = 0x0307,
};

// result = src * srcFactor + dst * dstFactor, per channel, clamped.
// Source colours reach the canvas premultiplied by their alpha (textures are stored that way),
// so a source factor of SrcAlpha is applied as One: files written for straight-alpha GL
// pipelines ({SrcAlpha, One} additive, {SrcAlpha, OneMinusSrcAlpha} normal) look the same.
struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(BlendFactor s, BlendFactor d) : src(s), dst(d) {}
    // From GL constants as found in files; unknown values fall back to the normal blend.
    static BlendFunc fromGL(int src, int dst);

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // Normal "over" compositing of premultiplied colour (the default of every node).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // Adds the source to what is there (glows, particles).
    static const BlendFunc ADDITIVE;
    // Replaces what is there.
    static const BlendFunc DISABLE;
    // Removes coverage: dst *= 1 - srcAlpha (painting an eraser into a render texture).
    static const BlendFunc ERASE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SrcAlpha, BlendFactor::One};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFactor::One, BlendFactor::Zero};
inline constexpr BlendFunc BlendFunc::ERASE{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};

}  // namespace engine
