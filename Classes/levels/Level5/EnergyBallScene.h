#pragma once

#include <string>
#include <vector>

#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

// A short reward step on the injection background: a caption, the body grows into view and a
// stone of the given colour lights up on it; 2 s later the clinic room (id 1) opens. Nothing in
// the game opens it; it can be started on its own.
class EnergyBallScene : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kBackground = "Levels/Level6/lv6_bg3.jpg";
    static constexpr const char* kDoctorFile = "EnergyBall/doctor_1/doctor_1.ExportJson";

    // A scene holding the layer; an empty scene when the layer cannot be made.
    static engine::Scene* createScene(int body, const std::string& color);
    // Built at once, or null when the layout cannot be loaded.
    static EnergyBallScene* create(int body, const std::string& color);
    // The stone number of a colour name; -1 for a name outside the table.
    static int colorIndexOf(const std::string& color);

    explicit EnergyBallScene(const std::string& color) : m_color(color) {}
    ~EnergyBallScene() override;

    void onEnterTransitionDidFinish() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) override {}
    int getToolsNumber() override { return 0; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return true; }
    using CustomLevelLayer::init;
    virtual bool init(int body);

    void initModel();
    void playVoice(float delay);
    void showEnergyUI();
    int getColorIndex() const { return colorIndexOf(m_color); }
    void showEnergyBall(int index);
    void initItems();

    engine::Armature* getBody() const { return m_pBody; }
    const std::string& getBodyName() const { return m_bodyName; }
    const std::string& getBodyPath() const { return m_bodyPath; }
    int getVoiceIndex() const { return m_voiceIndex; }

private:
    engine::Armature* m_pBody = nullptr;  // child of the content layer
    std::string m_bodyName;
    std::string m_bodyPath;
    int m_voiceIndex = 0;
    std::vector<engine::ui::Button*> m_rocks;  // in the layout
    std::string m_color;
};
