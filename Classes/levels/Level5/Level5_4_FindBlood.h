#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "libs/QZJoystick.h"
#include "libs/QZWidgetLayer.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

namespace namespaceQZ {
class QZFilter;
}

class Level5_4;

// The look through the microscope: a joystick steers a lens over the picture until it has found
// the three blood cells; the icons at the bottom fill from the left, and then the back button
// returns to the analysis scene. Laid over the level by Level5_4::gotoFindBlood.
class Level5_4_FindBlood : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr const char* kLayoutFile = "UI/back.ExportJson";
    static constexpr const char* kSheet = "Levels/microscope.plist";
    static constexpr const char* kTexture = "Levels/microscope.png";
    static constexpr const char* kPicture = "Levels/Level5/findBlood_bg.jpg";
    static constexpr const char* kStrip = "Levels/Level5/findBlood_bg1.png";
    // Lens steps per second while the joystick is held, and the share of the knob offset moved.
    static constexpr float kStepInterval = 0.01f;
    static constexpr float kSpeed = 0.05f;
    static constexpr int kCellCount = 3;

    struct Cell {
        const char* name;
        engine::Vec2 position;  // in the picture, from its bottom-left corner
    };
    static const std::array<Cell, kCellCount> kCells;

    // Built at once, or null when the layout cannot be loaded. owner is not owned (may be null).
    static Level5_4_FindBlood* create(Level5_4* owner);

    Level5_4_FindBlood() = default;
    ~Level5_4_FindBlood() override = default;

    using namespaceQZ::QZWidgetLayer::init;
    virtual bool init(Level5_4* owner);
    void onEnter() override;
    void onExit() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) override {}

    void joystickPositionChanged(const engine::Vec2& position, const engine::Vec2& previous,
                                 namespaceQZ::QZJoystickEnum direction);
    void moveJoystick(float dt);
    // A blood cell lies under the lens.
    void getTarget(const std::string& name, const engine::Rect& lens);

    namespaceQZ::QZFilter* getFilter() const { return m_pFilter; }
    namespaceQZ::QZJoystick* getJoystick() const { return m_pJoystick; }
    namespaceQZ::QZJoystickEnum getHeldDirection() const { return m_direction; }
    const std::vector<engine::Sprite*>& getIcons() const { return m_icons; }
    engine::ui::Button* getBackButton() const { return m_pBack; }
    engine::Sprite* getCell(int index) const;
    // Whether the cell of that table index has been found.
    bool isFound(int index) const;

private:
    void initFilter();
    void initJoystick();
    void initBanner();

    Level5_4* m_pOwner = nullptr;                    // not owned
    namespaceQZ::QZFilter* m_pFilter = nullptr;      // child of the content layer
    namespaceQZ::QZJoystick* m_pJoystick = nullptr;  // child of the content layer
    namespaceQZ::QZJoystickEnum m_direction = namespaceQZ::JOYSTICK_NONE;
    std::vector<engine::Sprite*> m_icons;               // children of the strip, left to right
    engine::ui::Button* m_pBack = nullptr;              // in the layout
    std::array<engine::Sprite*, kCellCount> m_cells{};  // children of the picture
    std::array<bool, kCellCount> m_found{};
    bool m_bLeaving = false;
};
