/*
 * Runs a side-scrolling flight: gravity pulls the hero down, a tap sends it up, and the sky and
 * obstacles slide left past it. The scene's physics world reports what the hero touches, and
 * handleCollision() sorts it by category into time gained, time lost or the end of the game. The
 * hero's body is the shared switch: it gets gravity at gameStart(), is frozen by pauses and splash
 * events and is frozen for good by gameOver(). Time running out, the ground and a plane all end
 * through gameOver(), with the pop-up opened separately in each case.
 */
#include "minigames/SuperMan/SuperMan.h"

#include <algorithm>

#include "app/AudioHelper.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/BoolObject.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/AdapterScreen.h"
#include "libs/QZUtility.h"
#include "libs/VisibleRect.h"

const std::array<std::string, 9> SuperMan::GEARS_LIST = {
    "bell_1.png", "bell_2.png", "bell_3.png", "Bird1", "Bird2", "Bird3", "Plane1", "Plane2", "Plane3",
};

int SuperMan::s_iLaneIndex = 0;
int SuperMan::s_iLaneStep = 1;

namespace {

constexpr float kWallThickness = 5.f;
// Material of planes and birds: no mass, no bounce, no friction.
constexpr engine::PhysicsMaterial kHardMaterial(0.f, 0.f, 0.f);

// Obstacles and walls are not dynamic: the world does not move them, so scroll() does or they
// stand still. contactTest names the categories whose touch is to be reported.
engine::PhysicsBody* staticBox(
    const engine::Size& size, int category, int contactTest,
    const engine::PhysicsMaterial& material = engine::PHYSICSBODY_MATERIAL_DEFAULT) {
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(size, material);
    body->setDynamic(false);
    body->setCategoryBitmask(category);
    body->setContactTestBitmask(contactTest);
    return body;
}

}  // namespace

SuperMan::SuperMan() {
    m_bNeedPhysicsScene = true;
}

SuperMan* SuperMan::create() {
    auto* layer = new SuperMan();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SuperMan::~SuperMan() {
    m_gears.clear();
    if (!m_bLeaving) return;
    AudioHelper* audio = AudioHelper::getInstance();
    audio->unloadSound(kBirdSound);
    audio->unloadSound(kClockSound);
    audio->unloadSound(kPlaneSound);
}

bool SuperMan::init() {
    if (!initWithUI("", true)) return false;

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);

    m_pBackgroundA = engine::Sprite::create(kBackground);
    m_pBackgroundB = engine::Sprite::create(kBackground);
    if (!m_pBackgroundA || !m_pBackgroundB) {
        engine::log("SuperMan: background %s could not be made", kBackground);
        return false;
    }
    if (engine::Texture2D* texture = m_pBackgroundA->getTexture()) texture->setAliasTexParameters();
    _G_SetPosition(m_pBackgroundA, 320.f, 480.f, BORDER_DESIGN, BORDER_DESIGN);
    addToBgLayer(m_pBackgroundA, 0, -1);
    // One point less than the width, so the two pictures overlap and no gap shows at the seam.
    m_pBackgroundB->setPosition(m_pBackgroundA->getPosition() +
                                engine::Vec2(m_pBackgroundA->getContentSize().width - 1.f, 0.f));
    addToBgLayer(m_pBackgroundB, 0, -1);

    // The chooser loads the hero's file; a game made some other way loads it itself.
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    if (!armatures->getArmatureData(kArmature)) {
        engine::log("SuperMan: animation %s is not loaded; loading %s", kArmature, kArmatureFile);
        armatures->addArmatureFileInfo(kArmatureFile);
    }
    initSuperMan();
    if (!m_pHero) {
        engine::log("SuperMan: the hero %s could not be made; the game cannot start", kArmature);
        return false;
    }
    initTopGround();
    setTouchEnable();
    // The sky scrolls from now on, before the game has started; obstacles come only after
    // gameStart().
    scheduleUpdate();

    AudioHelper* audio = AudioHelper::getInstance();
    audio->preloadSound(kBirdSound);
    audio->preloadSound(kClockSound);
    audio->preloadSound(kPlaneSound);
    return true;
}

