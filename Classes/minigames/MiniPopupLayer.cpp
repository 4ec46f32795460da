/*
 * Lifts a pop-up's layout one visible height above its resting place while the pop-up is being
 * made, and lets it fall back when the pop-up enters the scene. Both halves use the same height,
 * so initPopup() has to run before the pop-up enters.
 */
#include "minigames/MiniPopupLayer.h"

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/ui/Widget.h"
#include "libs/VisibleRect.h"

namespace {
constexpr float kDropSeconds = 2.0f;
}  // namespace

bool MiniPopupLayer::initPopup(const char* layoutFile, MiniGameLayer* game) {
    if (!initWithFC(layoutFile, DEFAULT_COLOR)) return false;
    m_pGameLayer = game;
    if (m_pRootWidget) {
        m_pRootWidget->setEnabled(false);
        m_pRootWidget->setPosition(m_pRootWidget->getPosition() +
                                   engine::Vec2(0.f, VisibleRect::visibleSize().height));
    }
    return true;
}

void MiniPopupLayer::onEnter() {
    CoverLayer::onEnter();
    playEnterAnim();
}

void MiniPopupLayer::playEnterAnim() {
    // A second entry must not replay the drop: the target is worked out from the current position,
    // so a layout that has landed would be sent another whole height down.
    if (m_bEntered) return;
    m_bEntered = true;
    AudioHelper::getInstance()->playSound("Sounds/Public/pop_up_open.mp3", false);
    engine::ui::Widget* root = m_pRootWidget;
    if (!root) return;
    // With a visible height of 960 and a resting place at y 0, the layout waits at 960 and the
    // target is 960 - 960 = 0.
    const engine::Vec2 place = root->getPosition() - engine::Vec2(0.f, VisibleRect::visibleSize().height);
    root->runAction(
        engine::Sequence::create(engine::EaseBounceOut::create(engine::MoveTo::create(kDropSeconds, place)),
                                 engine::CallFuncN::create([](engine::Node* node) {
                                     static_cast<engine::ui::Widget*>(node)->setEnabled(true);
                                 })));
}
