/*
 * Plays a timed chain that needs no touch, each step starting the next from a callback at the end
 * of an action sequence. The caption comes first, then the layout is removed and the body grows,
 * and last the stone lights up and the map scene is called. With a body this takes about 3.1 s:
 * 0.2 s for the caption, 0.9 s for the growth and 2 s of showing the stone. A missing body or an
 * unknown colour shortens or dims the show, but the way back is still taken.
 */
#include "levels/Level5/EnergyBallScene.h"

#include <cstdio>
#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levels/Level5/Level5Common.h"
#include "libs/AdapterScreen.h"

using engine::Vec2;

namespace {

// The voice to play at an index, and the caption after it.
const char* const kVoices[] = {"S_VOICE_ENERGY",
                               "Congratulations!  You get an energy stone.  Let's try it on!"};
constexpr int kVoiceCount = 2;
// The wait after each voice, by voice index.
const float kPauses[] = {0.1f};

struct StoneColor {
    const char* name;
    int index;
};
// The index selects the stone's display on the bone, and index + 1 the particle file: "yellow" is
// 1 and uses ball2.plist. Changing a number here therefore changes both, and the bone's displays
// must stay in this order.
const StoneColor kColors[] = {{"blue", 0}, {"yellow", 1}, {"red", 2}, {"green", 3}, {"purple", 4}};

std::string formatted(const char* pattern, int n) {
    char buffer[128];
    // The number is passed twice so that a pattern may hold one or two %d; snprintf ignores a
    // surplus argument. With 3 the body path becomes "EnergyBall/f_body_3/f_body_3.ExportJson".
    // Results longer than 127 characters are cut.
    std::snprintf(buffer, sizeof buffer, pattern, n, n);
    return buffer;
}

}  // namespace

int EnergyBallScene::colorIndexOf(const std::string& color) {
    for (const StoneColor& c : kColors)
        if (color == c.name) return c.index;
    // The comparison is exact, including upper and lower case. showEnergyBall takes -1 as a colour
    // without a stone and still ends the scene.
    return -1;
}

engine::Scene* EnergyBallScene::createScene(int body, const std::string& color) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (EnergyBallScene* layer = create(body, color)) scene->addChild(layer);
    return scene;
}

EnergyBallScene* EnergyBallScene::create(int body, const std::string& color) {
    auto* layer = new (std::nothrow) EnergyBallScene(color);
    if (!layer) return nullptr;
    if (!layer->init(body)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

EnergyBallScene::~EnergyBallScene() {
    auto* data = engine::ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kDoctorFile);
    // The path is still empty when init gave up at the layout, since create deletes such a layer
    // through this destructor too.
    if (!m_bodyPath.empty()) data->removeArmatureFileInfo(m_bodyPath);
}

bool EnergyBallScene::init(int body) {
    if (!initWithUI(kLayoutFile)) return false;
    setBackground(kBackground);
    m_iModelIndex = body;
    m_bodyName = formatted("f_body_%d", body);
    m_bodyPath = formatted("EnergyBall/f_body_%d/f_body_%d.ExportJson", body);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/levels_images.plist",
                                                                     "Levels/levels_images.png");
    auto* data = engine::ArmatureDataManager::getInstance();
    // The armature data has to be registered before initModel creates the body from it by name. A
    // failed load is logged and not fatal, as the later steps check for a missing body.
    for (const std::string& file : {std::string(kDoctorFile), m_bodyPath})
        if (!data->addArmatureFileInfo(file)) engine::log("EnergyBallScene: %s is not loaded", file.c_str());
    initModel();
    playVoice(0.1f);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::CallFunc::create([]() {
                                           AudioHelper::getInstance()->playSound("Sounds/Public/done.mp3");
                                       })));
    removeMoreGameButton();
    return true;
}

void EnergyBallScene::initModel() {
    m_pBody = engine::Armature::create(m_bodyName);
    if (!m_pBody) {
        engine::log("EnergyBallScene: no body %s", m_bodyName.c_str());
        return;
    }
    m_pBody->setName("EnergyBall_body");
    _G_SetPosition(m_pBody, 320, 400, BORDER_DESIGN, BORDER_BOTTOM);
    addToContentLayer(m_pBody, 0, engine::Node::INVALID_TAG);
    // The body waits unseen until showEnergyUI. The stone is hidden by its own flag as well, so it
    // stays dark when the body is shown and appears only in showEnergyBall.
    m_pBody->setVisible(false);
    m_pBody->getAnimation()->play("Animation1");
    engine::Bone* stone = m_pBody->getBone("stone");
    if (engine::Node* display = stone ? stone->getDisplayRenderNode() : nullptr) display->setVisible(false);
}

