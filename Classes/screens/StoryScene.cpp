/*
 * Tells a story as a chain of scenes, one per page, each with a caption, an animation and a voice.
 * The static m_pCurrentLayer carries the page index between scenes: changeScene writes it, and
 * initLayer of the next page copies it into m_iPage, which the page uses from then on. A page
 * turns after kPageSeconds or on the skip button, and the last one fades to the map.
 */
#include "screens/StoryScene.h"

#include <cstdio>

#include "app/AudioHelper.h"
#include "screens/MapScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/ui/Text.h"
#include "libs/AdapterScreen.h"
#include "services/EventHelper.h"

using engine::ui::Widget;

int StoryScene::m_pCurrentLayer = 0;

StoryScene::StoryScene()
    : m_Captions{"Avalanche! Everybody behind me!", "The avalanche is too strong! I feel exhausted!", "",
                 ""} {}

StoryScene::~StoryScene() {
    // The name is still empty if the layout failed to load. During a fade the next page already
    // exists, but its file has another number, so this removal does not touch its data.
    if (!m_sArmatureFile.empty())
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(m_sArmatureFile);
}

engine::Scene* StoryScene::createScene() {
    StoryScene* page = create();
    if (!page) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(page);
    return scene;
}

StoryScene* StoryScene::create() {
    auto* page = new (std::nothrow) StoryScene();
    if (page && page->initLayer()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool StoryScene::initLayer() {
    if (m_pCurrentLayer < 0 || m_pCurrentLayer >= PAGE_COUNT) {
        engine::log("StoryScene: no page %d; the story starts again", m_pCurrentLayer);
        m_pCurrentLayer = 0;
    }
    m_iPage = m_pCurrentLayer;
    if (!initWithFile(kLayoutFile)) return false;
    setName("StoryScene");
    initUI();

    // Page indexes count from 0 and files from 1: m_iPage 0 loads
    // StoryScene/story1/story1.ExportJson and creates the armature "story1".
    const int n = m_iPage + 1;
    char file[64];
    std::snprintf(file, sizeof file, "StoryScene/story%d/story%d.ExportJson", n, n);
    m_sArmatureFile = file;
    // Each page starts from freshly loaded data.
    engine::ArmatureDataManager* store = engine::ArmatureDataManager::getInstance();
    store->removeArmatureFileInfo(m_sArmatureFile);
    store->addArmatureFileInfo(m_sArmatureFile);

    char name[24];
    std::snprintf(name, sizeof name, "story%d", n);
    m_pArmature = engine::Armature::create(name);
    if (m_pArmature) {
        m_pArmature->setName(name);
        _G_SetPosition(m_pArmature, 320.f, 480.f, BORDER_DESIGN, BORDER_DESIGN);
        addToBgLayer(m_pArmature, 0, 0);
    } else {
        engine::log("StoryScene: no animation \"%s\"; the page shows its caption only", name);
    }

    if (m_iPage == 2) {
        if (Widget* text = findUIChildByName("text")) text->setVisible(false);
        if (Widget* box = findUIChildByName("box")) box->setVisible(false);
    }
    startAnimation();
    return true;
}

void StoryScene::initUI() {
    if (auto* text = dynamic_cast<engine::ui::Text*>(findUIChildByName("text")))
        text->setString(m_Captions[m_iPage]);
}

void StoryScene::startAnimation() {
    if (m_pArmature) m_pArmature->getAnimation()->playWithIndex(0);
    // The timer does not depend on the animation, so a page whose armature is missing still turns.
    runAction(engine::Sequence::create(engine::DelayTime::create(kPageSeconds),
                                       engine::CallFunc::create([this] { changeScene(); })));
}

// The voice starts when the page enters the stage, not when it is built. The story event is sent
// from the first page only.
void StoryScene::onEnter() {
    QZWidgetLayer::onEnter();
    char voice[40];
    std::snprintf(voice, sizeof voice, "Sounds/story/story%d.mp3", m_iPage + 1);
    AudioHelper::getInstance()->playSound(voice);
    if (m_iPage == 0) EventHelper::sendEvent(EVENT_STORY, 0);
}

// Turns one page, also when called by the skip button, which therefore does not skip the whole
// story.
void StoryScene::changeScene() {
    AudioHelper::getInstance()->stopAllSound();
    m_bChanging = true;
    // Drops the pending page timer; after a skip it would otherwise turn the page a second time
    // during the fade.
    stopAllActions();
    engine::Director* director = engine::Director::getInstance();
    if (m_iPage < PAGE_COUNT - 1) {
        // Must be set before createScene, because initLayer reads it there: from m_iPage 1 it
        // becomes 2, and the new page loads story3.
        m_pCurrentLayer = m_iPage + 1;
        if (engine::Scene* next = StoryScene::createScene()) {
            director->replaceScene(engine::TransitionFade::create(kFadeSeconds, next));
            return;
        }
        engine::log("StoryScene: page %d could not be made; on to the map", m_pCurrentLayer);
    }
    // Reached after the last page or when the next one could not be made; the reset lets the next
    // story begin at its first page.
    m_pCurrentLayer = 0;
    if (engine::Scene* map = MapScene::createScene())
        director->replaceScene(engine::TransitionFade::create(kFadeSeconds, map));
}

void StoryScene::uiButtonCallback(engine::Ref* sender, Widget::TouchEventType type) {
    // m_bChanging makes taps during the fade do nothing, so a page cannot start two transitions
    // from the button.
    if (type != Widget::TouchEventType::ENDED || m_bChanging) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget || widget->getName() != "btn_skip") return;
    AudioHelper::getInstance()->playSound("Sounds/Public/button.mp3");
    changeScene();
}

void StoryScene::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

void StoryScene::backToMapScene() {
    if (engine::Scene* map = MapScene::createScene())
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, map));
}
