/*
 * Makes a mini game by index and takes it from the tip pop-up to the result. initWithUI leaves the
 * layer paused, and closing the tips resumes it. During play a game changes m_iGameTime and
 * m_iScore, and the refresh methods copy them to the layout's texts. At the end finishGame must
 * run before popupFinishLayer, since the pop-up shows the best score that finishGame stores. The
 * current game index is static, so it outlives the layer and resetGame can build the same game
 * again.
 */
#include "minigames/MiniGameLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "minigames/MiniFinishLayer.h"
#include "minigames/MiniGamesScene.h"
#include "minigames/MiniPauseLayer.h"
#include "minigames/MiniTipsLayer.h"
#include "app/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/events/BoolObject.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "libs/CoverLayer.h"
#include "services/AdsManager.h"
#include "services/EventHelper.h"

int MiniGameLayer::s_iCurrentGameIndex = 0;

std::string TimeFormat(unsigned int seconds) {
    if (seconds == 0) return "00:00";
    char text[32];
    // The precision of 2 pads with zeros and does not cut: 45 gives "00:45", 125 gives "02:05" and
    // 6000 gives "100:00".
    std::snprintf(text, sizeof text, "%.2u:%.2u", seconds / 60u, seconds % 60u);
    return text;
}

namespace {

engine::Scene* sceneFor(MiniGameLayer* layer) {
    // The layer has to exist before its scene, because the layer itself answers whether it needs a
    // physics world.
    engine::Scene* scene =
        layer->needPhysicsScene() ? engine::Scene::createWithPhysics() : engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

// Reads an encoded integer; missing reads as 0.
int readStoredInt(const std::string& key) {
    // getIntEncoded answers the stored number as text, which the pop-up shows as it is; sums and
    // comparisons need it parsed.
    return engine::Value::parseInt(getIntEncoded(key, 0));
}

}  // namespace

MiniGameLayer* MiniGameLayer::getGameLayer(int index) {
    index = std::clamp(index, 0, GAME_COUNT - 1);
    // Stored before the creator runs, because initWithUI reads it to choose the tips. It stays set
    // when the creator fails, so a caller that gets null has still changed the current game.
    s_iCurrentGameIndex = index;
    MiniGameCreator creator = MINI_GAME_CREATOR_LIST[index];
    if (!creator) {
        engine::log("MiniGameLayer: no creator for game %d", index);
        return nullptr;
    }
    return creator();
}

engine::Scene* MiniGameLayer::createScene(int index) {
    MiniGameLayer* layer = getGameLayer(index);
    if (!layer) return nullptr;
    return sceneFor(layer);
}

int MiniGameLayer::getCurrentGameIndex() {
    return s_iCurrentGameIndex;
}

MiniGameLayer::~MiniGameLayer() {
    // The observers borrow this layer; onExit removes them, this covers a layer never staged.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    m_particlePool.clear();
}

void MiniGameLayer::onEnter() {
    // The base class enters first and, in onExit, leaves last, so the three observers are
    // registered only while the base is on stage. Each name added here has its removal in onExit;
    // one left behind would call into a layer that is off stage.
    BaseGameLayer::onEnter();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(
        this, [this](engine::Ref* object) { onEnterBackground(object); }, kBackgroundNotification);
    centre->addObserver(
        this, [this](engine::Ref* object) { onEnterForeground(object); }, kForegroundNotification);
    centre->addObserver(
        this, [this](engine::Ref* object) { spashShow(object); }, kSplashNotification);
}

void MiniGameLayer::onEnterTransitionDidFinish() {
    BaseGameLayer::onEnterTransitionDidFinish();
}

void MiniGameLayer::onExit() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->removeObserver(this, kBackgroundNotification);
    centre->removeObserver(this, kForegroundNotification);
    centre->removeObserver(this, kSplashNotification);
    BaseGameLayer::onExit();
}

