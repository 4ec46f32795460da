#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Draws its children only where its stencil node draws (or, inverted, where it does not).
// The stencil is not a child: it is drawn with this node's transform into the stencil mask
// only, and it enters and exits with this node. Alpha threshold: stencil pixels whose alpha is
// not above it stay closed; the default 1 opens the whole shape the stencil draws (a sprite's
// rectangle). Without a stencil (or with a hidden one) nothing is open: the children are not
// drawn, or, inverted, drawn unclipped.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return m_stencil; }
    // Retained.
    virtual void setStencil(Node* stencil);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    void visit(Canvas* canvas, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

protected:
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    ClippingNode() = default;

    Node* m_stencil = nullptr;  // retained
    float m_alphaThreshold = 1.f;
    bool m_inverted = false;
};

}  // namespace engine