void SuperMan::onEnter() {
    MiniGameLayer::onEnter();
    // The layer's own scene: during the fade in, the running scene is the transition.
    engine::Scene* scene = getScene();
    // The world belongs to the scene, so it can be reached only once the layer has entered it, not
    // in init().
    if (scene && scene->getPhysicsWorld()) scene->getPhysicsWorld()->setGravity(engine::Vec2(0.f, GRAVITY));
}

void SuperMan::initSuperMan() {
    m_pHero = engine::Armature::create(kArmature);
    if (!m_pHero) return;
    engine::PhysicsBody* body = engine::PhysicsBody::createBox(m_pHero->getContentSize());
    // The hero hovers behind the tips until gameStart() turns gravity on.
    body->setGravityEnable(false);
    body->setLinearDamping(0.f);
    body->setCategoryBitmask(CATEGORY_HERO);
    // Only the ceiling and planes can push the hero. Bells, birds and the ground are in the
    // contact mask alone: touching them is reported, but the hero is not stopped by them.
    body->setCollisionBitmask(CATEGORY_CEILING | CATEGORY_PLANE);
    body->setContactTestBitmask(CATEGORY_CEILING | CATEGORY_PLANE | CATEGORY_BELL | CATEGORY_BIRD |
                                CATEGORY_GROUND);
    m_pHero->setPhysicsBody(body);
    m_pHero->setPosition(VisibleRect::left() + engine::Vec2(m_pHero->getContentSize().width, 0.f));
    addToContentLayer(m_pHero, 0, -1);
    m_pHero->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            onHeroMovement(movement, type == engine::MovementEventType::COMPLETE);
        });
    m_pHero->getAnimation()->play(kFlying);
}

void SuperMan::initTopGround() {
    const float width = VisibleRect::visibleSize().width;

    engine::Node* ground = engine::Node::create();
    engine::PhysicsBody* groundBody =
        staticBox(engine::Size(width, kWallThickness), CATEGORY_GROUND, CATEGORY_HERO);
    groundBody->setLinearDamping(0.f);
    ground->setPhysicsBody(groundBody);
    ground->setPosition(VisibleRect::bottom());
    ground->setName("SuperMan::ground");
    addToContentLayer(ground, 0, -1);

    engine::Node* ceiling = engine::Node::create();
    engine::PhysicsBody* ceilingBody =
        staticBox(engine::Size(width, kWallThickness), CATEGORY_CEILING, CATEGORY_HERO);
    // The ceiling stops the hero without a penalty, as handleCollision() does nothing for it.
    ceilingBody->setCollisionBitmask(CATEGORY_HERO);
    ceilingBody->setLinearDamping(0.f);
    ceiling->setPhysicsBody(ceilingBody);
    ceiling->setPosition(VisibleRect::top());
    ceiling->setName("SuperMan::ceiling");
    addToContentLayer(ceiling, 0, -1);
}

void SuperMan::setTouchEnable() {
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        if (m_bPaused) return false;
        // A tap replaces the speed: taps do not add up.
        if (engine::PhysicsBody* body = heroBody()) body->setVelocity(engine::Vec2(0.f, TAP_SPEED));
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, m_pContentLayer);

    // On the layer itself, so the frame's pause silences it too.
    m_pContactListener = engine::EventListenerPhysicsContact::create();
    m_pContactListener->onContactBegin = [this](engine::PhysicsContact& contact) {
        return onContactBegin(contact);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pContactListener, this);
}

void SuperMan::onTipsLayerClosed(namespaceQZ::CoverLayer* cover) {
    MiniGameLayer::onTipsLayerClosed(cover);
    if (!m_bRunning) gameStart();
}

void SuperMan::gameStart() {
    m_bRunning = true;
    if (engine::PhysicsBody* body = heroBody()) body->setGravityEnable(true);
    schedule([this](float dt) { generateGears(dt); }, GEAR_INTERVAL, kGearTimer);
    // The timer's first call comes a whole interval later, so the first obstacle is added here.
    generateGears(0.f);
}

