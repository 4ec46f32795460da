#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/CustomLevelLayer.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class Level4;

// The dental surgery's last scene, on the entry layer's head: the tweezers pick up the cotton and
// wipe the sore spot away; the suction tube takes the saliva and the view zooms back out to the
// whole body; the ice bag lies on the face while a clock runs. Its skip ends the group: it
// stores whether every scene was finished and posts "ALL_GAME_END" 0.5 s later.
class Level4_4 : public CustomLevelLayer {
public:
    static constexpr const char* kLayoutFile = "UI/level_common.ExportJson";
    static constexpr const char* kToolsFile = "Levels/Level4/Level4_4_tools.csv";
    static constexpr const char* kClockFile = "Levels/Level4/clock/clock.ExportJson";
    // Opacity (of 255) the sore spot loses per wiping move.
    static constexpr float kWipeStep = 5.f;

    // The layer built at once over the entry layer (borrowed; it outlives this one), or null.
    static Level4_4* create(Level4* entry);

    Level4_4() = default;
    ~Level4_4() override;

    bool init(Level4* entry);
    // Every scene of the group, this one included, finished through its tools.
    bool isAllSceneFinish() override;
    int getToolsNumber() override { return 4; }
    int getSceneIndex() override { return 3; }
    bool isLastScene() override { return true; }
    void onToolDown(QZTool* tool, const engine::Vec2& point) override;
    void onToolUp(QZTool* tool, const engine::Vec2& point) override;
    void onToolEnterRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    void onToolMoveInRect(QZTool* tool, const std::string& rectName, const engine::Vec2& point) override;
    // The end of the group.
    void skip() override;

    void initWound();
    void initToolPage();

    // Borrowed; null while absent.
    engine::Sprite* getHurt() const { return m_pHurt; }
    engine::LayerColor* getClockCover() const { return m_pClockCover; }

private:
    void pickUpCotton(QZTool* tool);
    void wipe(QZTool* tool, const std::string& rectName);
    void suckSaliva(QZTool* tool, const std::string& rectName);
    void zoomOut(QZTool* tool);
    void layIceBag(QZTool* tool, const std::string& rectName);
    void clockEnded(QZTool* tool);
    void stopClockSound();
    // Arrows off, disabled, hidden, use ended.
    void consumeTool(QZTool* tool);

    Level4* m_pLevel4 = nullptr;              // borrowed: the entry layer beneath
    engine::Sprite* m_pHurt = nullptr;        // borrowed: child of the content layer
    engine::Sprite* m_pIceBag = nullptr;      // borrowed: child of the tools layer
    engine::LayerColor* m_pClockCover = nullptr;  // borrowed: child of the tools layer
    unsigned int m_clockSoundId = 0;          // the clock's looping effect while it runs
    bool m_bClockEnded = false;
    bool m_bGroupEndQueued = false;
};
