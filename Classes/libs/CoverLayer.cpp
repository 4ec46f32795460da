#include "libs/CoverLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/LayerColor.h"
#include "libs/BackStack.h"

namespace namespaceQZ {

const engine::Color4B CoverLayer::DEFAULT_COLOR(0, 0, 0, 204);

CoverLayer* CoverLayer::create() { return engine::createWithInit<CoverLayer>(); }

CoverLayer* CoverLayer::create(const engine::Color4B& color) {
    auto* cover = new (std::nothrow) CoverLayer();
    if (cover && cover->initWithColor(color)) {
        cover->autorelease();
        return cover;
    }
    delete cover;
    return nullptr;
}

CoverLayer* CoverLayer::create(const std::string& file) { return create(file, DEFAULT_COLOR); }

CoverLayer* CoverLayer::create(const std::string& file, const engine::Color4B& color) {
    auto* cover = new (std::nothrow) CoverLayer();
    if (cover && cover->initWithFC(file, color)) {
        cover->autorelease();
        return cover;
    }
    delete cover;
    return nullptr;
}

CoverLayer::~CoverLayer() {
    // A cover that leaves without closeCoverLayer (its scene replaced, removed directly) must not
    // stay on the stack: the covers below it could never close.
    if (BackStack* stack = BackStack::peekInstance()) stack->removeBackLayer(this);
    engine::safeRelease(m_pTouchListener);
}

bool CoverLayer::init() { return initWithColor(DEFAULT_COLOR); }

bool CoverLayer::initWithColor(const engine::Color4B& color) { return initWithFC(std::string(), color); }

bool CoverLayer::initWithFC(const std::string& file, const engine::Color4B& color) {
    const bool loaded = file.empty() ? QZWidgetLayer::init() : QZWidgetLayer::initWithFile(file);
    if (!loaded) return false;
    BackStack::getInstance()->pushBackLayer(this);

    if (engine::LayerColor* tint = engine::LayerColor::create(color)) addToBgLayer(tint, 0, 0);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return true;
    listener->setSwallowTouches(true);
    // The cover's own flag, not its ancestors': a hidden cover lets touches through.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isVisible(); };
    engine::safeRelease(m_pTouchListener);
    m_pTouchListener = listener;
    m_pTouchListener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void CoverLayer::setCloseCallback(const CloseCallback& callback) { m_closeCallback = callback; }

void CoverLayer::uiButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void CoverLayer::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

void CoverLayer::closeCoverLayer(engine::Ref*) {
    BackStack* stack = BackStack::getInstance();
    if (stack->getTopBackLayer() != this) return;
    stack->popBackLayer();
    // The callback may drop the last other reference (its owner removing us, a scene change).
    engine::RefPtr<CoverLayer> self(this);
    if (m_closeCallback) {
        CloseCallback callback = m_closeCallback;  // it may replace itself
        callback(this);
    }
    removeFromParentAndCleanup(true);
}

}  // namespace namespaceQZ