void SuperMan::update(float /*dt*/) {
    scroll();
}

void SuperMan::scroll() {
    if (!m_pBackgroundA || !m_pBackgroundB) return;
    m_pBackgroundA->setPositionX(m_pBackgroundA->getPositionX() - SKY_STEP);
    m_pBackgroundB->setPositionX(m_pBackgroundB->getPositionX() - SKY_STEP);
    // Picture A is the left one, placed by its centre. With a width of 1140 its right edge reaches
    // 0 at x = -570, when B stands at 569; A then goes to 569 + 1140 - 1 = 1708, and the swap
    // makes the left picture A again.
    if (m_pBackgroundA->getContentSize().width / 2.f + m_pBackgroundA->getPositionX() <= 0.f) {
        m_pBackgroundA->setPositionX(m_pBackgroundB->getPositionX() + m_pBackgroundB->getContentSize().width -
                                     1.f);
        std::swap(m_pBackgroundA, m_pBackgroundB);
    }

    // Obstacles that were collected or have passed the left edge are done with.
    const float leftEdge = VisibleRect::getVisibleRect().getMinX();
    // The survivors go into a second list, because taking entries out of m_gears inside the loop
    // would upset the iteration.
    engine::Vector<engine::Node*> kept;
    for (engine::Node* gear : m_gears) {
        gear->setPositionX(gear->getPositionX() - GEAR_STEP);
        // handleCollision() takes a collected gear off its parent but leaves it in m_gears; it is
        // dropped here.
        if (!gear->getParent()) continue;
        if (gear->getBoundingBox().getMaxX() < leftEdge) {
            gear->removeFromParent();
            continue;
        }
        kept.pushBack(gear);
    }
    m_gears = kept;
}

// Turns a draw g and a variant k into an index of GEARS_LIST. g = 0.5 with k = 2 gives 8, Plane3;
// g = 3.0 with k = 1 gives 4, Bird2; g = 4.5 gives 1, bell_2, with k unused. An outlying g needs
// no check, since the first and last branches are open-ended.
int SuperMan::gearIndexFor(double g, int k) {
    k = std::clamp(k, 0, 2);
    if (g < 1.2) return 6 + k;
    if (g < 3.8) return 3 + k;
    if (g < 4.3) return 0;
    if (g < 4.8) return 1;
    return 2;
}

void SuperMan::generateGears(float /*dt*/) {
    if (!m_bRunning) return;
    // The bands walk up and down: 1, 2, 3, 2, 1, 0, 1, ...
    if (s_iLaneIndex == 3) s_iLaneStep = -1;
    if (s_iLaneIndex == 0) s_iLaneStep = 1;
    // The step is turned at 0 and 3 before it is added, so the index stays within 0 to 3, and the
    // first obstacle of the process falls in band 1.
    s_iLaneIndex += s_iLaneStep;

    // Four bands fill the visible height. At 960 points each is 240 high, and band 2 runs from 480
    // to 720 above the bottom.
    const float laneHeight = VisibleRect::visibleSize().height / 4.f;
    const float bandBottom = VisibleRect::bottom().y + static_cast<float>(s_iLaneIndex) * laneHeight;
    const auto y = static_cast<float>(namespaceQZ::QZUtility::getRandNum(
        static_cast<double>(bandBottom), static_cast<double>(bandBottom + laneHeight)));
    const double g = namespaceQZ::QZUtility::getNormalDistribution(3.0, 1.0);
    const int k = namespaceQZ::QZUtility::getRandNum(0, 2);
    addGear(gearIndexFor(g, k), y);
}