bool MiniGameLayer::initWithUI(const std::string& /*file*/, bool timeUpdate) {
    if (!BaseGameLayer::initWithUI(kLayoutFile, timeUpdate)) return false;
    // Read here and not in a constructor: getGameTime is pure virtual and can be answered only
    // once the derived game is fully constructed. It must come before refreshTimeText, which shows
    // this value.
    m_iGameTime = getGameTime();

    m_pTimeText = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_timer"));
    if (!m_pTimeText) {
        engine::log("MiniGameLayer: %s has no text widget text_timer", kLayoutFile);
        return false;
    }
    refreshTimeText();
    m_pScoreText = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_score"));
    if (!m_pScoreText) {
        engine::log("MiniGameLayer: %s has no text widget text_score", kLayoutFile);
        return false;
    }
    refreshScoreText();

    MiniTipsLayer* tips = MiniTipsLayer::create(s_iCurrentGameIndex);
    if (!tips) {
        engine::log("MiniGameLayer: the tip pop-up could not be made");
        return false;
    }
    addChild(tips, POPUP_Z);
    // The tips are a child of this layer, so the captured pointer is good for as long as the tips
    // are on it. This callback is what ends the pause set below.
    tips->setCloseCallback([this](namespaceQZ::CoverLayer* cover) { onTipsLayerClosed(cover); });

    pauseGame();
    AudioHelper::getInstance()->playMusic(kMusic, true);
    return true;
}

void MiniGameLayer::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget || widget->getName() != "btn_pause") return;
    pauseGame();
    if (MiniPauseLayer* popup = MiniPauseLayer::create(this)) addChild(popup, POPUP_Z);
}

void MiniGameLayer::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

int MiniGameLayer::getLevelScore() {
    return m_iScore;
}

int MiniGameLayer::getLevelEvaluation() {
    return 0;
}

bool MiniGameLayer::isGameSuccess() {
    return m_iGameTime > 0;
}

void MiniGameLayer::resetGame() {
    engine::Director* director = engine::Director::getInstance();
    // The new game is built completely while the old scene still runs, so a failure is known
    // before anything is replaced. Both layers exist together until the fade is over.
    if (engine::Scene* scene = createScene(s_iCurrentGameIndex)) {
        director->replaceScene(engine::TransitionFade::create(1.0f, scene));
        return;
    }
    // Staying would leave the game paused for ever behind a closed pop-up: go to the chooser.
    engine::log("MiniGameLayer: game %d could not be made again; back to the chooser", s_iCurrentGameIndex);
    // Set only on this path: a game unloads its own data when it is leaving, while a restart needs
    // that data for the new layer.
    m_bLeaving = true;
    if (MiniGamesScene* chooser = MiniGamesScene::createWithGem(0)) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(chooser);
        director->replaceScene(engine::TransitionFade::create(1.0f, scene));
        AdsManager::getInstance()->removeAds(ADS_BANNER);
    } else {
        // With neither a game nor a chooser to show, the scene that opened the mini games is the
        // last place to go.
        MiniGamesScene::leaveToPushingScene();
    }
}

// Stops play first and settles the account afterwards, so the score that is paid and the score
// that is compared are the same final one. The gems are added on every call, so a game must call
// this once.
void MiniGameLayer::finishGame() {
    m_bGameFinish = true;
    pauseGame();
    setTimeUpdateEnable(false);
    if (m_pRootWidget) m_pRootWidget->setEnabled(false);

    const int stored = readStoredInt(StoredKeys::kGems);
    // The sum is made in 64 bits because two int values can pass the int range; the cap then
    // brings it back before the cast.
    const long long total = std::min<long long>(
        static_cast<long long>(stored) + static_cast<long long>(getCurrency()), kMaxStoredCount);
    // Writes only a larger total. A score that earns nothing leaves storage alone, and a stored
    // total already at or above the cap is not lowered.
    if (total > stored) setIntEncoded(StoredKeys::kGems, static_cast<int>(total));

    const std::string bestKey = StoredKeys::bestScoreKey(s_iCurrentGameIndex);
    // A tie writes nothing; the first score above 0 is stored because a missing best reads as 0.
    if (m_iScore > readStoredInt(bestKey)) setIntEncoded(bestKey, m_iScore);
}

void MiniGameLayer::nextLevel() {}

bool MiniGameLayer::needPhysicsScene() {
    return m_bNeedPhysicsScene;
}

int MiniGameLayer::getCurrency() {
    // Integer division pays for full steps of 25 points only: 24 gives 0, 25 gives 2 and 130 gives
    // 5 * 2 = 10.
    return (m_iScore / 25) * 2;
}

void MiniGameLayer::gameOver() {}

