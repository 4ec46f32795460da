/*
 * Shows a game's tip, waits for a tap, then counts down and closes. Control runs through a chain
 * of callbacks: once the scene has been entered the icon grows, its end starts the box, and the
 * end of that sets m_bReady, starts the voice-overs and lets onTap() begin the countdown.
 * countDown() then calls itself again through an action after each picture, with m_iCountDown
 * holding its place. An unknown game index gives an empty tip and no voice-over, but the countdown
 * still runs.
 */
#include "minigames/MiniTipsLayer.h"

#include <vector>

#include "app/AudioHelper.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "libs/VisibleRect.h"

namespace {

const char* const TIPS[] = {
    "Superman is saving the world! Tap the screen to make the superman fly as far as possible.",
    "Use your finger to tap the lotus leaf. Watch out the steps!",
    "Keep all the tools in right order.  Sort out the items and make sure they all put into the right order.",
    "Watch out! Hit the bad guy and be careful bombs!",
};

struct VoiceOver {
    const char* file;  // empty: no entry
    float wait;        // seconds from its start to the next entry
};

// One row for each game, in the order of TIPS. Indexes are checked against the length of TIPS
// alone, so a tip added without a row here would make playSounds() read past the end of this
// table.
const VoiceOver VOICE_OVERS[][2] = {
    {{"Levels/VoiceOver/mini_superman.mp3", 7.0f}, {"", 0.f}},
    {{"Levels/VoiceOver/mini_frog.mp3", 4.0f}, {"", 0.f}},
    {{"Levels/VoiceOver/mini_sort_1.mp3", 3.0f}, {"Levels/VoiceOver/mini_sort_2.mp3", 4.0f}},
    {{"Levels/VoiceOver/mini_mouse.mp3", 4.0f}, {"", 0.f}},
};

constexpr int kGames = static_cast<int>(sizeof TIPS / sizeof TIPS[0]);

bool knownGame(int index) {
    return index >= 0 && index < kGames;
}

}  // namespace

MiniTipsLayer* MiniTipsLayer::create(int gameIndex) {
    return engine::createWithInit<MiniTipsLayer>(gameIndex);
}

MiniTipsLayer::~MiniTipsLayer() = default;

std::string MiniTipsLayer::getTipText(int gameIndex) {
    return knownGame(gameIndex) ? TIPS[gameIndex] : "";
}

bool MiniTipsLayer::init(int gameIndex) {
    if (!initWithFC(kLayoutFile, DEFAULT_COLOR)) return false;
    // countDown() makes its sprites by frame name, which needs the frames to be in the cache by
    // then.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
    m_iGameIndex = gameIndex;
    if (!knownGame(gameIndex)) engine::log("MiniTipsLayer: no tip for game %d", gameIndex);

    if (auto* text = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_tips"))) {
        text->setFontSize(28.f);
        text->setString(getTipText(gameIndex));
    }
    // Replaces the cover's handler for the start of a touch, so that touches reach onTap().
    if (m_pTouchListener)
        m_pTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTap(touch, event);
        };

    m_pTipBox = findUIChildByName("box_tips");
    m_pIcon = findUIChildByName("icon_animal");
    if (!m_pTipBox || !m_pIcon) {
        engine::log("MiniTipsLayer: %s needs box_tips and icon_animal", kLayoutFile);
        return false;
    }
    // Both start at scale 0, the state playEnterAnim() grows them from. The box is not enabled
    // again here, since taps are handled by the layer's listener and not by the box.
    m_pTipBox->setScale(0.f);
    m_pTipBox->setEnabled(false);
    m_pIcon->setScale(0.f);
    return true;
}

// Starting here and not in onEnter() keeps the animation from playing unseen while a scene
// transition is still running.
void MiniTipsLayer::onEnterTransitionDidFinish() {
    CoverLayer::onEnterTransitionDidFinish();
    playEnterAnim();
}

void MiniTipsLayer::playEnterAnim() {
    if (m_bEntered) return;
    m_bEntered = true;
    AudioHelper::getInstance()->playSound("Sounds/Public/pop_up_open.mp3", false);
    engine::ui::Widget* box = m_pTipBox;
    m_pIcon->runAction(
        engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 1.f)),
                                 engine::CallFunc::create([this, box] {
                                     // Started from the icon's callback, so the two animations
                                     // follow one another and taps begin to count about 0.4 s
                                     // after the start.
                                     box->runAction(engine::Sequence::create(
                                         engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 1.f)),
                                         engine::CallFunc::create([this] {
                                             m_bReady = true;
                                             playSounds();
                                         })));
                                 })));
}

void MiniTipsLayer::playSounds() {
    if (!knownGame(m_iGameIndex)) return;
    std::vector<_SoundEffect> sounds;
    // The empty second slot of a game with one clip is skipped. Game 2 queues both of its clips,
    // the second starting 3 s after the first.
    for (const VoiceOver& entry : VOICE_OVERS[m_iGameIndex])
        if (entry.file[0] != '\0') sounds.emplace_back(entry.file, entry.wait);
    if (!sounds.empty()) AudioHelper::getInstance()->playSounds(sounds);
}

// Claims the touch whether or not it starts anything. A tap during the entry animation or the
// countdown finds m_bReady false and changes nothing.
bool MiniTipsLayer::onTap(engine::Touch*, engine::Event*) {
    if (m_bReady) {
        if (m_pRootWidget) m_pRootWidget->setVisible(false);
        m_pBgLayer->removeAllChildren();
        // Cuts off a voice-over that is still playing, so it does not run on under the countdown's
        // sounds.
        AudioHelper::getInstance()->stopSounds();
        countDown();
    }
    return true;
}

// Each call shows the picture for the current step and then lowers the step: 5 gives 3.png, 4
// gives 2.png, and so on to 1 for go.png. The sixth call finds 0 and closes the pop-up, about five
// seconds after the tap.
void MiniTipsLayer::countDown() {
    // Cleared at the first step, so another tap cannot start a second countdown beside this one.
    m_bReady = false;
    const char* picture = nullptr;
    const char* sound = nullptr;
    if (m_iCountDown >= 5) {
        picture = "3.png";
        sound = "MiniGames/Sounds/countdown.mp3";
    } else if (m_iCountDown == 4) {
        picture = "2.png";
        sound = "MiniGames/Sounds/countdown.mp3";
    } else if (m_iCountDown == 3) {
        picture = "1.png";
        sound = "MiniGames/Sounds/countdown.mp3";
    } else if (m_iCountDown == 2) {
        picture = "ready.png";
        sound = "Levels/VoiceOver/ready.mp3";
    } else if (m_iCountDown == 1) {
        picture = "go.png";
        sound = "Levels/VoiceOver/go.mp3";
    } else {
        closeCoverLayer();
        return;
    }

    auto next = engine::CallFunc::create([this] { countDown(); });
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture)) {
        sprite->setPosition(VisibleRect::center());
        addToUILayer(sprite, 0, -1);
        // 0.7 s in full view and 0.3 s of fading make up the step's second; the sprite is removed
        // before the next step adds its own.
        sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f),
                                                   engine::FadeOut::create(0.3f),
                                                   engine::RemoveSelf::create(), next));
    } else {
        // Without its picture the step still takes its second, so play always starts.
        engine::log("MiniTipsLayer: countdown picture %s is missing", picture);
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), next));
    }
    AudioHelper::getInstance()->playSound(sound, false);
    --m_iCountDown;
}
