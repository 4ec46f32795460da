/*
 * Runs the room shown before or after a treatment: text, voices, then the way onward. init turns
 * the room id into a level index and starts loading the treatment layer, so loading overlaps with
 * the voices that onEnter starts, at once or after an advertisement cover. The voices' end and the
 * skip button both lead to enterRoom, which acts once and goes to the treatment or to the map. The
 * sound helper's end callback captures the room, so s_pSoundsCallbackOwner records which room must
 * withdraw it.
 */
#include "screens/LevelScene.h"

#include <cstdio>

#include "screens/MapScene.h"
#include "screens/SplashScreen.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Text.h"
#include "levels/CustomLevelLayer.h"
#include "libs/QZTouchableSprite.h"
#include "services/AdsTypes.h"

// Carries createScene's choice to the room's onEnter, which uses it up.
bool LevelScene::m_bIsShowCross = false;
// The room whose end callback is set. During a change of scene two rooms can exist, and the old
// one's destructor must not clear the callback of the new one.
LevelScene* LevelScene::s_pSoundsCallbackOwner = nullptr;

// Indexed by level index and passed as the second argument of getLevelLayer. Indices 2 and 4 share
// the value 3.
const int LevelScene::LEVEL_MODEL_LIST[LEVEL_COUNT] = {1, 2, 3, 4, 3, 0};

