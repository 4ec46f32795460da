/*
 * Builds the pop-up and runs its three pours as a chain of animation callbacks. A tap on the due
 * vial hides it and starts a pouring armature, whose movement events lead from tilting to pouring
 * and let the paused big vial run on. The big vial's next frame event or animation end closes the
 * pour, and either the next vial is pointed out or the final sequence starts. m_iStep names the
 * due vial, while m_bPouring, m_bClosing and m_bClosed keep taps and repeated reports from
 * advancing or closing twice. Success and the close button both leave through closeLayer.
 */
#include "levels/Level5/Level5_Prescriptives.h"

#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "levels/Level5/Level5Common.h"
#include "libs/AdapterScreen.h"
#include "libs/QZTouchableSprite.h"

using engine::Vec2;

namespace {

// These four tables are indexed by the same step, 0 to kVialCount - 1, so a new vial needs an
// entry in each of them. The order of the entries is the order in which the vials must be tapped.
const char* const kVialFrames[] = {"vial_p1.png", "vial_p2.png", "vial_p3.png"};
const char* const kPourNames[] = {"vial_1", "vial_2", "vial_3"};
const Vec2 kVialPlaces[] = {Vec2(155, 400), Vec2(463, 400), Vec2(463, 305)};
// Where each pouring vial stands relative to the big vial (beyond the common (0, 60)).
const Vec2 kPourOffsets[] = {Vec2(-50, 100), Vec2(45, 110), Vec2(40, 95)};
// In the support's space. It also serves as the origin for the pouring vials and as the place of
// the final particles when the big vial failed to load.
const Vec2 kBigVialPlace(306, 255);
const Vec2 kClosePlace(596, 744);
const char* const kClickSound = "Sounds/Level5/glass_bottle_click.mp3";
constexpr int kLoopForever = 2147483647;

// A single run reports COMPLETE and a looping one LOOP_COMPLETE; both count as the end of a
// movement, while its start does not.
bool isEnd(engine::MovementEventType type) {
    return type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE;
}

}  // namespace

