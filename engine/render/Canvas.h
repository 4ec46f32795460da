#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/CanvasSampleCache.h"
#include "engine/render/CanvasSpans.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;
class Node;
class Texture2D;

// The software renderer: an RGBA8888 buffer that nodes draw into from draw(Canvas*, transform).
//
// Coordinates: every drawing call takes a shape in node space and the node-to-world transform.
// World (design) points map to pixels by the canvas scale (1 pixel per point unless given),
// origin bottom-left, y up; the buffer's first row is the top of the screen.
// Pixels are stored premultiplied by alpha. A pixel is covered when its centre is inside the shape.
//
// Clipping: a stack of scissor rectangles (a nested one is intersected with the outer one and
// popping restores it), the view's scissor when following it (see setFollowViewScissor), and a
// stack of stencil masks (a nested stencil only opens inside the outer one).
class Canvas : public Ref {
public:
    // The design size (the director's window size; 640 x 960 before one is set).
    static Canvas* create();
    // width x height pixels, one pixel per point.
    static Canvas* create(int width, int height);
    // width x height pixels showing pointsWide x pointsHigh design points.
    static Canvas* create(int width, int height, float pointsWide, float pointsHigh);

    Canvas() = default;
    ~Canvas() override;
    bool init(int width, int height, float pointsWide, float pointsHigh);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // Pixels per design point along x and y.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Premultiplied RGBA, top row first, width * height * 4 bytes.
    const std::uint8_t* getData() const { return m_pixels.data(); }
    std::uint8_t* getData() { return m_pixels.data(); }
    // Straight colour of a pixel; x from the left, y from the BOTTOM (like design points).
    // Outside the buffer: transparent.
    Color4B getPixel(int x, int y) const;
    // The pixel under a design point.
    Color4B getPixelAtPoint(const Vec2& point) const;
    // Straight-alpha copy, top row first (autoreleased).
    Image* toImage() const;
    // PNG or JPEG by extension.
    bool saveToFile(const std::string& path) const;
    // FNV-1a of the straight-alpha pixels: a compact golden value for tests.
    std::uint32_t checksum() const;

    void clear(const Color4B& color);
    void clear() { clear(m_clearColor); }
    void setClearColor(const Color4B& color) { m_clearColor = color; }
    const Color4B& getClearColor() const { return m_clearColor; }

    // --- drawing (called from nodes' draw) ---

    // Draws `source` of the texture (pixels, origin top-left; for a rotated source, the
    // unrotated width and height of pixels stored turned 90 degrees clockwise) into `dest`
    // (node space, y up). `color` tints (rgb multiplies) and its alpha is the opacity.
    // Sampling is bilinear unless the texture is set to nearest; samples never leave `source`.
    void drawTexture(const Texture2D* texture, const Rect& source, bool rotated, const Rect& dest,
                     const AffineTransform& transform, const Color4B& color = Color4B::WHITE,
                     const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED, bool flipX = false,
                     bool flipY = false);
    // Straight-alpha colours.
    void drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                       const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED);
    // A simple polygon (convex or not; even-odd fill).
    void drawSolidPolygon(const Vec2* points, std::size_t count, const AffineTransform& transform,
                          const Color4B& color, const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED);
    // Filled circle; the radius is in node space (an ellipse under a non-uniform scale).
    void drawDot(const Vec2& center, float radius, const AffineTransform& transform, const Color4B& color,
                 const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED);
    // A capsule: every point within `radius` of the segment (round ends). Each pixel once.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const AffineTransform& transform,
                     const Color4B& color, const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED);
    // Covers the whole canvas (inside the clip), e.g. a fade overlay.
    void fillScreen(const Color4B& color, const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED);

    // --- clipping ---

    // A rectangle in world points (snapped to whole pixels); intersected with the current one.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    bool hasScissor() const { return !m_scissors.empty(); }
    // When set, draws are also limited to the director's view scissor while it is enabled
    // (clipping layers set it during their traversal). Screen canvases follow it.
    void setFollowViewScissor(bool follow) { m_followViewScissor = follow; }
    bool isFollowingViewScissor() const { return m_followViewScissor; }

    // Stencil clipping, used as: beginStencil; draw the stencil shape; endStencilWrite; draw the
    // clipped content; endStencil. While writing, draws mark the mask instead of painting: a
    // pixel opens where the drawn alpha is above `alphaThreshold` (a threshold of 1 or more opens
    // everything the shape covers). `inverted` opens what the shape does not cover.
    void beginStencil(float alphaThreshold, bool inverted);
    void endStencilWrite();
    void endStencil();
    int getStencilDepth() const { return int(m_stencilTop); }

    // --- scenes ---

    // Clears to the clear colour, then visits the tree with the identity transform.
    void drawScene(Node* root);
    // Installs this canvas as the director's draw hook (retained by the hook); every frame the
    // director draws its scene into it. Replaces any other hook.
    void attachToDirector();
    static void detachFromDirector();
    // The canvas the director draws into, or null.
    static Canvas* getAttached();
    // Draws `node` as a scene into a fresh width x height canvas showing the design size;
    // returns the picture (autoreleased), top row first.
    static Image* renderScene(Node* node, int width, int height);

    // Row kernels for the common cases (on by default); off, every pixel takes the general
    // per-pixel path, which draws the same picture (tests compare the two).
    void setFastPaths(bool on) { m_fastPaths = on; }
    bool hasFastPaths() const { return m_fastPaths; }

    // Draw calls since the last clear (tests).
    unsigned long getDrawCallCount() const { return m_drawCalls; }

