/*
 * Builds the three stacked sub-layers of a screen and ties its back key to the time it is on
 * stage. init makes the sub-layers that the addTo methods later fill, onEnter and onExit register
 * and unregister the layer as a key delegate, and onBackKeyDown hands the key to the function
 * stored by setBackFunc.
 */
#include "libs/CFLayer.h"

#include "engine/base/Log.h"

CFLayer::~CFLayer() = default;

bool CFLayer::init() {
    if (!engine::Layer::init()) return false;
    m_backFunc = nullptr;
    m_pBgLayer = engine::Layer::create();
    m_pContentLayer = engine::Layer::create();
    m_pUILayer = engine::Layer::create();
    if (!m_pBgLayer || !m_pContentLayer || !m_pUILayer) return false;
    m_pBgLayer->setPosition(engine::Vec2::ZERO);
    m_pContentLayer->setPosition(engine::Vec2::ZERO);
    m_pUILayer->setPosition(engine::Vec2::ZERO);
    addChild(m_pBgLayer, 0);
    addChild(m_pContentLayer, 50);
    addChild(m_pUILayer, 100);
    return true;
}

void CFLayer::onEnter() {
    engine::Layer::onEnter();
    KeypadDispatchCenter::getInstance()->addDelegate(this);
}

void CFLayer::onExit() {
    engine::Layer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

bool CFLayer::onBackKeyDown() {
    if (!m_backFunc) return false;
    // Copy: the back function may replace itself.
    std::function<bool()> func = m_backFunc;
    return func();
}

void CFLayer::setBackFunc(std::function<bool()> func) { m_backFunc = std::move(func); }

void CFLayer::addToBgLayer(engine::Node* node, int zOrder, int tag) {
    // Does nothing before init has made the sub-layer.
    if (m_pBgLayer) m_pBgLayer->addChild(node, zOrder, tag);
}

void CFLayer::addToContentLayer(engine::Node* node, int zOrder, int tag) {
    if (m_pContentLayer) m_pContentLayer->addChild(node, zOrder, tag);
}

void CFLayer::addToUILayer(engine::Node* node, int zOrder, int tag) {
    if (m_pUILayer) m_pUILayer->addChild(node, zOrder, tag);
}

bool CFLayer::isNodeVisiable(engine::Node* node) {
    // Climbs from the node itself to the root and stops at the first hidden one; a null node skips
    // the loop and answers false.
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}
