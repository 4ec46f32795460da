/*
 * Shows the mini-game chooser, built in two stages. createWithGem returns a chooser that has only
 * a loading cover; when the cover closes, init builds the layout, clouds, button animations and
 * gem count. Pressing a game's button replaces the scene with that game, and a finished game
 * replaces itself with a new chooser carrying the gems earned. Since these steps replace scenes
 * and do not push them, one pop in leaveToPushingScene returns to the scene that opened the mini
 * games. Animation files are shared through the global armature manager, so the order of dropping
 * and loading them matters.
 */
#include "minigames/MiniGamesScene.h"

#include <algorithm>
#include <string>

#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "minigames/MiniGameLayer.h"
#include "screens/SplashScreen.h"
#include "app/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/ui/Text.h"
#include "libs/QZUtility.h"
#include "libs/VisibleRect.h"
#include "services/AdsManager.h"
#include "services/EventHelper.h"

namespace {

// The games' animation files: dropped when a chooser is made and loaded again behind its cover,
// so each chooser starts from the files on disk; they stay loaded for the game that follows.
const char* const GAME_ARMATURE_FILES[] = {
    "MiniGames/SuperMan/SuperMan.ExportJson",
    "MiniGames/Racing/car/car.ExportJson",
    "MiniGames/Mouse/Whac_A_Mole/Whac_A_Mole.ExportJson",
};

// The chooser's own animation files, dropped with it.
const char* const CHOOSER_ARMATURE_FILES[] = {
    "MiniGames/Animation/Animation_frog/Animation_frog.ExportJson",
    "MiniGames/Animation/Animation_tree/Animation_tree.ExportJson",
    "MiniGames/Animation/Animation_unify/Animation_unify.ExportJson",
};

// In load order.
const char* const LOADED_ARMATURE_FILES[] = {
    "MiniGames/Animation/Animation_frog/Animation_frog.ExportJson",
    "MiniGames/Animation/Animation_tree/Animation_tree.ExportJson",
    "MiniGames/Mouse/Whac_A_Mole/Whac_A_Mole.ExportJson",
    "MiniGames/Racing/car/car.ExportJson",
    "MiniGames/SuperMan/SuperMan.ExportJson",
    "MiniGames/Animation/Animation_unify/Animation_unify.ExportJson",
};

// Each row is a texture and then its plist, the order in which initAsync hands them to the cover.
const char* const SHEETS[][2] = {
    {"UI/0027_Vantor_Ui0.png", "UI/0027_Vantor_Ui0.plist"},
    {"UI/0027_Vantor_Ui1.png", "UI/0027_Vantor_Ui1.plist"},
    {"MiniGames/mini_public.png", "MiniGames/mini_public.plist"},
};

// One row ties a button of the layout to the animation shown on it and the game it starts.
// initAnimations and uiButtonCallback both walk these rows, so a new game button needs only a row,
// its animation file in the load list and an entry in the game table.
struct Choice {
    const char* button;
    const char* armature;
    float scale;
    const char* movement;  // null: the first movement only
    engine::Vec2 anchor;
    // Place in the button: (w / 2 + dx, h * fy + dy).
    float dx;
    float fy;
    float dy;
    // The index into the game table, also sent with the entry event.
    int game;
};

const Choice CHOICES[] = {
    {"choose_1", "SuperMan", 0.6f, "SuperMan_Flying", engine::Vec2(0.5f, 1.f), 0.f, 1.f, 0.f, 0},
    {"choose_2", "Animation_frog", 1.f, nullptr, engine::Vec2(0.5f, 0.5f), -28.f, 0.5f, 0.f, 1},
    {"choose_3", "Animation_unify", 1.f, nullptr, engine::Vec2(0.5f, 1.f), 0.f, 1.f, -20.f, 2},
    {"choose_4", "Whac_A_Mole", 0.6f, "A_appear", engine::Vec2(0.5f, 0.5f), 0.f, 0.5f, 30.f, 3},
};

// The parameter is an array of exactly three names, so a list of another length does not compile
// until this type is changed too.
void dropFiles(const char* const (&files)[3]) {
    engine::ArmatureDataManager* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : files) data->removeArmatureFileInfo(file);
}

}  // namespace

engine::Scene* MiniGamesScene::createScene() {
    MiniGamesScene* chooser = create();
    if (!chooser) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(chooser);
    return scene;
}

MiniGamesScene* MiniGamesScene::create() {
    return createWithGem(0);
}

// Neither the constructor nor initAsync shows the chooser's content yet, so a non-null result
// means only that loading has begun. Autorelease comes after success; on failure the object is
// still owned here and is deleted directly.
MiniGamesScene* MiniGamesScene::createWithGem(int newGems) {
    auto* chooser = new (std::nothrow) MiniGamesScene(newGems);
    if (chooser && chooser->initAsync()) {
        chooser->autorelease();
        return chooser;
    }
    engine::log("MiniGamesScene: the chooser could not be made");
    delete chooser;
    return nullptr;
}

