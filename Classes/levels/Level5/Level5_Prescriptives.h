#pragma once

#include <functional>

#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "libs/QZWidgetLayer.h"

namespace engine {
class Armature;
class Event;
class Sprite;
class Touch;
}  // namespace engine

namespace namespaceQZ {
class QZTouchableSprite;
}  // namespace namespaceQZ

// The modal prescription pop-up of the blood test's first scene: three small vials tapped in
// order pour into a big vial; after the third the pop-up closes with success 1.2 s later. The
// close button closes it without success at any time before that. The owner learns the outcome
// only through the close callback. It takes every touch while on the stage.
class Level5_Prescriptives : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr int kVialCount = 3;
    // Seconds between the final pour's end and the close with success.
    static constexpr float kCloseDelay = 1.2f;

    // Null on failure.
    static Level5_Prescriptives* create();

    Level5_Prescriptives() = default;
    ~Level5_Prescriptives() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    void setCloseCallback(std::function<void(bool)> callback) { m_closeCallback = std::move(callback); }
    // Stops all sound effects, reports success to the close callback and removes the pop-up.
    void closeLayer(bool success);

    void initView();
    bool checkTouch(engine::Touch* touch, engine::Event* event);
    void showPrescriptivesTips(int step);
    void doPrescriptives(int step);
    void endPrescriptives(int step);

    int getStep() const { return m_iStep; }
    engine::Sprite* getSupport() const { return m_pSupport; }
    namespaceQZ::QZTouchableSprite* getVial(int index) const;
    namespaceQZ::QZTouchableSprite* getCloseButton() const { return m_pCloseButton; }
    engine::Armature* getBigVial() const { return m_pBigVial; }
    engine::Armature* getPouringVial() const { return m_pPouringVial; }
    engine::Sprite* getArrow() const { return m_pArrow; }
    bool isClosing() const { return m_bClosing; }
    bool isPouring() const { return m_bPouring; }

private:
    void finalSequence();

    engine::Sprite* m_pSupport = nullptr;                       // child of the background sub-layer
    namespaceQZ::QZTouchableSprite* m_pVials[kVialCount] = {};  // children of the support
    namespaceQZ::QZTouchableSprite* m_pCloseButton = nullptr;   // child of the support
    namespaceQZ::QZTouchableSprite* m_pCurrentVial = nullptr;   // the vial poured last
    engine::Armature* m_pBigVial = nullptr;                     // child of the support
    engine::Armature* m_pPouringVial = nullptr;                 // child of the support while it pours
    int m_iStep = 0;
    engine::Sprite* m_pArrow = nullptr;  // child of the support, made on first use
    std::function<void(bool)> m_closeCallback;
    // Set once the final sequence runs: it runs once per pop-up and nothing closes it meanwhile.
    bool m_bClosing = false;
    bool m_bClosed = false;
    // A pour runs from the tap on its vial until the big vial reaches its next stage.
    bool m_bPouring = false;
};