void EnergyBallScene::onEnterTransitionDidFinish() {
    CustomLevelLayer::onEnterTransitionDidFinish();
    AudioHelper::getInstance()->playSound("Sounds/Level1/magic_zing.mp3");
}

void EnergyBallScene::playVoice(float delay) {
    // This runs twice. The first call, at index 0, speaks and then raises the index; the second
    // finds 1 and moves on to the body. The test also guards kPauses, whose single entry allows no
    // index but 0.
    if (m_voiceIndex > 0) {
        showEnergyUI();
        return;
    }
    const int index = m_voiceIndex;
    auto say = engine::CallFunc::create([this, index]() {
        const std::string voice = kVoices[index];
        if (voice.empty()) return;
        AudioHelper::getInstance()->playSound(voice);
        // The caption is the table entry after the voice, so the bound is checked on index + 1. A
        // layout without a "text" widget simply shows no caption.
        if (index + 1 < kVoiceCount)
            if (auto* text = dynamic_cast<engine::ui::Text*>(findUIChildByName("text")))
                text->setString(kVoices[index + 1]);
    });
    auto next = engine::CallFunc::create([this]() {
        ++m_voiceIndex;
        playVoice(0);
    });
    // With a delay of 0.1 s and a pause of 0.1 s, the next call comes 0.2 s after the start.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), say,
                                       engine::DelayTime::create(kPauses[index]), next));
}

void EnergyBallScene::showEnergyUI() {
    if (m_pRootWidget) {
        m_pRootWidget->removeFromParent();
        m_pRootWidget = nullptr;
        // The counters went with the layout; a later refresh must not reach them.
        m_pTextCoin = nullptr;
        m_pTextGem = nullptr;
    }
    // With no body there is nothing to grow, so the 0.9 s are left out and showEnergyBall only
    // arranges the return.
    if (!m_pBody) {
        showEnergyBall(getColorIndex());
        return;
    }
    m_pBody->setVisible(true);
    m_pBody->setScale(0.5f);
    m_pBody->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.9f, 1.f),
                                 engine::CallFunc::create([this]() { showEnergyBall(getColorIndex()); })));
}

void EnergyBallScene::showEnergyBall(int index) {
    engine::Bone* bone = m_pBody ? m_pBody->getBone("stone") : nullptr;
    auto* stone = bone ? dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode()) : nullptr;
    if (index < 0) {
        engine::log("EnergyBallScene: colour \"%s\" has no stone", m_color.c_str());
    } else if (stone) {
        stone->setVisible(true);
        bone->changeDisplayWithIndex(index, true);
        // The display is fetched again because the change of index may have put another node in
        // its place, and that node may still be hidden.
        engine::Node* shown = bone->getDisplayRenderNode();
        if (shown) shown->setVisible(true);
        // The burst sits at (30, 30) in the stone's own space, converted to world space. The old
        // display serves as the reference if the bone has none after the change.
        if (auto* particle =
                level5::addParticle(m_pContentLayer, formatted("EnergyBall/ball%d.plist", index + 1),
                                    (shown ? shown : stone)->convertToWorldSpace(Vec2(30, 30)), 50))
            particle->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    // Placed after the branches on purpose of flow: with or without a stone, the scene is left
    // after 2 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(2.f),
                                       engine::CallFunc::create([this]() { backToMapScene(false, 1); })));
}

void EnergyBallScene::initItems() {
    for (int n = 1; n <= 5; ++n)
        if (auto* rock = dynamic_cast<engine::ui::Button*>(findUIChildByName(formatted("rock_%d", n))))
            m_rocks.push_back(rock);
}

void EnergyBallScene::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        for (std::size_t i = 0; i < m_rocks.size(); ++i) {
            if (m_rocks[i] != sender) continue;
            engine::log("show energy ball");
            showEnergyBall(static_cast<int>(i));
            AudioHelper::getInstance()->playSound("Sounds/Level1/place.mp3");
            return;
        }
    }
    CustomLevelLayer::uiButtonCallback(sender, type);
}