void MiniGamesScene::replaceWithChooser(int newGems) {
    MiniGamesScene* chooser = createWithGem(newGems);
    if (!chooser) {
        // Without a chooser the player would be stuck in a finished game, so the way out is the
        // scene below.
        leaveToPushingScene();
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(chooser);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}

void MiniGamesScene::leaveToPushingScene() {
    // No chooser or game follows on this path, so the game animations, otherwise kept loaded
    // between the two, are dropped here.
    dropFiles(GAME_ARMATURE_FILES);
    engine::NotificationCenter::getInstance()->postNotification(kRefreshNotification);
    engine::Director::getInstance()->popScene();
    AudioHelper::getInstance()->playMusic(kBackMusic, true);
}

MiniGamesScene::MiniGamesScene(int newGems) : m_iNewGems(newGems) {
    // Runs before initAsync queues the same files. Dropping them after that would take away what
    // the cover has just loaded.
    dropFiles(GAME_ARMATURE_FILES);
}

MiniGamesScene::~MiniGamesScene() {
    // Only the chooser's own animations go. The game files must stay, because the game that
    // replaces this chooser uses them.
    dropFiles(CHOOSER_ARMATURE_FILES);
}

bool MiniGamesScene::initAsync() {
    // The base init is called by its qualified name on purpose: a plain init() would reach the
    // override below and build the layout before its sheets and animations are loaded.
    if (!QZWidgetLayer::init()) return false;
    // A chooser that brings gems, so one reached from a game that paid, gets the cover made with
    // ADS_INTERSTITIAL; with 0 gems it gets the plain one.
    SplashScreen* cover = m_iNewGems < 1 ? SplashScreen::create() : SplashScreen::create(ADS_INTERSTITIAL);
    if (!cover) return false;
    addChild(cover, COVER_Z);
    // The cover is this layer's child: it closes while the layer is alive.
    cover->setCloseCallback([this] { init(); });
    for (const auto& sheet : SHEETS)
        cover->loadImageAsync(sheet[0], sheet[1], SplashScreen::TEXTURE_WITH_PLIST);
    for (const char* file : LOADED_ARMATURE_FILES) cover->loadArmatureFileAsync(file);
    return true;
}

bool MiniGamesScene::init() {
    // A repeated call does not build a second layout; it only reports whether the first one had
    // its gem text.
    if (m_pRootWidget) return m_pGemText != nullptr;
    if (!initWidget(kLayoutFile)) return false;

    const engine::Rect visible = VisibleRect::getVisibleRect();
    if (engine::LayerColor* sky = engine::LayerColor::create(engine::Color4B(179, 254, 255, 255),
                                                             visible.size.width, visible.size.height)) {
        // The visible area need not start at (0, 0), so the sky is moved to its origin to cover
        // it.
        sky->setPosition(visible.origin);
        addToBgLayer(sky, 0, -1);
    }

    m_pGemText = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_gem"));
    if (!m_pGemText) {
        engine::log("MiniGamesScene: %s has no text widget text_gem", kLayoutFile);
        return false;
    }
    // The stored total already holds the new gems. With 120 stored and 20 new the counter starts
    // at 100, and the animation counts the 20 in.
    m_iStoredGems = engine::Value::parseInt(getIntEncoded(StoredKeys::kGems, 0));
    // Never below 0, even when the stored total lost the gems just earned.
    m_iShownGems = std::max(0, m_iStoredGems - std::max(0, m_iNewGems));
    m_pGemText->setString(std::to_string(m_iShownGems));

    initCloud();
    initAnimations();
    // Comes after the counter is set, since the gem's arrival counts on from m_iShownGems.
    playGemAniamtion();
    AudioHelper::getInstance()->playMusic(kMusic, true);
    AdsManager::getInstance()->showAds(ADS_BANNER);
    return true;
}

void MiniGamesScene::initCloud() {
    const engine::Rect visible = VisibleRect::getVisibleRect();
    const float lane = visible.size.height / 4.f;
    const float width = visible.size.width;
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName("cloud.png");
        if (!cloud) continue;
        // Each cloud hangs its own height plus i quarters of the screen below the top. With a
        // visible height of 800 and clouds 100 high they lie 100, 300, 500 and 700 below it.
        const float y =
            VisibleRect::top().y - (cloud->getContentSize().height + static_cast<float>(i) * lane);
        // Even clouds start at the left edge and odd ones at the right, so neighbours cross in
        // opposite directions.
        const bool fromLeft = i % 2 == 0;
        cloud->setPosition(fromLeft ? VisibleRect::left().x : VisibleRect::right().x, y);
        addToBgLayer(cloud, 50, -1);
        const float d = static_cast<float>(namespaceQZ::QZUtility::getRandNum(6, 10));
        const engine::Vec2 way(fromLeft ? width : -width, 0.f);
        // The way there and back cancel out, so a cloud returns to its starting edge on each loop.
        // The random duration keeps the clouds out of step.
        cloud->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(d, way), engine::MoveBy::create(d, -way))));
    }
}

