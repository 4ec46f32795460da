#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;
class Texture2D;

// An off-screen RGBA8888 target of w x h pixels (one pixel per point, origin bottom-left).
// Its sprite shows the result centred on the render texture's position.
// Between begin() and end(), drawNode() paints a node tree into it; end() updates the texture,
// which the render texture's own sprite shows when it is in the scene. Drawing follows the view's
// scissor while a clipping layer has it enabled, as the screen does.
class RenderTexture : public Node {
public:
    enum class PixelFormat { RGBA8888 };

    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, PixelFormat format);
    virtual bool initWithWidthAndHeight(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    ~RenderTexture() override;

    void begin();
    // Clears to the straight colour (components 0 to 1), then as begin().
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return m_drawing; }
    // Draws `node` and its subtree with the node's own transform, as if the target were the
    // scene. Outside begin()/end() it logs and wraps itself in them.
    void drawNode(Node* node);
    // Clears the target (inside or outside begin/end).
    void clear(float r, float g, float b, float a);

    // The drawing surface (for custom draws between begin and end).
    Canvas* getCanvas() const { return m_canvas; }
    Texture2D* getTexture() const { return m_texture; }
    Sprite* getSprite() const { return m_sprite; }

    // The pixels read back, straight alpha. flipImage true (the default) puts the top row first,
    // as pictures are stored. The caller owns the returned reference (release it).
    Image* newImage(bool flipImage = true) const;
    // PNG or JPEG by extension; a relative name goes into the writable folder.
    bool saveToFile(const std::string& fileName) const;

    void visit(Canvas* canvas, const AffineTransform& parentTransform) override;

protected:
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    RenderTexture() = default;

    Canvas* m_canvas = nullptr;     // retained
    Texture2D* m_texture = nullptr;  // retained
    Sprite* m_sprite = nullptr;      // retained; drawn by visit, not a child
    bool m_drawing = false;
};

}  // namespace engine