// The result is autoreleased, so the caller must add it to a parent or retain it. A layer whose
// init failed is deleted directly, because it has not yet been handed to the autorelease pool.
Level5_Prescriptives* Level5_Prescriptives::create() {
    auto* layer = new (std::nothrow) Level5_Prescriptives();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Level5_Prescriptives::~Level5_Prescriptives() = default;

void Level5_Prescriptives::onEnter() {
    QZWidgetLayer::onEnter();
}

void Level5_Prescriptives::onExit() {
    QZWidgetLayer::onExit();
}

bool Level5_Prescriptives::init() {
    if (!QZWidgetLayer::init()) return false;
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100)))
        addToBgLayer(dim, 0, engine::Node::INVALID_TAG);
    // The view must exist before the tips: showPrescriptivesTips needs the support and the vials,
    // and returns at once without a support.
    initView();
    showPrescriptivesTips(0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (listener) {
        listener->setSwallowTouches(true);
        // Only a claimed touch is swallowed, so the handler returns true without looking at the
        // position.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

// Null for an index outside 0 to 2 and also for a vial whose frame was missing, so callers must
// check the result.
namespaceQZ::QZTouchableSprite* Level5_Prescriptives::getVial(int index) const {
    return index >= 0 && index < kVialCount ? m_pVials[index] : nullptr;
}

void Level5_Prescriptives::initView() {
    m_pSupport = engine::Sprite::createWithSpriteFrameName("wooden_support.png");
    if (!m_pSupport) {
        // The vials still need a parent to stand on.
        engine::log("Level5_Prescriptives: no wooden_support.png; the vials stand without it");
        m_pSupport = engine::Sprite::create();
        // Children are placed from the support's lower left corner. With the centre anchor, an
        // empty sprite of zero size would put them 320 points too far right and 400 too high.
        if (m_pSupport) m_pSupport->setContentSize(engine::Size(640, 800));
    }
    if (!m_pSupport) return;
    m_pSupport->setName("Level5_support");
    m_pSupport->setAnchorPoint(Vec2(0.5f, 0.5f));
    addToBgLayer(m_pSupport, 0, engine::Node::INVALID_TAG);
    _G_SetPosition(m_pSupport, 640 / 2, 960 / 2, BORDER_DESIGN, BORDER_DESIGN);

    for (int i = 0; i < kVialCount; ++i) {
        auto* vial = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName(kVialFrames[i]);
        if (!vial) {
            engine::log("Level5_Prescriptives: no %s", kVialFrames[i]);
            continue;
        }
        vial->setName(std::string("Level5_vial_") + std::to_string(i + 1));
        // Anchored at the base, so a vial stands on its place and the tip's pulse makes it grow
        // upwards.
        vial->setAnchorPoint(Vec2(0.5f, 0.f));
        vial->setPosition(kVialPlaces[i]);
        m_pSupport->addChild(vial);
        vial->setTouchEnable(
            [this](engine::Touch* touch, engine::Event* event) { return checkTouch(touch, event); }, nullptr,
            nullptr, nullptr);
        m_pVials[i] = vial;
    }

    m_pBigVial = engine::Armature::create("big_vial");
    if (m_pBigVial) {
        m_pBigVial->setName("Level5_prescription_big_vial");
        m_pBigVial->setPosition(kBigVialPlace);
        m_pSupport->addChild(m_pBigVial);
        auto* animation = m_pBigVial->getAnimation();
        animation->playWithIndex(0);
        // Frozen right after the start: the animation moves on only when a pour resumes it, one
        // stage at a time.
        animation->pause();
        animation->setFrameEventCallFunc([this](engine::Bone*, const std::string&, int, int current) {
            if (!m_pBigVial) return;
            // Stops one frame past the event. If frame 20 raises it, the vial rests on frame 21,
            // and the next resume goes on from there.
            m_pBigVial->getAnimation()->gotoAndPause(current + 1);
            endPrescriptives(m_iStep);
        });
        animation->setMovementEventCallFunc(
            [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
                // Covers a stage that ends with the animation itself instead of a frame event.
                // m_iStep is read when the callback runs, so the same callback serves all three
                // pours.
                if (isEnd(type)) endPrescriptives(m_iStep);
            });
    } else {
        engine::log("Level5_Prescriptives: the big vial is not loaded; each pour ends at once");
    }

    m_pCloseButton = namespaceQZ::QZTouchableSprite::createWithSpriteFrameName("btn_close1.png");
    if (m_pCloseButton) {
        namespaceQZ::QZTouchableSprite* button = m_pCloseButton;
        button->setName("Level5_prescription_close");
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(kClosePlace);
        m_pSupport->addChild(button);
        button->setTouchEnable(
            [this, button](engine::Touch* touch, engine::Event*) {
                if (!level5::hitsNode(button, touch->getLocation())) return false;
                closeLayer(false);
                return true;
            },
            nullptr, nullptr, nullptr);
    } else {
        engine::log("Level5_Prescriptives: no btn_close1.png; the pop-up closes only with success");
    }
}

void Level5_Prescriptives::showPrescriptivesTips(int step) {
    if (!m_pSupport) return;
    if (!m_pArrow) {
        m_pArrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
        if (m_pArrow) {
            m_pArrow->setName("Level5_prescription_arrow");
            m_pSupport->addChild(m_pArrow);
            m_pArrow->setAnchorPoint(Vec2(0.5f, 0.f));
            m_pArrow->setRotation(90);
        }
    }
    // Every vial is reset, not just the previous one, so that at most one pulses at a time.
    for (auto* vial : m_pVials) {
        if (!vial) continue;
        vial->stopAllActions();
        // A pulse stopped midway would leave the vial enlarged.
        vial->setScale(1.f);
    }
    namespaceQZ::QZTouchableSprite* vial = getVial(step);
    if (!vial) return;
    // ScaleBy is relative: the vial goes from 1 to 1.2 in 0.3 s, and the reverse brings it back to
    // 1. This is why the scale is reset before the pulse starts.
    auto* grow = engine::ScaleBy::create(0.3f, 1.2f);
    vial->runAction(engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));
    if (!m_pArrow) return;
    m_pArrow->setVisible(true);
    const Vec2 at = vial->getPosition();
    // For the first vial at (155, 400) and a height of 100, the arrow goes to (195, 470). The
    // position is set afresh for each step, so a bob stopped midway leaves no offset.
    m_pArrow->setPosition(Vec2(at.x + 40, at.y + vial->getContentSize().height + 50 - 80));
    m_pArrow->stopAllActions();
    auto* bob = engine::MoveBy::create(0.25f, Vec2(0, -10));
    m_pArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(bob, bob->reverse())));
}

bool Level5_Prescriptives::checkTouch(engine::Touch* touch, engine::Event* event) {
    auto* vial = event ? dynamic_cast<namespaceQZ::QZTouchableSprite*>(event->getCurrentTarget()) : nullptr;
    if (!vial || !touch || !vial->isVisible() || !level5::hitsNode(vial, touch->getLocation())) return false;
    // A tap on a visible vial that is not due, or that comes during a pour or the final sequence,
    // is claimed but does nothing.
    if (m_bClosing || m_bPouring || vial != getVial(m_iStep)) return true;
    m_pCurrentVial = vial;
    // Hidden before the pour starts, because doPrescriptives may end the pour at once when
    // armatures are missing, and endPrescriptives then shows the vial again. In the other order
    // the vial would stay hidden.
    vial->setVisible(false);
    doPrescriptives(m_iStep);
    AudioHelper::getInstance()->playSound(kClickSound);
    return true;
}

