/*
 * Fills two pop-ups from a level layer's state, one for the end of a scene and one for the list of
 * its tools, and animates them in. In both, init loads the layout, sets up the slots and puts the
 * moving part in its starting state, and onEnter starts the animation once. The root widget is
 * disabled in init and enabled again by the last step of the animation, so a chain that breaks off
 * leaves the buttons dead. In FinishLayer the queue m_doneMarks carries the marks from init to
 * playCoinAnim, which uses up one per round.
 */
#include "levels/CustomLevelLayerPopups.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "levels/CustomLevelLayer.h"
#include "libs/VisibleRect.h"

namespace {
const char* const kButtonSound = "Sounds/Public/button.mp3";
const char* const kCloseSound = "Sounds/Public/pop_up_close.mp3";

// The pattern must take exactly one int. Results are cut at 63 characters, more than the longest
// pattern used here, the celebration plist path, needs.
std::string format(const char* pattern, int a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

// A sender that is not a widget, or is null, gets the ordinary button sound, because the cast then
// yields null.
void playButtonSound(engine::Ref* sender) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    const bool close = widget && widget->getName() == "btn_close";
    AudioHelper::getInstance()->playSound(close ? kCloseSound : kButtonSound);
}

// Hides the parent rather than the image, so everything else placed in the same slot goes with it.
void hideSlotOf(engine::ui::Widget* image) {
    if (image && image->getParent()) image->getParent()->setVisible(false);
}

// Accepts either kind of text widget. A null or differently typed widget fails both casts and is
// left alone, so callers pass the result of a name lookup unchecked.
void setText(engine::ui::Widget* widget, const std::string& text) {
    if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(widget)) bm->setString(text);
    else if (auto* plain = dynamic_cast<engine::ui::Text*>(widget)) plain->setString(text);
}
}  // namespace

FinishLayer* FinishLayer::create(CustomLevelLayer* level, bool /*flag*/) {
    return engine::createWithInit<FinishLayer>(level);
}

FinishLayer::~FinishLayer() = default;

bool FinishLayer::init(CustomLevelLayer* level) {
    if (!level || !initWithFC(kLayout, DEFAULT_COLOR)) return false;
    m_pLevelLayer = level;
    m_pBox = findUIChildByName("box_l");
    if (!m_pBox) {
        engine::log("FinishLayer: %s has no box_l", kLayout);
        return false;
    }
    // Both indices count from 0 and the key from 1: level index 0 with scene index 2 gives
    // "level1_3". The same key names the row of the level table and the folder part of the tool
    // frames.
    char key[32];
    std::snprintf(key, sizeof key, "level%d_%d", CustomLevelLayer::getCurrentLevelIndex() + 1,
                  level->getSceneIndexValue() + 1);
    if (CustomLevelLayer::LEVEL_INFO.find(key) == CustomLevelLayer::LEVEL_INFO.end())
        engine::log("FinishLayer: the level table has no row %s; its rewards read 0", key);
    // Runs over all the slots, not just the tools, so that spare ones get hidden: with 4 tools,
    // slots 5 and 6 disappear. A tool beyond kSlots has no place in the pop-up.
    for (int k = 1; k <= kSlots; ++k) {
        engine::ui::Widget* image = findUIChildByName(format("rewards_%d", k));
        if (k > level->getToolsNumber()) {
            hideSlotOf(image);
            continue;
        }
        const int reward = CustomLevelLayer::getToolReward(key, k);
        if (auto* view = dynamic_cast<engine::ui::ImageView*>(image))
            view->loadTexture(std::string(key) + "/tools_" + std::to_string(k) + ".png", engine::ui::TextureResType::PLIST);
        setText(findUIChildByName(format("text_rewards_%d", k)), std::to_string(reward));
        auto* mark = dynamic_cast<engine::ui::ImageView*>(findUIChildByName(format("icon_done_%d", k)));
        if (!mark) continue;
        // Marks go by count, not by which tool was done: with a count of 2, marks 1 and 2 are
        // shrunk and queued, and the rest are hidden. A reward is added only in this branch, so a
        // slot without a mark adds no coins.
        if (level->getDoneToolCount() < k) {
            mark->setVisible(false);
        } else {
            mark->setScale(0.f);
            m_doneMarks.pushBack(mark);
            // Saturates: rewards of a large level table must not wrap the sum.
            m_iEarnedCoins = static_cast<int>(
                std::clamp<long long>(static_cast<long long>(m_iEarnedCoins) + reward, INT_MIN, INT_MAX));
        }
    }
    m_pCoin = engine::Sprite::create("Levels/coins.png");
    if (!m_pCoin) return false;
    m_pCoin->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    addChild(m_pCoin, 101);
    // Parked off the corner until playCoinAnim places it at a mark.
    m_pCoin->setPosition(-100.f, -100.f);
    if (level->isGameFinish())
        if (engine::ui::Widget* close = findUIChildByName("btn_close")) close->setVisible(false);
    // Buttons stay dead until playCoinAnim finds its queue empty. The box is shrunk about its
    // centre, which is the state playEnterAnim grows it from.
    m_pRootWidget->setEnabled(false);
    m_pBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_pBox->setScale(0.f);
    return true;
}

void FinishLayer::onEnter() {
    CoverLayer::onEnter();
    playEnterAnim();
}

void FinishLayer::playEnterAnim() {
    // Set on the first run, so entering the stage again neither replays the sound nor starts a
    // second coin chain on the same queue.
    if (m_bEnterAnimPlayed) return;
    m_bEnterAnimPlayed = true;
    playParticles();
    m_pBox->runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(1.0f, 1.0f)),
                                               engine::CallFunc::create([this]() { playCoinAnim(); })));
    AudioHelper::getInstance()->playSound("Sounds/Public/complete.mp3");
}

