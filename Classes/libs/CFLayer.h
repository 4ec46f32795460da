#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "libs/KeypadDispatchCenter.h"

// The base of every screen: background, content and UI sub-layers (z 0, 50, 100) and the back
// key. While on stage the layer is registered with KeypadDispatchCenter.
class CFLayer : public engine::Layer, public KeypadDelegate {
public:
    CFLayer() = default;
    ~CFLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Runs the back function and answers its result; false when none is set.
    bool onBackKeyDown() override;
    virtual void setBackFunc(std::function<bool()> func);

    void addToBgLayer(engine::Node* node, int zOrder, int tag);
    void addToContentLayer(engine::Node* node, int zOrder, int tag);
    void addToUILayer(engine::Node* node, int zOrder, int tag);

    // True when the node and every ancestor up to the root are visible.
    bool isNodeVisiable(engine::Node* node);

protected:
    engine::Layer* m_pBgLayer = nullptr;       // child at z 0
    engine::Layer* m_pContentLayer = nullptr;  // child at z 50
    engine::Layer* m_pUILayer = nullptr;       // child at z 100
    std::function<bool()> m_backFunc;
};
