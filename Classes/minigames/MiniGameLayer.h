#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "libs/BaseGameLayer.h"
#include "libs/RecyclableNode.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Text;
}
}  // namespace engine

namespace namespaceQZ {
class CoverLayer;
}

class MiniGameLayer;

// Makes one mini game: a new autoreleased layer, or null when its init failed.
using MiniGameCreator = MiniGameLayer* (*)();

// "00:00" for 0, else "%.2d:%.2d" of minutes (not limited) and seconds.
std::string TimeFormat(unsigned int seconds);

// The base of every mini game, alone in its own scene. It loads the common layout (time, score,
// pause button), runs the one-second clock, shows the tip pop-up before play, pauses behind the
// pause pop-up, pays gems and keeps the best score at the end, opens the game-over pop-up, flies
// pooled score particles and sends the analytics events of the application's background and
// foreground. A game fills getGameTime, getCurrency, timeUpdate and gameOver.
//
// Built paused: the game waits behind the tip pop-up until its countdown has closed it.
class MiniGameLayer : public namespaceQZ::BaseGameLayer {
public:
    static constexpr int GAME_COUNT = 4;
    // The game table, by game index. An entry answers null while its game is not built.
    static MiniGameCreator MINI_GAME_CREATOR_LIST[GAME_COUNT];

    static constexpr const char* kLayoutFile = "UI/miniui.ExportJson";
    static constexpr const char* kMusic = "MiniGames/Sounds/bg_minigame.mp3";
    static constexpr const char* kGameOverSound = "MiniGames/Sounds/gameover.mp3";
    static constexpr const char* kStarParticle = "MiniGames/particles/starBlink.plist";
    // Name of the particle system inside each score-particle holder.
    static constexpr const char* kParticleName = "MiniGameLayer::playScoreParticle";
    // z order of the pop-ups in the game layer.
    static constexpr int POPUP_Z = 200;
    static constexpr int PARTICLE_Z = 101;

    // Clamps the index to 0..3, stores it as the current game index and makes that game.
    static MiniGameLayer* getGameLayer(int index);
    // The game in a new scene (with a physics world when the game asks for one); null when the
    // game could not be made.
    static engine::Scene* createScene(int index);
    static int getCurrentGameIndex();

    ~MiniGameLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;
    int getLevelScore() override;
    int getLevelEvaluation() override;
    // True while time is left.
    bool isGameSuccess() override;
    // A new layer of the current game in a new scene, through a 1 s fade.
    void resetGame() override;
    // The end of a game: pause for good, clock off, layout off, gems paid, best score kept.
    void finishGame() override;
    void nextLevel() override;
    // The frame's initialisation; `file` is ignored (the common layout is always used). Leaves
    // the layer paused behind the tip pop-up, with the mini-game music playing.
    bool initWithUI(const std::string& file, bool timeUpdate) override;

    virtual bool needPhysicsScene();
    // Gems earned for the score.
    virtual int getCurrency();
    virtual void gameOver();
    // Seconds a game lasts.
    virtual int getGameTime() = 0;
    // The tip pop-up's close callback: play starts.
    virtual void onTipsLayerClosed(namespaceQZ::CoverLayer* cover);
    virtual void onEnterBackground(engine::Ref* object);
    virtual void onEnterForeground(engine::Ref* object);
    // "SPLASH_SHOW" with a boolean object: true pauses the music and the layer, false resumes.
    virtual void spashShow(engine::Ref* object);

    // Shows the time left (a negative time is stored and shown as 0).
    void refreshTimeText();
    void refreshScoreText();
    // A star that flies from `point` (layer space) to the score text in 0.5 s.
    void playScoreParticle(const engine::Vec2& point);
    // The game-over sound and pop-up; call after finishGame.
    void popupFinishLayer();

    // For the pop-ups.
    int getScore() const { return m_iScore; }
    bool isLeaving() const { return m_bLeaving; }
    void setLeaving(bool leaving) { m_bLeaving = leaving; }
    int getTimeLeft() const { return m_iGameTime; }
    bool isPaused() const { return m_bPaused; }
    bool isFinished() const { return m_bGameFinish; }
    engine::ui::Text* getTimeText() const { return m_pTimeText; }
    engine::ui::Text* getScoreText() const { return m_pScoreText; }

    static constexpr const char* kBackgroundNotification = "APPLICATION_ENTER_BACKGROUND";
    static constexpr const char* kForegroundNotification = "APPLICATION_ENTER_FOREGROUND";
    static constexpr const char* kSplashNotification = "SPLASH_SHOW";

protected:
    MiniGameLayer() = default;

    // Holders of the score particle that have landed, reused before new ones are made.
    namespaceQZ::RecyclableNode<engine::Node*> m_particlePool;
    // Set when the player leaves for the chooser; a game unloads its own data only then.
    bool m_bLeaving = false;
    int m_iScore = 0;
    // Set by a game's constructor when it needs a physics world.
    bool m_bNeedPhysicsScene = false;
    engine::ui::Text* m_pTimeText = nullptr;   // in the layout
    engine::ui::Text* m_pScoreText = nullptr;  // in the layout

    static int s_iCurrentGameIndex;
};
