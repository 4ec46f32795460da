#pragma once

#include <string>

#include "libs/QZWidgetLayer.h"

namespace namespaceQZ {

// A game screen: pause and resume of its own timers and listeners (its actions and its
// children go on), an optional one-second tick, and the score queries.
class BaseGameLayer : public QZWidgetLayer {
public:
    void onEnter() override;
    // A game layer is initialised through initWithUI: this always answers false.
    bool initWithFile(const std::string& file) override;

    virtual int getLevelScore() = 0;
    virtual int getLevelEvaluation() = 0;
    virtual bool isGameSuccess() = 0;
    // False when already paused.
    virtual bool pauseGame();
    // False when not paused.
    virtual bool resumeGame();
    virtual void resetGame() {}
    virtual void finishGame() {}
    virtual void nextLevel() {}
    // An empty file gives a layer without widgets. With timeUpdate, timeUpdate runs every 1 s.
    virtual bool initWithUI(const std::string& file, bool timeUpdate);
    // dt: seconds since the last tick.
    virtual void timeUpdate(float dt);

    void setTimeUpdateEnable(bool enable);

    // The key of the one-second tick.
    static const char* const kTimeUpdateKey;

protected:
    int m_iGameTime = 0;  // seconds
    bool m_bPaused = false;
    bool m_bGameFinish = false;
    bool m_bTimeUpdate = false;

private:
    void scheduleTick();
};

}  // namespace namespaceQZ