// Starts the pour of one vial. It returns while the animations still run; their callbacks reach
// endPrescriptives later. Without the pouring armature the big vial is resumed directly, and
// without both the step ends inside this call.
void Level5_Prescriptives::doPrescriptives(int step) {
    if (step < 0 || step >= kVialCount) return;
    m_bPouring = true;
    if (m_pArrow) m_pArrow->setVisible(false);
    if (m_pPouringVial) m_pPouringVial->removeFromParent();
    m_pPouringVial = engine::Armature::create(kPourNames[step]);
    if (!m_pPouringVial) {
        engine::log("Level5_Prescriptives: %s is not loaded; the big vial fills at once", kPourNames[step]);
        if (m_pBigVial)
            m_pBigVial->getAnimation()->resume();
        else
            endPrescriptives(step);
        return;
    }
    m_pPouringVial->setName("Level5_pouring_vial");
    m_pSupport->addChild(m_pPouringVial);
    // For step 0 this gives (306, 255) + (0, 60) + (-50, 100) = (256, 415), above and to the left
    // of the big vial.
    m_pPouringVial->setPosition(kBigVialPlace + Vec2(0, 60) + kPourOffsets[step]);
    auto* animation = m_pPouringVial->getAnimation();
    // The movements run Rotate, Infunde, then Infunde_2 in a loop. The big vial starts filling
    // when Infunde ends. The loop has no end of its own here: it lasts until endPrescriptives
    // removes the armature, and each round replays the filling sound.
    animation->setMovementEventCallFunc(
        [this](engine::Armature* pouring, engine::MovementEventType type, const std::string& id) {
            if (!isEnd(type)) return;
            if (id == "Rotate") {
                pouring->getAnimation()->play("Infunde");
            } else if (id == "Infunde") {
                pouring->getAnimation()->play("Infunde_2", -1, kLoopForever);
                if (m_pBigVial)
                    m_pBigVial->getAnimation()->resume();
                else
                    endPrescriptives(m_iStep);
            } else if (id == "Infunde_2" && type == engine::MovementEventType::LOOP_COMPLETE) {
                AudioHelper::getInstance()->playSound("Sounds/Level1/Filling water glass.mp3");
            }
        });
    animation->play("Rotate");
}

void Level5_Prescriptives::endPrescriptives(int step) {
    // Only the end of a running pour counts, so that two reports of one stage move one step.
    if (!m_bPouring) return;
    // Cleared before anything else, so the end of "Mana_Stone", which reaches this method through
    // the big vial's movement callback, is ignored.
    m_bPouring = false;
    if (m_pPouringVial) {
        m_pPouringVial->removeFromParent();
        m_pPouringVial = nullptr;
    }
    if (m_pCurrentVial) m_pCurrentVial->setVisible(true);
    // Steps 0 and 1 move on to the next vial; step 2 is the last and goes to the final sequence.
    if (step < kVialCount - 1) {
        m_iStep = step + 1;
        showPrescriptivesTips(m_iStep);
        return;
    }
    finalSequence();
}

void Level5_Prescriptives::finalSequence() {
    if (m_bClosing) return;
    m_bClosing = true;
    AudioHelper::getInstance()->playSound("Sounds/Level5/Magic zing.mp3");
    if (m_pBigVial) m_pBigVial->getAnimation()->play("Mana_Stone");
    if (m_pSupport) {
        const Vec2 at = m_pBigVial ? m_pBigVial->getPosition() : kBigVialPlace;
        level5::addParticle(m_pSupport, "Levels/Level5/particles/Effects.plist",
                            m_pSupport->convertToWorldSpace(at), 0);
    }
    // No further tip follows the last pour, so the pulse of the last vial, still running from its
    // own tip, is stopped here.
    if (auto* last = getVial(kVialCount - 1)) {
        last->stopAllActions();
        last->setScale(1.f);
        last->setTouchDisable();
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                       engine::CallFunc::create([this]() { closeLayer(true); })));
    // Without this, a tap during the 1.2 s delay would report failure after all three pours were
    // done.
    if (m_pCloseButton) m_pCloseButton->setTouchDisable();
}

void Level5_Prescriptives::closeLayer(bool success) {
    if (m_bClosed) return;
    // Set before the callback, so a second call, even one made from inside the callback, does
    // nothing.
    m_bClosed = true;
    // Removal from the parent may drop the last reference; this one keeps the layer alive until
    // the method returns.
    engine::RefPtr<Level5_Prescriptives> keep(this);
    // The pop-up can be closed in the middle of a pour, while the filling sound still plays.
    AudioHelper::getInstance()->stopAllSound();
    if (m_closeCallback) m_closeCallback(success);
    removeFromParent();
}

void Level5_Prescriptives::uiButtonCallback(engine::Ref* /*sender*/,
                                            engine::ui::Widget::TouchEventType type) {
    // Only the press sound. The vials and the close button do not come through here; they have
    // touch callbacks of their own.
    if (type == engine::ui::Widget::TouchEventType::BEGAN)
        AudioHelper::getInstance()->playSound("Sounds/Public/button.mp3");
}

void Level5_Prescriptives::uiCheckboxCallback(engine::Ref* /*sender*/,
                                              engine::ui::CheckBox::EventType /*type*/) {}
