#pragma once

#include "engine/base/Color.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour at its opacity. Default size: the window. Like every layer it
// ignores its anchor for position unless told otherwise, and has no touch behaviour of its own.
// Its opacity does not reach its children (a layer at opacity 0 still shows them).
class LayerColor : public Layer {
public:
    // Transparent black.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