engine::Node* SuperMan::addGear(int gearIndex, float y) {
    if (gearIndex < 0 || gearIndex >= static_cast<int>(GEARS_LIST.size())) return nullptr;
    const std::string& name = GEARS_LIST[static_cast<std::size_t>(gearIndex)];
    engine::Node* gear = nullptr;
    engine::PhysicsBody* body = nullptr;
    if (gearIndex < 3) {
        gear = engine::Sprite::createWithSpriteFrameName(name);
        if (gear) {
            // handleCollision() finds the seconds of a bell by this name.
            gear->setName(name);
            body = staticBox(gear->getContentSize(), CATEGORY_BELL, CATEGORY_HERO);
        }
    } else {
        auto* armature = engine::Armature::create(kArmature);
        if (armature) {
            armature->getAnimation()->play(name);
            gear = armature;
            body = staticBox(gear->getContentSize(), gearIndex < 6 ? CATEGORY_BIRD : CATEGORY_PLANE,
                             CATEGORY_HERO, kHardMaterial);
            if (gearIndex >= 6) body->setCollisionBitmask(CATEGORY_HERO);
        }
    }
    if (!gear) {
        engine::log("SuperMan: obstacle %s could not be made; none this time", name.c_str());
        return nullptr;
    }
    m_gears.pushBack(gear);
    addToContentLayer(gear, 0, -1);
    const float height = gear->getContentSize().height;
    const float top = VisibleRect::top().y - height;
    // Holds y at least one obstacle height below the top and at no less than that height. With a
    // height of 80 and the top at 960, y stays between 80 and 880.
    y = std::max(std::min(y, top), height);
    gear->setPosition(VisibleRect::right().x + GEAR_ENTRY, y);
    gear->setPhysicsBody(body);
    return gear;
}

bool SuperMan::onContactBegin(engine::PhysicsContact& contact) {
    engine::PhysicsShape* a = contact.getShapeA();
    engine::PhysicsShape* b = contact.getShapeB();
    // The hero's own body matches no case, so whichever shape comes first, the other thing touched
    // is found.
    if (!(a && handleCollision(a->getBody())) && b) handleCollision(b->getBody());
    // true lets the world go on with the pair, without which the ceiling could not stop the hero.
    return true;
}

bool SuperMan::handleCollision(engine::PhysicsBody* body) {
    if (!body) return false;
    AudioHelper* audio = AudioHelper::getInstance();
    switch (body->getCategoryBitmask()) {
        case CATEGORY_CEILING:
            return true;
        case CATEGORY_PLANE:
            audio->playSound(kPlaneSound, false);
            gameOver();
            // No more falling and no more contacts; the pop-up opens when the crash has played.
            if (m_pHero) {
                m_pHero->setPhysicsBody(nullptr);
                m_pHero->getAnimation()->play(kPlaneHit);
            }
            return true;
        case CATEGORY_BELL: {
            engine::Node* bell = body->getNode();
            if (!bell) return false;
            // In the order of the first three names: bell_1 gives 2 s, bell_2 3 s and bell_3 5 s,
            // so 10 s left become 15 with bell_3.
            static const int kSeconds[3] = {2, 3, 5};
            for (int i = 0; i < 3; ++i) {
                if (bell->getName() != GEARS_LIST[static_cast<std::size_t>(i)]) continue;
                audio->playSound(kClockSound, false);
                m_iGameTime += kSeconds[i];
                refreshTimeText();
                showTimeLabel(true, std::to_string(kSeconds[i]));
                bell->removeFromParent();
                return true;
            }
            return false;
        }
        case CATEGORY_BIRD: {
            audio->playSound(kBirdSound, false);
            // The time may run out here, but the end is checked only at the next timeUpdate().
            m_iGameTime -= BIRD_PENALTY;
            refreshTimeText();
            showTimeLabel(false, std::to_string(BIRD_PENALTY));
            if (m_pHero) m_pHero->getAnimation()->play(kBirdHit);
            if (engine::Node* bird = body->getNode()) bird->removeFromParent();
            return false;
        }
        case CATEGORY_GROUND:
            gameOver();
            runAction(engine::Sequence::create(engine::DelayTime::create(GROUND_POPUP_DELAY),
                                               engine::CallFunc::create([this]() { popupFinishLayer(); })));
            return true;
        default:
            return false;
    }
}

