/*
 * Moves one road vehicle and keeps its size and visibility in step with its place on the road.
 * Once start() has run, update() shifts traffic along its lane every frame, while the player's car
 * is only rescaled because its owner moves it. Leaving by the bottom line, after a crash movement
 * or by a direct call ends in removeCar(), which tells the owner before the node leaves its
 * parent.
 */
#include "minigames/Racing/Car.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "libs/AdapterScreen.h"

namespace {

// Sideways points per point travelled, for lanes 1 to 4. At speed -2, lane 1 moves 1.1 left and 2
// down per frame, so the lanes spread towards the viewer.
const float kSlant[Car::LANE_COUNT] = {0.55f, 0.2f, -0.2f, -0.55f};
const float kRotation[Car::LANE_COUNT] = {8.f, 4.f, -4.f, -8.f};

bool validLane(int lane) {
    return lane >= 1 && lane <= Car::LANE_COUNT;
}

}  // namespace

Car* Car::create(const std::string& animation, const std::string& movement, int lane) {
    auto* car = new Car();
    if (car->init(animation, movement, lane)) {
        car->autorelease();
        return car;
    }
    delete car;
    return nullptr;
}

Car::~Car() = default;

float Car::slantOf(int lane) {
    return validLane(lane) ? kSlant[lane - 1] : 0.f;
}

float Car::rotationOf(int lane) {
    return validLane(lane) ? kRotation[lane - 1] : 0.f;
}

bool Car::init(const std::string& animation, const std::string& movement, int lane) {
    if (!Node::init()) return false;
    m_pAnimation = engine::Armature::create(animation);
    if (!m_pAnimation) {
        engine::log("Car: no skeletal animation %s", animation.c_str());
        return false;
    }
    addChild(m_pAnimation);
    m_pAnimation->getAnimation()->play(movement);
    // Holds the movement at its beginning until start() resumes it.
    m_pAnimation->getAnimation()->pause();
    m_pAnimation->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (type == engine::MovementEventType::START) return;
            if (!m_strBrokenName.empty() && id == m_strBrokenName) removeCar();
        });
    setRowIndex(lane);
    return true;
}

const engine::Size& Car::getContentSize() const {
    return m_pAnimation ? m_pAnimation->getContentSize() : Node::getContentSize();
}

void Car::start() {
    if (m_pAnimation) m_pAnimation->getAnimation()->resume();
    scheduleUpdate();
    updateCarScale();
}

void Car::update(float /*dt*/) {
    if (!m_bIsMyCar) {
        setPosition(getPositionX() + m_fSpeed * slantOf(m_iLane), getPositionY() + m_fSpeed);
    }
    updateCarScale();
    if (m_bIsMyCar) return;
    if (getPositionY() > getCarMaxY()) {
        // Above the top line a car is only hidden, since a positive speed can take it there and a
        // negative one bring it back.
        setVisible(false);
    } else if (getPositionY() < getCarMinY()) {
        removeCar();
    } else {
        setVisible(true);
    }
}

float Car::getCarMaxY() const {
    return _G_GetPosition(320.f, 480.f, BORDER_DESIGN, BORDER_DESIGN).y + TOP_LINE_ABOVE_CENTRE;
}

float Car::getCarMinY() const {
    return getCarMaxY() - ROAD_LENGTH;
}

void Car::updateCarScale() {
    // At the top line this is 0.2, 200 below it 0.4, and from 400 below on the clamp holds 0.6.
    const float s = (getCarMaxY() - getPositionY()) / 400.f * (MAX_SCALE - MIN_SCALE) + MIN_SCALE;
    setScale(std::clamp(s, MIN_SCALE, MAX_SCALE));
}

void Car::broken() {
    if (m_strBrokenName.empty() || !m_pAnimation) {
        removeCar();
        return;
    }
    m_pAnimation->getAnimation()->play(m_strBrokenName, -1, 0);
}

void Car::pauseCar() {
    pause();
    if (m_pAnimation) m_pAnimation->getAnimation()->pause();
}

void Car::resumeCar() {
    resume();
    if (m_pAnimation) m_pAnimation->getAnimation()->resume();
}

void Car::removeCar() {
    // A hit car may also reach the bottom line before its broken movement ends.
    if (m_bRemoved) return;
    m_bRemoved = true;
    // The callback may drop the owner's reference and removeFromParent() the parent's, so this one
    // keeps the object alive to the end of the method.
    engine::RefPtr<Car> keep(this);
    if (m_removeCallback) m_removeCallback(this);
    removeFromParent();
}

void Car::setRowIndex(int lane) {
    m_iLane = lane;
    setRotation(rotationOf(lane));
}
