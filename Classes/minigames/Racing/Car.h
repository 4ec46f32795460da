#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Armature;
}

// A vehicle of the racing game: a skeletal animation on a node that drives along its lane in
// perspective (it shrinks towards the top line). The player's car does not move by itself.
class Car : public engine::Node {
public:
    using RemoveCallback = std::function<void(Car*)>;

    static constexpr int LANE_COUNT = 4;
    // The top line (vehicles above it are hidden) and the bottom line (below it they leave the
    // road), 140 above the design centre and 500 below that, with the design offset as the lane
    // points have it.
    static constexpr float TOP_LINE_ABOVE_CENTRE = 140.f;
    static constexpr float ROAD_LENGTH = 500.f;
    static constexpr float MIN_SCALE = 0.2f;
    static constexpr float MAX_SCALE = 0.6f;

    // Null when the animation cannot be made.
    static Car* create(const std::string& animation, const std::string& movement, int lane);
    ~Car() override;

    const engine::Size& getContentSize() const override;
    void update(float dt) override;
    virtual float getSpeed() const { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    virtual bool getIsMyCar() const { return m_bIsMyCar; }
    virtual void setIsMyCar(bool mine) { m_bIsMyCar = mine; }
    virtual bool init(const std::string& animation, const std::string& movement, int lane);

    // Drives: the animation runs and the car moves every frame.
    void start();
    // Hit: plays the broken movement once and then leaves, or leaves at once without one.
    void broken();
    void pauseCar();
    void resumeCar();
    // The remove callback, then off its parent (once).
    void removeCar();
    // Lane 1..4 and its tilt; another lane gives no tilt.
    void setRowIndex(int lane);
    int getRowIndex() const { return m_iLane; }
    void setBrokenName(const std::string& name) { m_strBrokenName = name; }
    const std::string& getBrokenName() const { return m_strBrokenName; }
    void setRemoveCallback(RemoveCallback callback) { m_removeCallback = std::move(callback); }
    void updateCarScale();
    float getCarMaxY() const;
    float getCarMinY() const;

    engine::Armature* getArmature() const { return m_pAnimation; }
    // x change per point of speed in the lane (0 outside 1..4).
    static float slantOf(int lane);
    static float rotationOf(int lane);

protected:
    Car() = default;

private:
    engine::Armature* m_pAnimation = nullptr;  // child of the car
    int m_iLane = 0;
    std::string m_strBrokenName;
    RemoveCallback m_removeCallback;
    float m_fSpeed = 0.f;  // points per frame along the road; negative runs down the screen
    bool m_bIsMyCar = false;
    bool m_bRemoved = false;
};