void FinishLayer::playParticles() {
    // Done tools whose rewards add up to 0 bring no celebration.
    if (m_iEarnedCoins < 1) return;
    const engine::Rect r(m_pBox->getWorldPosition(), m_pBox->getContentSize());
    const engine::Vec2 corners[5] = {{r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMinY()},
                                     {r.getMaxX(), r.getMinY()}, {r.getMidX(), r.getMidY()}};
    for (int i = 1; i <= 5; ++i) {
        // The file number and the corner share one index, so a file that fails to load leaves its
        // own spot empty and the others keep theirs.
        auto* particle = engine::ParticleSystemQuad::create(format("Levels/particles/celebration_%d.plist", i));
        if (!particle) continue;
        particle->setPosition(convertToNodeSpace(corners[i - 1]));
        addChild(particle, 0);
    }
}

// One round per queued mark: the mark grows for 0.4 s, the coin moves for 0.2 s, and
// playLoadingBarAnim calls back in here. Three marks take about 1.8 s after the box has opened,
// then the empty queue enables the buttons.
void FinishLayer::playCoinAnim() {
    if (m_doneMarks.empty()) {
        m_pRootWidget->setEnabled(true);
        return;
    }
    engine::ui::ImageView* mark = m_doneMarks.front();
    const engine::Vec2 p = convertToNodeSpace(mark->getWorldPosition() - engine::Vec2(20.f, 5.f));
    // The sequence runs on the mark, so the coin's part is wrapped to act on m_pCoin while still
    // taking its turn in the mark's order.
    auto* coin = engine::TargetedAction::create(
        m_pCoin, engine::Sequence::create(engine::Hide::create(), engine::Place::create(p),
                                          engine::MoveTo::create(0.2f, m_coinTarget)));
    mark->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleTo::create(0.4f, 1.0f)),
        engine::CallFunc::create([]() { AudioHelper::getInstance()->playSound("Sounds/Public/coinend.mp3"); }), coin,
        engine::CallFuncN::create([this](engine::Node* node) { playLoadingBarAnim(node); })));
    // Taken off before the sequence can call back, so the next round starts with the next mark.
    m_doneMarks.erase(0);
}

void FinishLayer::playLoadingBarAnim(engine::Node* /*node*/) { playCoinAnim(); }

void FinishLayer::saveAndSkip() {
    engine::NotificationCenter::getInstance()->postNotification("REFREASH_UI", nullptr);
    engine::log("------->>>>>>1");
    m_pLevelLayer->skip();
    engine::log("------->>>>>>2");
}

// Acts on release only, and a widget with neither name still closes the pop-up. Resume or skip
// comes before closeCoverLayer, while this object is still held by self.
void FinishLayer::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        playButtonSound(sender);
        return;
    }
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    // skip() may stack the next scene; this pop-up closes after it either way.
    engine::RefPtr<FinishLayer> self(this);
    if (widget->getName() == "btn_close") m_pLevelLayer->resumeGame();
    else if (widget->getName() == "btn_ok") saveAndSkip();
    closeCoverLayer(this);
}

AchievementLayer* AchievementLayer::create(CustomLevelLayer* level) {
    return engine::createWithInit<AchievementLayer>(level);
}

AchievementLayer::~AchievementLayer() = default;

bool AchievementLayer::init(CustomLevelLayer* level) {
    if (!level || !initWithFC(kLayout, DEFAULT_COLOR)) return false;
    const unsigned int tools = static_cast<unsigned int>(level->getToolsNumber());
    // Same slot rules as in FinishLayer, without rewards: slots past the number of tools are
    // hidden, and marks above the done count are switched off.
    for (int k = 1; k <= 6; ++k) {
        engine::ui::Widget* image = findUIChildByName(format("tool_%d", k));
        if (static_cast<unsigned int>(k) > tools) {
            hideSlotOf(image);
            continue;
        }
        char frame[48];
        std::snprintf(frame, sizeof frame, "level%d_%d/tools_%d.png", CustomLevelLayer::getCurrentLevelIndex() + 1,
                      level->getSceneIndexValue() + 1, k);
        if (auto* view = dynamic_cast<engine::ui::ImageView*>(image)) view->loadTexture(frame, engine::ui::TextureResType::PLIST);
        if (engine::ui::Widget* mark = findUIChildByName(format("icon_done_%d", k)))
            if (level->getDoneToolCount() < k) mark->setVisible(false);
    }
    // Raised by one visible height; onEnter moves it down by the same amount, so it lands where
    // the layout put it. Change both together.
    m_pRootWidget->setPositionY(m_pRootWidget->getPositionY() + VisibleRect::visibleSize().height);
    m_pRootWidget->setEnabled(false);
    return true;
}

void AchievementLayer::onEnter() {
    CoverLayer::onEnter();
    if (m_bEnterAnimPlayed) return;
    m_bEnterAnimPlayed = true;
    const float height = VisibleRect::visibleSize().height;
    // Input comes back only after the 2 s drop, so the close button cannot be used while the panel
    // is still bouncing.
    m_pRootWidget->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(engine::MoveBy::create(2.0f, engine::Vec2(0.f, -height))),
        engine::CallFunc::create([this]() { m_pRootWidget->setEnabled(true); })));
    AudioHelper::getInstance()->playSound("Sounds/Public/pop_up_open.mp3");
}

void AchievementLayer::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        playButtonSound(sender);
        return;
    }
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (type == engine::ui::Widget::TouchEventType::ENDED && widget && widget->getName() == "btn_close")
        closeCoverLayer(this);
}