// Chains the hero's movements: after a bird hit it flies on, and the end of the plane crash opens
// the pop-up, the step handleCollision() leaves to it.
void SuperMan::onHeroMovement(const std::string& movement, bool complete) {
    if (!complete) return;
    if (movement == kBirdHit) {
        m_pHero->getAnimation()->play(kFlying);
    } else if (movement == kPlaneHit) {
        popupFinishLayer();
    }
}

void SuperMan::timeUpdate(float /*dt*/) {
    if (!m_bRunning) return;
    m_iGameTime -= 1;
    refreshTimeText();
    // Counted apart from the time left, so bells and birds do not alter the score directly.
    ++m_iSecondsFlown;
    // Worked out from all seconds flown, so fractions are not lost. At a rate of 2.5, three
    // seconds give 7, where adding a truncated 2 each time would give 6.
    m_iScore = static_cast<int>(static_cast<float>(m_iSecondsFlown) * SCORE_PER_SECOND);
    refreshScoreText();
    if (!isGameSuccess()) {
        gameOver();
        popupFinishLayer();
    }
}

void SuperMan::gameOver() {
    // One end per game: a second end would pay the gems twice.
    if (m_bGameFinish) return;
    // Cleared early so that pauseGame(), resumeGame() and spashShow() no longer touch the body,
    // which could set the hero falling again.
    m_bRunning = false;
    finishGame();
    // The hero stays where the game ended.
    if (engine::PhysicsBody* body = heroBody()) body->setDynamic(false);
    unscheduleUpdate();
    unschedule(kGearTimer);
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (m_pTouchListener) dispatcher->removeEventListener(m_pTouchListener);
    if (m_pContactListener) dispatcher->removeEventListener(m_pContactListener);
    m_pTouchListener = nullptr;
    m_pContactListener = nullptr;
}

bool SuperMan::pauseGame() {
    if (m_bRunning) {
        if (engine::PhysicsBody* body = heroBody()) body->setDynamic(false);
    }
    return MiniGameLayer::pauseGame();
}

bool SuperMan::resumeGame() {
    if (m_bRunning) {
        if (engine::PhysicsBody* body = heroBody()) body->setDynamic(true);
    }
    return MiniGameLayer::resumeGame();
}

void SuperMan::spashShow(engine::Ref* object) {
    MiniGameLayer::spashShow(object);
    auto* flag = dynamic_cast<engine::BoolObject*>(object);
    if (!flag || !m_bRunning || m_bGameFinish) return;
    // A flag of true freezes the hero and false frees it; an object of another type, or none,
    // changes nothing here.
    if (engine::PhysicsBody* body = heroBody()) body->setDynamic(!flag->getValue());
}

void SuperMan::showTimeLabel(bool plus, const std::string& text) {
    // A reference to the member, so a label made below is kept and used again the next time.
    engine::Label*& label = plus ? m_pPlusLabel : m_pMinusLabel;
    const std::string shown = (plus ? "+" : "-") + text;
    if (!label) {
        label = engine::Label::createWithBMFont(plus ? kPlusFont : kMinusFont, shown,
                                                engine::TextHAlignment::CENTER);
        if (!label) return;
        addToUILayer(label, 0, -1);
    } else {
        // An earlier fade may still run and has lowered the opacity; both are undone, or the new
        // text would fade early or stay invisible.
        label->stopAllActions();
        label->setString(shown);
        label->setOpacity(255);
    }
    label->setPosition(m_pUILayer->convertToNodeSpace(VisibleRect::center()));
    label->runAction(engine::Spawn::create(engine::MoveBy::create(0.5f, engine::Vec2(0.f, 100.f)),
                                           engine::FadeOut::create(0.5f)));
}

// Null once a plane crash has taken the body away, so callers check the result.
engine::PhysicsBody* SuperMan::heroBody() const {
    return m_pHero ? m_pHero->getPhysicsBody() : nullptr;
}