void MiniGameLayer::onTipsLayerClosed(namespaceQZ::CoverLayer* /*cover*/) {
    resumeGame();
}

void MiniGameLayer::onEnterBackground(engine::Ref*) {
    EventHelper::sendEvent(EVENT_MINIGAME_EXIT, s_iCurrentGameIndex);
}

void MiniGameLayer::onEnterForeground(engine::Ref*) {
    EventHelper::sendEvent(EVENT_MINIGAME_ENTRY, s_iCurrentGameIndex);
}

void MiniGameLayer::spashShow(engine::Ref* object) {
    auto* flag = dynamic_cast<engine::BoolObject*>(object);
    // A notification without a boolean object changes nothing, neither the music nor the layer.
    if (!flag) return;
    if (flag->getValue()) {
        engine::AudioEngine::pauseMusic();
        pause();
        return;
    }
    // The music comes back even when the game stays on hold behind a pop-up; m_bPaused decides
    // only about the layer.
    engine::AudioEngine::resumeMusic();
    resume();
    // Resuming the node must not run a game that its own pause (a pop-up, the end) holds.
    if (m_bPaused) {
        getScheduler()->pauseTarget(this);
        getEventDispatcher()->pauseEventListenersForTarget(this, false);
    }
}

void MiniGameLayer::refreshTimeText() {
    // The clamp is written back to the field, so isGameSuccess and getTimeLeft also see 0, and the
    // cast to unsigned cannot turn -1 into a huge time.
    m_iGameTime = std::max(m_iGameTime, 0);
    if (m_pTimeText) m_pTimeText->setString(TimeFormat(static_cast<unsigned int>(m_iGameTime)));
}

void MiniGameLayer::refreshScoreText() {
    if (m_pScoreText) m_pScoreText->setString(std::to_string(m_iScore));
}

// Sends a star holder to the score text, reusing one that has landed when the pool has any. A
// holder is added to the layer once and stays its child; the pool only records which ones are
// idle. Holders in flight are not in the pool, so several stars can fly at once.
void MiniGameLayer::playScoreParticle(const engine::Vec2& point) {
    engine::Node* holder = m_particlePool.get();
    if (holder) {
        // The pool's reference goes; the layer still holds the holder as its child.
        holder->retain();
        m_particlePool.pop();
        // The landing stopped this system, so a reused one has to be started again.
        if (auto* particle = dynamic_cast<engine::ParticleSystem*>(holder->getChildByName(kParticleName)))
            particle->resetSystem();
        holder->autorelease();
    } else {
        holder = engine::Node::create();
        holder->setContentSize(engine::Size(10.f, 10.f));
        holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(holder, PARTICLE_Z);
        if (engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(kStarParticle)) {
            particle->setPosition(5.f, 5.f);
            holder->addChild(particle, 0, kParticleName);
            // The moves take x from 5 to 45, 5, -35 and back to 5 in 0.2 s. They add up to zero,
            // so the endless swing does not drift, and it acts on the particle inside the holder,
            // leaving the holder free for its own flight.
            particle->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(0.05f, engine::Vec2(40.f, 0.f)),
                                         engine::MoveBy::create(0.05f, engine::Vec2(-40.f, 0.f)),
                                         engine::MoveBy::create(0.05f, engine::Vec2(-40.f, 0.f)),
                                         engine::MoveBy::create(0.05f, engine::Vec2(40.f, 0.f)))));
        } else {
            engine::log("MiniGameLayer: %s could not be made; the score flies without stars", kStarParticle);
        }
    }
    holder->setPosition(point);
    if (!m_pScoreText) return;

    // The score text sits inside the layout, so its world position is converted to this layer's
    // space, in which the holder moves.
    const engine::Vec2 target = convertToNodeSpace(m_pScoreText->getWorldPosition());
    holder->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, target), engine::CallFuncN::create([this](engine::Node* node) {
            if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node->getChildByName(kParticleName)))
                particle->stopSystem();
            // The holder becomes available only now, after its flight. Pushing it earlier would
            // let the next score move a star that is still on its way.
            m_particlePool.push(node);
        })));
}

void MiniGameLayer::popupFinishLayer() {
    AudioHelper::getInstance()->playSound(kGameOverSound, false);
    if (MiniFinishLayer* popup = MiniFinishLayer::create(this)) addChild(popup, POPUP_Z);
}
