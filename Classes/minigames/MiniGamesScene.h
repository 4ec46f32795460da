#pragma once

#include "libs/QZWidgetLayer.h"

namespace engine {
class Scene;
namespace ui {
class Text;
}
}  // namespace engine

// The mini-game chooser. It loads its pictures and animations behind a loading cover and is built
// when the cover closes: the gem counter (counting the gems just earned in, one every 0.1 s after
// a gem has flown to it), drifting clouds, the four choices with their animations, the music and
// the banner. A choice replaces the chooser's scene by the game's; "btn_back" pops the chooser's
// scene, back to the scene that pushed it.
class MiniGamesScene : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr const char* kLayoutFile = "UI/minichoose.ExportJson";
    static constexpr const char* kMusic = "MiniGames/Sounds/bg_minigame.mp3";
    static constexpr const char* kBackMusic = "Sounds/StartPage/Technology.mp3";
    static constexpr const char* kRefreshNotification = "REFREASH_UI";
    static constexpr int COVER_Z = 200;
    static constexpr int GEM_Z = 101;

    // A new scene holding create(); null when the chooser cannot be made.
    static engine::Scene* createScene();
    // createWithGem(0).
    static MiniGamesScene* create();
    // A chooser that counts `newGems` just earned into the stored total; null when the plain
    // initialisation or the loading cover fails.
    static MiniGamesScene* createWithGem(int newGems);

    // The way out of a game: a new chooser scene replaces the running scene through a 1 s fade.
    // When no chooser can be made, back to the scene that pushed the chooser instead.
    static void replaceWithChooser(int newGems);
    // What "btn_back" does: pops the running scene to the one below, which refreshes its counters.
    static void leaveToPushingScene();

    explicit MiniGamesScene(int newGems);
    ~MiniGamesScene() override;

    // Builds the screen (the loading cover's close callback).
    bool init() override;
    // The plain initialisation and the loading cover with its loads.
    bool initAsync() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    void initCloud();
    void initAnimations();
    // The gem flying to the counter (only with new gems).
    void playGemAniamtion();
    // One step of the count-up.
    void changeGemText();

    int getStoredGems() const { return m_iStoredGems; }
    int getShownGems() const { return m_iShownGems; }
    int getNewGems() const { return m_iNewGems; }
    bool isBuilt() const { return m_pGemText != nullptr; }

private:
    int m_iStoredGems = 0;
    int m_iShownGems = 0;
    int m_iNewGems = 0;
    engine::ui::Text* m_pGemText = nullptr;  // in the layout
};