// The voice files are numbered by the treatments' places on the map, not by level index.
const std::vector<_SoundEffect> LevelScene::LEVEL_ENTER_VOICES[LEVEL_COUNT] = {
    {{"Sounds/LevelScene/Lv2_enter.mp3", 4.3f}, {"", 4.0f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv1_enter1.mp3", 4.2f}, {"Sounds/LevelScene/Lv1_enter2.mp3", 4.5f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv3_enter1.mp3", 4.5f}, {"Sounds/LevelScene/Lv3_enter2.mp3", 3.0f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv4_enter.mp3", 5.5f}, {"", 0.f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv5_enter.mp3", 4.5f}, {"", 0.f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv6_enter.mp3", 3.5f}, {"", 0.f}, {"", 0.f}},
};

// Rows follow the level index as in the briefing table: closing room 19 plays row 1.
const std::vector<_SoundEffect> LevelScene::LEVEL_FINISH_VOICES[LEVEL_COUNT] = {
    {{"Sounds/LevelScene/Lv2_finish1.mp3", 3.5f}, {"Sounds/LevelScene/Lv2_finish2.mp3", 3.4f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv1_finish1.mp3", 3.3f}, {"Sounds/LevelScene/Lv1_finish2.mp3", 3.4f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv3_finish1.mp3", 4.5f}, {"Sounds/LevelScene/Lv3_finish2.mp3", 3.5f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv4_finish.mp3", 6.0f}, {"", 0.f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv5_finish1.mp3", 4.0f}, {"Sounds/LevelScene/Lv5_finish2.mp3", 3.5f}, {"", 0.f}},
    {{"Sounds/LevelScene/Lv6_finish.mp3", 6.0f}, {"", 0.f}, {"", 0.f}},
};

// Both text lists are indexed by level index, so their order has to match the rows of the voice
// tables.
LevelScene::LevelScene()
    : m_briefings{
          "Use x-ray to check her chest, I think her chest bone is broken.",
          "Wrenna’s heart is damaged. Because her over used magic. I prepared a new heart for her, do the heart "
          "transplant surgery now doctor!",
          "She stay in snow too long, her right knee is frostbite. Open her knee and suck out the liquid, doctor.",
          "There is something wrong with her molar. Open her mouth and take out the lesion molar, doctor.",
          "Give Wrenna a blood draw, find out any possible disease.",
          "She caught a cold, give her an injection, doctor!",
      },
      m_closings{
          "Good job doctor! The Wrenna can’t walk. There must be something wrong with her knees. Please check it.",
          "Amazing job,you bring her to life, doctor! There is something wrong with her chest, please check it.",
          "Well done, doctor! She can walk now! But her face is so bloated. That may be a dental problem. Please "
          "check it.",
          "Thank you doctor!Wrenna seems well, but I think she still needs a blood check to confirm.",
          "Nice work, doctor! Her white bloodcells are out of limited, I think she caught a cold, give her an "
          "injection, doctor!",
          "Congratulations, doctor! Wrenna has been fully cured. She can go home now!",
      } {}

// The callback goes first because it captures this room. The layer is still held here if the room
// never handed it over, for instance when a closing room went to the map.
LevelScene::~LevelScene() {
    releaseSoundsEndCallback();
    engine::safeRelease(m_pPreparedLayer);
    m_pPreparedLayer = nullptr;
}

// Accepts 0-5 for briefings and 18-23 for closings; 6, 17 and 24 are refused. The ids index fixed
// arrays later, so init checks them here first.
bool LevelScene::isValidRoomId(unsigned int id) {
    return id < static_cast<unsigned int>(LEVEL_COUNT) ||
           (id >= CLOSING_ROOM_BASE && id < CLOSING_ROOM_BASE + static_cast<unsigned int>(LEVEL_COUNT));
}

engine::Scene* LevelScene::createScene(int id, bool showCross) {
    engine::Scene* scene = engine::Scene::create();
    m_bIsShowCross = showCross;
    // Checked while still signed: as an unsigned int, -1 would become a huge id. A refused id
    // gives a scene with no room in it, not null.
    if (id < 0) {
        engine::log("LevelScene: no clinic room %d", id);
        return scene;
    }
    if (LevelScene* room = createClinicRoom(static_cast<unsigned int>(id))) scene->addChild(room);
    return scene;
}

LevelScene* LevelScene::createClinicRoom(unsigned int id) {
    return engine::createWithInit<LevelScene>(id);
}

bool LevelScene::init(unsigned int id) {
    if (!isValidRoomId(id)) {
        engine::log("LevelScene: no clinic room %u (rooms are 0-5 and 18-23)", id);
        return false;
    }
    m_iRoomId = id;
    // Room 20 is the closing of level index 2, whose briefing is room 2.
    if (id >= CLOSING_ROOM_BASE) {
        m_bClosing = true;
        m_iLevelIndex = static_cast<int>(id - CLOSING_ROOM_BASE);
    }
    if (!initWithFile(kLayoutFile)) return false;
    if (!m_bClosing) m_iLevelIndex = static_cast<int>(id);

    // Needs m_iLevelIndex, so it follows both places that set it.
    loadLevelRes();

    char background[64];
    // Background pictures are numbered from 1: level index 0 takes number 1.
    std::snprintf(background, sizeof background, kBackgroundFormat, m_iLevelIndex + 1);
    setBackground(background);

    if (m_pBackground) {
        m_pMaskBlack = engine::Sprite::create("LevelScene/mask_black.png");
        if (m_pMaskBlack) {
            m_pMaskBlack->setPosition(0.f, 0.f);
            m_pBackground->addChild(m_pMaskBlack);
        }
        // Added after the mask to the same parent with the same order, so the doctor is drawn over
        // it.
        m_pDoctor = engine::Sprite::create("LevelScene/doctor.png");
        if (m_pDoctor) {
            m_pDoctor->setPosition(200.f, 400.f);
            m_pBackground->addChild(m_pDoctor);
        }
    }

    if (auto* text = dynamic_cast<engine::ui::Text*>(findUIChildByName("text")))
        text->setString(m_bClosing ? m_closings[m_iLevelIndex] : m_briefings[m_iLevelIndex]);
    else
        engine::log("LevelScene: the layout %s has no text \"text\"", kLayoutFile);
    return true;
}

void LevelScene::loadLevelRes() {
    // The previous scene still runs, so its pictures stay.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // Comes after the sprite frames: a cached frame holds its texture, which counts as unused only
    // once the frame is gone.
    engine::TextureCache::getInstance()->removeUnusedTextures();

    engine::safeRelease(m_pPreparedLayer);
    m_pPreparedLayer = CustomLevelLayer::getLevelLayer(m_iLevelIndex, LEVEL_MODEL_LIST[m_iLevelIndex]);
    if (!m_pPreparedLayer) {
        engine::log("LevelScene: treatment %d has no level layer; the room leads to the map", m_iLevelIndex);
        return;
    }
    // The layer has no parent until enterRoom puts it into a scene; this reference keeps it alive
    // through the voices. enterRoom or the destructor gives it back.
    m_pPreparedLayer->retain();
    m_pPreparedLayer->loadResourcesAsync();
}

void LevelScene::onEnter() {
    QZWidgetLayer::onEnter();
    // playSounds tells the two kinds apart by the id, so a closing passes its room id, such as 20,
    // and a briefing its level index, such as 2.
    const int voices = m_bClosing ? static_cast<int>(m_iRoomId) : m_iLevelIndex;
    if (!m_bIsShowCross) {
        playSounds(voices);
        return;
    }
    // Reset before the cover is made, so entering again does not bring a second one.
    m_bIsShowCross = false;
    SplashScreen* cover = SplashScreen::create(ADS_CROSSPROMO);
    if (!cover) {
        engine::log("LevelScene: no advertisement cover; the voices play at once");
        playSounds(voices);
        return;
    }
    // The cover is a child of the room: it never outlives it.
    cover->setCloseCallback([this, voices] { playSounds(voices); });
    addChild(cover, 400);
    cover->loadAdOnly();
}

// Plays one row and arranges for enterRoom to follow. Id 2 gives briefing row 2, id 20 closing row
// 2. An id outside both ranges sets no callback, which leaves the skip button as the way on.
void LevelScene::playSounds(int id) {
    const bool briefing = id < static_cast<int>(CLOSING_ROOM_BASE);
    const int row = briefing ? id : id - static_cast<int>(CLOSING_ROOM_BASE);
    if (row < 0 || row >= LEVEL_COUNT) {
        engine::log("LevelScene: no voices for %d", id);
        return;
    }
    AudioHelper* audio = AudioHelper::getInstance();
    audio->playSounds(briefing ? LEVEL_ENTER_VOICES[row] : LEVEL_FINISH_VOICES[row]);
    s_pSoundsCallbackOwner = this;
    audio->setSoundsEndCallback([this] {
        // Cleared before enterRoom, whose releaseSoundsEndCallback then returns early. Otherwise
        // it would replace the callback while that callback is still running.
        s_pSoundsCallbackOwner = nullptr;
        enterRoom();
    });
}

void LevelScene::releaseSoundsEndCallback() {
    // Another room may have set its own callback since; that one stays.
    if (s_pSoundsCallbackOwner != this) return;
    s_pSoundsCallbackOwner = nullptr;
    AudioHelper::getInstance()->setSoundsEndCallback(nullptr);
}

void LevelScene::enterRoom() {
    // Once: the voices' end and the skip button may both ask.
    if (m_bEntered || m_bLeavingToMap) return;
    // After a skip the voices must not call back into a room that is already leaving.
    releaseSoundsEndCallback();
    // A briefing without a treatment layer takes the same way out as a closing.
    if (m_bClosing || !m_pPreparedLayer) {
        m_bLeavingToMap = true;
        backToMapScene();
        return;
    }
    m_bEntered = true;
    engine::Scene* scene = engine::Scene::create();
    // Added before the release below: this room's reference may be the last one, and dropping it
    // first would destroy the layer.
    scene->addChild(m_pPreparedLayer);
    m_pPreparedLayer->release();  // the scene holds the layer now
    m_pPreparedLayer = nullptr;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, scene));
}

