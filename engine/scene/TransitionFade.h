#pragma once

#include "engine/base/Color.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

// Fades the outgoing scene to a colour (black by default) during the first half, then the
// incoming scene in from it during the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    const Color3B& getFadeColor() const { return m_fadeColor; }
    // Opacity of the colour overlay now: 0 -> 255 over the first half, 255 -> 0 over the second.
    std::uint8_t getOverlayOpacity() const;

    // Shows the outgoing scene in the first half and the incoming scene in the second, then
    // the overlay (see draw).
    void visit(Canvas* canvas, const AffineTransform& parentTransform) override;
    // The colour overlay over the whole window; filled in by the canvas.
    void draw(Canvas* canvas, const AffineTransform& transform) override;

private:
    Color3B m_fadeColor = Color3B::BLACK;
};

}  // namespace engine
