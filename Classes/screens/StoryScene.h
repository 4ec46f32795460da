#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "libs/QZWidgetLayer.h"

namespace engine {
class Armature;
}

// One page of the three-page story that runs each time play is pressed on the start screen.
// Each page is its own scene: an animation, a voice and (pages 0 and 1) a caption. It moves on
// after 6 s or on skip; the last page leads to the map.
class StoryScene : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr const char* kLayoutFile = "UI/story.ExportJson";
    static constexpr int PAGE_COUNT = 3;
    // Seconds a page stands before it moves on by itself.
    static constexpr float kPageSeconds = 6.f;
    static constexpr float kFadeSeconds = 0.5f;

    // Null when the page cannot be made.
    static engine::Scene* createScene();
    static StoryScene* create();

    ~StoryScene() override;

    bool initLayer();
    void initUI();
    void startAnimation();
    void onEnter() override;
    void changeScene();
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;
    void backToMapScene();

    // The page shown (0..2); it outlives the scenes and is back to 0 once the map is entered.
    static int m_pCurrentLayer;

    int getPage() const { return m_iPage; }
    bool isChanging() const { return m_bChanging; }
    engine::Armature* getArmature() const { return m_pArmature; }
    const std::string& getCaption(int page) const { return m_Captions[page]; }

protected:
    StoryScene();
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

private:
    std::string m_Captions[4];
    std::string m_sArmatureFile;
    engine::Armature* m_pArmature = nullptr;  // child of the background sub-layer
    bool m_bChanging = false;
    int m_iPage = 0;  // m_pCurrentLayer when built, clamped to the pages
};