void LevelScene::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        AudioHelper::getInstance()->playSound(kButtonSound);
        return;
    }
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget || widget->getName() != "btn_skip") return;
    // The voices are silenced before the scene changes; the flags in enterRoom absorb a second
    // request.
    AudioHelper::getInstance()->stopAllSound();
    enterRoom();
}

void LevelScene::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

// Adds a picture button that does the same as "btn_skip". The handler can capture the button
// because the button is a child of this room.
void LevelScene::showCloseBtn() {
    if (!m_pBackground) return;
    namespaceQZ::QZTouchableSprite* button =
        namespaceQZ::QZTouchableSprite::create("LevelScene/story_btn.png");
    if (!button) return;
    button->setPosition(200.f, 560.f);
    button->setScale(1.f);
    addChild(button);
    button->runAction(engine::ScaleTo::create(0.4f, 1.f));
    button->setTouchEnable(
        [this, button](engine::Touch* touch, engine::Event*) {
            const engine::Size& size = button->getContentSize();
            // Compared in the button's own coordinates, so its position and scale need no separate
            // handling. A touch outside returns false and is not claimed.
            const engine::Vec2 p = button->convertTouchToNodeSpace(touch);
            if (!engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(p)) return false;
            AudioHelper::getInstance()->stopAllSound();
            enterRoom();
            return true;
        },
        nullptr, nullptr, nullptr);
}

void LevelScene::backToMapScene() {
    engine::Scene* map = MapScene::createScene();
    if (!map) {
        engine::log("LevelScene: the map could not be made");
        return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, map));
}

// Answers from the level layer's own record, not from the m_iLevelIndex of a room.
int LevelScene::currentLevelIndex() {
    return CustomLevelLayer::getCurrentLevelIndex();
}
