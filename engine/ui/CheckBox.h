#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

// A box that toggles its selected state on a tap (an ENDED touch) and reports it. The touch
// callback, when set, runs too (before the selection event).
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    using ccCheckBoxCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    // Box picture and mark (cross) picture.
    static CheckBox* create(const std::string& box, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~CheckBox() override;

    std::string getDescription() const override { return "CheckBox"; }

    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // Changes the state without an event.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Replaces the previous callback.
    void addEventListener(const ccCheckBoxCallback& callback);

    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    CheckBox() = default;
    void releaseUpEvent() override;
    void onPressStateChangedToNormal() override {}
    void onPressStateChangedToPressed() override {}
    void onPressStateChangedToDisabled() override {}

private:
    void adaptSize();

    WidgetPicture m_box;
    WidgetPicture m_boxSelected;
    WidgetPicture m_boxDisabled;
    WidgetPicture m_cross;
    WidgetPicture m_crossDisabled;
    bool m_selected = false;
    ccCheckBoxCallback m_eventCallback;
};

}  // namespace ui
}  // namespace engine