private:
    // A call made while a scene is visited; the calls are run once the visit ends, from the
    // last one that paints the whole buffer opaque on (what lies under it cannot show).
    struct Command {
        enum class Kind {
            Texture,
            Rect,
            Polygon,
            Segment,
            Screen,
            PushScissor,
            PopScissor,
            BeginStencil,
            EndStencilWrite,
            EndStencil
        };
        Kind kind;
        RefPtr<Texture2D> texture;
        Rect source, dest;  // dest doubles as the rect, the scissor and (origin) the segment's start
        Vec2 to;
        float radius = 0.f;                                  // also the stencil threshold
        bool rotated = false, flipX = false, flipY = false;  // flipX doubles as the stencil's inversion
        AffineTransform transform;
        Color4B color;
        BlendFunc blend;
        std::size_t first = 0, count = 0;  // polygon points in m_points
        bool viewClipped = false;          // the view scissor limited draws at the call
        Rect viewRect;
    };

    // Pixels [x0, x1) x [y0, y1), rows counted from the top.
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        PixelRect intersect(const PixelRect& o) const;
    };
    struct StencilLevel {
        std::vector<std::uint8_t> mask;  // 1 = open, rows from the top; valid inside `bounds`
        PixelRect bounds;                // outside it the level is closed
        PixelRect written;               // what the stencil shape marked
        int threshold = 255;             // alpha must be above it; 255 means no alpha test
        bool inverted = false;
        bool writing = true;
    };
    // Where a span goes: painted pixels, or marks in the stencil being written.
    struct RowTarget {
        std::uint8_t* pixels = nullptr;      // row start, or null when writing the stencil
        std::uint8_t* stencil = nullptr;     // row start of the mask being written
        const std::uint8_t* test = nullptr;  // row start of the mask that must be open, or null
        int threshold = 255;
    };

    Command& record(Command::Kind kind);
    // Whether a draw at the current state paints every pixel opaque.
    bool coversBuffer(const AffineTransform& transform, const Rect& rect) const;
    void replay();

    AffineTransform toDevice(const AffineTransform& transform) const;
    PixelRect worldToPixels(const Rect& worldRect) const;
    // The pixels a draw may touch now: buffer, scissors, view scissor, stencil bounds.
    PixelRect clipRect() const;
    RowTarget rowTarget(int row) const;
    void noteStencilSpan(int row, int x0, int x1);
    bool writingStencil() const { return m_stencilTop > 0 && m_stencils[m_stencilTop - 1].writing; }
    // Fills pixel columns [x0, x1) of a row with a straight colour.
    void fillSpan(int row, int x0, int x1, const Color4B& color, const BlendFunc& blend);
    void fillConvexDevice(const Vec2* points, std::size_t count, const Color4B& color,
                          const BlendFunc& blend);

    std::vector<std::uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    Color4B m_clearColor = Color4B::BLACK;
    std::vector<PixelRect> m_scissors;     // each already intersected with the one below
    std::vector<StencilLevel> m_stencils;  // spare levels keep their masks for reuse
    std::size_t m_stencilTop = 0;          // levels in use
    bool m_followViewScissor = false;
    bool m_fastPaths = true;
    unsigned long m_drawCalls = 0;
    // Scene recording: the calls, the polygons' points, the last covering call (or none), and
    // the clip depths seen while recording.
    bool m_recording = false;
    bool m_replaying = false;  // clip by the recorded view scissor, not the live one
    bool m_countOnly = false;  // a covered call: counted, not drawn
    const Command* m_current = nullptr;
    std::vector<Command> m_commands;
    std::vector<Vec2> m_points;
    std::size_t m_cover = 0;
    bool m_hasCover = false;
    int m_recordScissors = 0;
    int m_recordStencils = 0;
    std::vector<CanvasRow> m_rowStarts;  // scratch of drawTexture
    std::vector<spans::CopyJob> m_copyJobs;
    std::vector<spans::TurnedRow> m_turnedRows;
    SampleCache m_sampleCache;
};

}  // namespace engine
