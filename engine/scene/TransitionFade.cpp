/*
 * Draws a fade through a colour by showing one scene at a time under a full-screen overlay. Both
 * the choice of scene and the overlay's opacity follow from getProgress, so they switch together
 * at the halfway point, when the overlay is opaque.
 */
#include "engine/scene/TransitionFade.h"

#include <cmath>

#include "engine/render/Canvas.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new (std::nothrow) TransitionFade();
    if (t && t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    m_fadeColor = color;
    return true;
}

std::uint8_t TransitionFade::getOverlayOpacity() const {
    const float p = getProgress();
    // Progress 0.25 gives level 0.5 and opacity 128, as does 0.75; 0.5 gives 255.
    const float level = p < 0.5f ? p * 2.f : (1.f - p) * 2.f;
    return static_cast<std::uint8_t>(std::lround(level * 255.f));
}

void TransitionFade::visit(Canvas* canvas, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    Scene* shown = getProgress() < 0.5f ? m_outScene.get() : m_inScene.get();
    if (shown) shown->visit(canvas, parentTransform);
    // Skips TransitionScene::visit, which would draw both scenes; this one leads to draw for the
    // overlay.
    Scene::visit(canvas, parentTransform);
}

// The colour overlay over whichever scene is shown.
void TransitionFade::draw(Canvas* canvas, const AffineTransform&) {
    if (!canvas) return;
    // With opacity 128, a red of 200 goes in as 200 * 128 / 255 = 100.
    const unsigned a = getOverlayOpacity();
    // The canvas blends premultiplied colours.
    canvas->fillScreen(Color4B(static_cast<std::uint8_t>(m_fadeColor.r * a / 255),
                               static_cast<std::uint8_t>(m_fadeColor.g * a / 255),
                               static_cast<std::uint8_t>(m_fadeColor.b * a / 255), static_cast<std::uint8_t>(a)));
}

}  // namespace engine
