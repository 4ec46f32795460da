#pragma once

#include <functional>

#include "AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/ui/Widget.h"
#include "libs/VisibleRect.h"

// The pause and game-over pop-ups keep their layout one visible height above its place, disabled,
// until they enter; then it drops back with a bounce over 2 s and is enabled.
namespace mini_popup {

constexpr float kDropSeconds = 2.0f;

inline void liftLayout(engine::ui::Widget* root) {
    if (!root) return;
    root->setEnabled(false);
    root->setPosition(root->getPosition() + engine::Vec2(0.f, VisibleRect::visibleSize().height));
}

inline void dropLayout(engine::ui::Widget* root) {
    AudioHelper::getInstance()->playSound("Sounds/Public/pop_up_open.mp3", false);
    if (!root) return;
    const engine::Vec2 place = root->getPosition() - engine::Vec2(0.f, VisibleRect::visibleSize().height);
    root->runAction(
        engine::Sequence::create(engine::EaseBounceOut::create(engine::MoveTo::create(kDropSeconds, place)),
                                 engine::CallFuncN::create([](engine::Node* node) {
                                     static_cast<engine::ui::Widget*>(node)->setEnabled(true);
                                 })));
}

}  // namespace mini_popup