void MiniGamesScene::initAnimations() {
    for (const Choice& choice : CHOICES) {
        engine::ui::Widget* button = findUIChildByName(choice.button);
        if (!button) continue;
        engine::Armature* armature = engine::Armature::create(choice.armature);
        if (!armature) {
            engine::log("MiniGamesScene: animation %s is not loaded", choice.armature);
            continue;
        }
        button->addChild(armature, 200);
        armature->getAnimation()->playWithIndex(0);
        // A named movement takes over from the first one started above; rows without a name keep
        // playing the first.
        if (choice.movement) armature->getAnimation()->play(choice.movement);
        armature->setScale(choice.scale);
        armature->setAnchorPoint(choice.anchor);
        const engine::Size size = button->getContentSize();
        // On a button of 200 by 100, "choose_4" lands at (100 + 0, 50 + 30) = (100, 80) and
        // "choose_2" at (100 - 28, 50 + 0) = (72, 50).
        armature->setPosition(size.width / 2.f + choice.dx, size.height * choice.fy + choice.dy);
    }
}

// Flies a gem from the centre of the screen to the counter, then starts the count. The holder
// makes the flight while the gem swings inside it, so the two moves do not disturb each other.
void MiniGamesScene::playGemAniamtion() {
    if (m_iNewGems < 1) return;
    engine::Node* holder = engine::Node::create();
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setPosition(VisibleRect::center());
    holder->setName("gem_holder");
    addChild(holder, GEM_Z);
    if (engine::Sprite* gem = engine::Sprite::create("MiniGames/gem.png")) {
        const engine::Size size = gem->getContentSize();
        // The holder takes the gem's size so that its middle anchor falls on the middle of the
        // picture.
        holder->setContentSize(size);
        gem->setPosition(size.width / 2.f, size.height / 2.f);
        holder->addChild(gem);
        if (engine::ParticleSystemQuad* particle =
                engine::ParticleSystemQuad::create("MiniGames/particles/gem.plist")) {
            particle->setPosition(size.width / 2.f, size.height / 2.f);
            gem->addChild(particle);
        }
        gem->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(0.15f, engine::Vec2(40.f, 0.f)),
                                     engine::MoveBy::create(0.15f, engine::Vec2(-40.f, 0.f)),
                                     engine::MoveBy::create(0.15f, engine::Vec2(-40.f, 0.f)),
                                     engine::MoveBy::create(0.15f, engine::Vec2(40.f, 0.f)))));
    }
    // Without its picture the gem still "arrives", so the counter reaches the stored total.
    const engine::Vec2 target = VisibleRect::top() - engine::Vec2(40.f, 40.f);
    // The count starts before the holder removes itself and its children. Its later steps run as
    // actions of the chooser, so they do not end with the holder.
    holder->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, target),
                                               engine::CallFunc::create([this] { changeGemText(); }),
                                               engine::RemoveSelf::create()));
}

// Adds one gem and schedules itself again until the stored total is reached. For 20 new gems the
// first step comes at the landing and the last 19 * 0.1 = 1.9 s later. The min keeps the counter
// from passing the stored total.
void MiniGamesScene::changeGemText() {
    m_iShownGems = std::min(m_iShownGems + 1, m_iStoredGems);
    if (m_pGemText) m_pGemText->setString(std::to_string(m_iShownGems));
    if (m_iShownGems < m_iStoredGems)
        runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                           engine::CallFunc::create([this] { changeGemText(); })));
}

void MiniGamesScene::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string name = widget->getName();
    // Handled before the button sound and the table, as this button has no row in CHOICES.
    if (name == "btn_back") {
        leaveToPushingScene();
        return;
    }
    AudioHelper::getInstance()->playSound("Sounds/Public/button.mp3", false);
    for (const Choice& choice : CHOICES) {
        if (name != choice.button) continue;
        EventHelper::sendEvent(EVENT_MINIGAME_ENTRY, choice.game);
        // The game is built while the chooser is still on stage, so a null result can be answered
        // by simply staying here.
        engine::Scene* scene = MiniGameLayer::createScene(choice.game);
        if (!scene) {
            // Nothing to start: the chooser stays.
            engine::log("MiniGamesScene: game %d could not be started", choice.game);
            return;
        }
        // Replacing releases the chooser after the fade, and its destructor then drops the
        // chooser's animations.
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
        return;
    }
}

void MiniGamesScene::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}
