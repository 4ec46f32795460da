/*
 * Declares interval actions that move a node's opacity or colour to an absolute end value. The end
 * is fixed by init, while the start is filled in by startWithTarget, which must therefore run
 * before update. The fades to full and to zero reuse the general fade and differ in their end
 * value, copies and reverse.
 */
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

// Changes the target's own opacity (0-255; it does not cascade to children).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    ActionInterval* reverse() const override;  // none: logs, null

protected:
    std::uint8_t m_to = 255;
    // Overwritten at each start, so clone does not carry it over.
    std::uint8_t m_from = 255;
};

// Fades to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Hides the two-argument init, so that creating from a duration alone fixes the end opacity.
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    ActionInterval* reverse() const override;  // FadeOut
};

// Fades to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    ActionInterval* reverse() const override;  // FadeIn
};

// Changes the target's own colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    bool init(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override;  // none: logs, null

private:
    Color3B m_to;
    // The target's colour at the last start; white when started without a target.
    Color3B m_from;
};

}  // namespace engine
