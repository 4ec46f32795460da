#pragma once

#include <string>
#include <vector>

#include "app/AudioHelper.h"
#include "libs/QZWidgetLayer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class CustomLevelLayer;

// The clinic room around a treatment. Ids 0 to 5 are the briefing rooms of the treatments with
// that level index, 18 to 23 their closing rooms (level index id - 18).
//
// A briefing room builds the treatment's first level layer at once and starts its loads while
// its voices play; when the voices end, or "btn_skip" is pressed, it hands that layer to a new
// scene (1 s fade). A closing room goes to the map instead. Without a level layer a briefing room
// goes to the map too.
class LevelScene : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr int LEVEL_COUNT = 6;
    static constexpr unsigned int CLOSING_ROOM_BASE = 18;
    static constexpr const char* kLayoutFile = "UI/story.ExportJson";
    static constexpr const char* kBackgroundFormat = "LevelScene/L%d_bg.jpg";
    static constexpr const char* kButtonSound = "Sounds/Public/button.mp3";
    static constexpr float kFadeSeconds = 1.f;

    // A scene holding the room (an empty scene when the room cannot be made). With showCross the
    // room lays a cross-promotion loading cover first and starts its voices when it closes.
    static engine::Scene* createScene(int id, bool showCross);
    // Null (logged) for an id outside 0-5 and 18-23 or a layout that cannot be loaded.
    static LevelScene* createClinicRoom(unsigned int id);
    static bool isValidRoomId(unsigned int id);

    ~LevelScene() override;

    using namespaceQZ::QZWidgetLayer::init;
    virtual bool init(unsigned int id);
    void onEnter() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    // Frees unused frames and textures, builds the treatment's first level layer and starts its loads.
    void loadLevelRes();
    // The voices of a level index (below 18) or of a closing room id; enterRoom when they end.
    void playSounds(int id);
    // Briefing room: the level layer in a new scene, once. Closing room: the map, once.
    void enterRoom();
    // A round close button at (200, 560) that enters the room (needs the background).
    void showCloseBtn();
    void backToMapScene();
    int currentLevelIndex();

    // Set by createScene, read and cleared by onEnter.
    static bool m_bIsShowCross;
    // The model index handed to CustomLevelLayer::getLevelLayer, by level index.
    static const int LEVEL_MODEL_LIST[LEVEL_COUNT];
    // Three entries per level index: the briefing voices and the closing voices.
    static const std::vector<_SoundEffect> LEVEL_ENTER_VOICES[LEVEL_COUNT];
    static const std::vector<_SoundEffect> LEVEL_FINISH_VOICES[LEVEL_COUNT];

    int getLevelIndex() const { return m_iLevelIndex; }
    unsigned int getRoomId() const { return m_iRoomId; }
    bool isClosingRoom() const { return m_bClosing; }
    bool isEntered() const { return m_bEntered; }
    CustomLevelLayer* getPreparedLayer() const { return m_pPreparedLayer; }
    const std::string& getBriefing(int levelIndex) const { return m_briefings[levelIndex]; }
    const std::string& getClosing(int levelIndex) const { return m_closings[levelIndex]; }

protected:
    LevelScene();
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

private:
    // Gives up the end-of-voices callback while it is still this room's.
    void releaseSoundsEndCallback();

    CustomLevelLayer* m_pPreparedLayer = nullptr;  // retained until entered or destroyed
    int m_iLevelIndex = 0;
    unsigned int m_iRoomId = 0;
    bool m_bEntered = false;
    bool m_bClosing = false;
    engine::Sprite* m_pDoctor = nullptr;     // child of the background
    engine::Sprite* m_pMaskBlack = nullptr;  // child of the background
    std::string m_briefings[LEVEL_COUNT];
    std::string m_closings[LEVEL_COUNT];
    bool m_bLeavingToMap = false;  // the fade to the map has started

    // The room whose end-of-voices callback is in AudioHelper now (borrowed; cleared by it).
    static LevelScene* s_pSoundsCallbackOwner;
};
