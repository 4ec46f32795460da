#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "libs/QZWidgetLayer.h"
#include "libs/runtimetool/SpaTool.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class ClipLayer;

// A modal overlay in which the player plugs five electrodes, one after the other, into the five
// sockets of a monitor; after the fifth the monitor's lights change and the overlay closes itself
// 1 s later. Its owner creates it, adds it above a scene and may set the close callback. Its
// pictures are sprite frames of kSheet (loaded by init when the owner has not loaded them).
class Level1_Plugin : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr const char* kSheet = "Levels/Level1/level1_plugin.plist";
    static constexpr const char* kTexture = "Levels/Level1/level1_plugin.png";
    static constexpr const char* kParticleFolder = "Levels/Level1/particles/";
    static constexpr int kElectrodes = 5;
    static constexpr int kPulseTag = 1001;
    // Seconds between the fifth plug and the overlay closing itself.
    static constexpr float kCloseDelay = 1.f;

    using CloseCallback = std::function<void(bool done)>;

    // The overlay, or null when allocation or init fails.
    static Level1_Plugin* create();

    Level1_Plugin() = default;
    ~Level1_Plugin() override;

    void onExit() override;
    // False when the layer chain, the indicator layer or the monitor picture cannot be made.
    bool init() override;
    void uiButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType) override {}
    void uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) override {}
    virtual void onSpaToolDown(SpaTool* tool, const engine::Vec2& point);
    virtual void onSpaToolUp(SpaTool* tool, const engine::Vec2& point);
    virtual void onSpaToolEnterRect(SpaTool* tool, const std::string& rectName, const engine::Vec2& point);
    virtual void onSpaToolMoveInRect(SpaTool* tool, const std::string& rectName, const engine::Vec2& point);

    void initView();
    void initTools();
    void initToolDelegate(SpaTool* tool, int index);
    // An arrow pointing down at a world point.
    void showIndicator(const engine::Vec2& point);
    // One arrow above each of the tool's rectangles.
    void showIndicator(SpaTool* tool);
    void dismissIndicator();
    bool setToolDone(SpaTool* tool, const std::string& name);
    bool setToolDoneWithoutImage(SpaTool* tool, bool next);
    void switchSpaTool();
    void finish();
    // Calls the close callback (when set) with done, then leaves the parent.
    void closeLayer(bool done);

    void setCloseCallback(CloseCallback callback) { m_closeCallback = std::move(callback); }

    engine::Sprite* getMonitor() const { return m_pMonitor; }
    engine::Sprite* getSocket(int index) const;
    engine::Sprite* getRedLight() const { return m_pRedLight; }
    engine::Sprite* getGreenLight() const { return m_pGreenLight; }
    engine::Sprite* getCloseButton() const { return m_pCloseButton; }
    engine::Layer* getIndicatorLayer() const { return m_pIndicatorLayer; }
    ClipLayer* getClipLayer() const { return m_pClipLayer; }
    int getCurrentElectrode() const { return m_iCurrentElectrode; }
    const std::vector<engine::RefPtr<SpaTool>>& getElectrodes() const { return m_electrodes; }
    bool isFinished() const { return m_bFinished; }

private:
    engine::Sprite* m_pMonitor = nullptr;          // borrowed: child of the background layer
    engine::Sprite* m_pSockets[kElectrodes] = {};  // borrowed: children of the monitor
    engine::Sprite* m_pRedLight = nullptr;         // borrowed: child of the monitor
    engine::Sprite* m_pGreenLight = nullptr;       // borrowed: child of the monitor
    engine::Sprite* m_pCloseButton = nullptr;      // borrowed: child of the monitor
    engine::Layer* m_pIndicatorLayer = nullptr;    // borrowed: child at z 51
    ClipLayer* m_pClipLayer = nullptr;             // borrowed: child of the monitor
    int m_iCurrentElectrode = 0;
    std::vector<engine::RefPtr<SpaTool>> m_electrodes;
    CloseCallback m_closeCallback;
    bool m_bFinished = false;
    bool m_bClosed = false;
};
