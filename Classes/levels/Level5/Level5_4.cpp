/*
 * Runs the analysis after the blood draw, as a chain started by the bar's tools. The chosen
 * plaster goes over the vein of the Level5_3 layer below, then a rack slides in and the straw is
 * filled and emptied by taps. The glass then goes under a microscope, which opens the
 * Level5_4_FindBlood game, and backFromFindBlood sets the finish. The rack's animation and the
 * m_bStrawTap flag work together: the animation pauses, the flag allows one tap, and the tap lets
 * it run on. goTo1_5 restores the entry's body, hides the two layers and stacks Level5_5.
 */
#include "levels/Level5/Level5_4.h"

#include <cstdio>
#include <new>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "levels/ItemPicker.h"
#include "levels/Level5/Level5.h"
#include "levels/Level5/Level5Common.h"
#include "levels/Level5/Level5_3.h"
#include "levels/Level5/Level5_4_FindBlood.h"
#include "levels/Level5/Level5_5.h"
#include "libs/AdapterScreen.h"
#include "libs/QZArmature.h"
#include "libs/QZTouchableSprite.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

namespace {

const char* const kPlaceSound = "Sounds/Level1/place.mp3";

// Passes n twice so that one helper serves both patterns; printf ignores an argument the pattern
// does not use. With n = 3, "U%d.png" gives "U3.png" and "U%d_%d.png" gives "U3_3.png". Results
// longer than 127 characters are cut.
std::string numbered(const char* pattern, int n) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, n, n);
    return buffer;
}

bool isEnd(engine::MovementEventType type) {
    return type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE;
}

}  // namespace

// Keeps both pointers without owning them. Either may be null: the code that uses them tests
// first.
Level5_4* Level5_4::create(Level5* entry, Level5_3* draw) {
    auto* layer = new (std::nothrow) Level5_4();
    if (!layer) return nullptr;
    if (!layer->init(entry, draw)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Level5_4::init(Level5* entry, Level5_3* draw) {
    if (!initWithUI(kLayoutFile)) return false;
    // Both pointers are set before the building starts, because initModel already reads m_pEntry.
    m_pEntry = entry;
    m_pDraw = draw;
    initWidgets();
    // Without a list there is nothing to fill, and the rest of the scene is still built.
    if (m_pList) initPaste();
    initModel();
    initToolPage();
    initSpecialTools();
    return true;
}

void Level5_4::initWidgets() {
    const ItemPicker picker = ItemPicker::find(this, kPlasterCount, 0.5f);
    m_pBox = picker.box;
    m_pList = picker.list;
    if (!m_pList) engine::log("Level5_4: the layout has no ScrollView; no plaster to choose");
}

void Level5_4::initPaste() {
    // The position in m_plasters identifies the choice: uiButtonCallback finds the index, and
    // showPaste adds 1 to get the picture's number.
    m_plasters = ItemPicker::fill(
        m_pList, kPlasterCount, [](int n) { return numbered("Levels/Level5/woundplast_U%d.png", n); },
        engine::ui::TextureResType::LOCAL);
}

// Creates the rack from animation data that Level5_3 loaded and still holds. A missing rack is no
// failure: showShelf then goes straight on to the glass.
void Level5_4::initModel() {
    if (engine::Armature* body = level5::entryBody(m_pEntry)) body->setVisible(false);
    m_pRack = namespaceQZ::QZArmature::create("draw_blood");
    if (!m_pRack) {
        engine::log("Level5_4: no rack animation (draw_blood)");
        return;
    }
    m_pRack->setName("Level5_4_rack");
    addToContentLayer(m_pRack, 200, engine::Node::INVALID_TAG);
    // The same place as the rack in Level5_3, so the slide of 350 ends at the same spot.
    _G_SetPosition(m_pRack, -100, 400, BORDER_RIGHT, BORDER_BOTTOM);
    m_pRack->getAnimation()->play("put_in");
    // Freezes "put_in" at frame 30, so the rack comes in with its tube in place instead of playing
    // the insertion again. play has to come first, as it selects the animation.
    m_pRack->getAnimation()->gotoAndPause(30);
    m_pRack->setVisible(false);
}

// The index counts QZTool entries and skips others, so the two shifts and the delegate indices
// depend on the row order of the tools file.
void Level5_4::initToolPage() {
    m_pToolBar = makeToolBar(kToolsFile, "Level5_4", 0.f);
    m_pToolPageControl = m_pToolBar;
    if (!m_pToolBar) return;
    int index = 0;
    for (Tool* t : m_pToolBar->m_tools) {
        auto* tool = dynamic_cast<QZTool*>(t);
        if (!tool) continue;
        if (index == 1) tool->setPositionX(tool->getPositionX() - 100);
        if (index == 2) tool->setPositionX(tool->getPositionX() + 20);
        initToolDelegate(tool, index);
        ++index;
    }
}

void Level5_4::initSpecialTools() {
    if (QZTool* paste = getToolByName("paste")) paste->setClickLogicDown(true);
}

// True when this scene is finished and the group's flag still stands, so one earlier scene that
// was skipped unfinished makes it false.
bool Level5_4::isAllSceneFinish() {
    return Level5::IsAllGameFinished && isGameFinish();
}

// The tool is hidden after the up hook, so it ends up hidden whatever the hook does to its
// visibility.
void Level5_4::endDrag(QZTool* tool) {
    onToolUp(tool, Vec2::ZERO);
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
}

void Level5_4::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        for (std::size_t i = 0; i < m_plasters.size(); ++i) {
            // The plaster buttons are told apart by pointer. A match is handled completely here;
            // other buttons and other touch phases go on to the base class.
            if (m_plasters[i] != sender) continue;
            engine::log("show paste");
            showPaste(static_cast<int>(i));
            AudioHelper::getInstance()->playSound(kPlaceSound);
            if (m_pBox) m_pBox->setVisible(false);
            return;
        }
    }
    CustomLevelLayer::uiButtonCallback(sender, type);
}

void Level5_4::onToolDown(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolDown(tool, point);
    if (!tool) return;
    const std::string name = tool->getName();
    // The plaster is not dragged: pressing the tool opens the box, ends the use and disables the
    // tool. The step itself is finished by showPaste after a choice.
    if (name == "paste") {
        if (m_pBox) m_pBox->setVisible(true);
        dismissIndicator("");
        ToolManager::getInstance()->toolExitUse();
        tool->setEnable(false);
        tool->setVisible(false);
    } else if (name == "straw" || name == "glass") {
        dismissIndicator(name);
    }
}

void Level5_4::onToolUp(QZTool* tool, const Vec2& point) {
    CustomLevelLayer::onToolUp(tool, point);
}

void Level5_4::onToolEnterRect(QZTool* tool, const std::string& /*rectName*/, const Vec2& /*point*/) {
    if (!tool) return;
    const std::string name = tool->getName();
    if (name != "straw" && name != "glass") return;
    endDrag(tool);
    // Taken away so that the same target cannot start the step again.
    tool->removeBoneRect(tool->getBoneName());
    if (name == "straw") {
        // The straw's rectangles come from several rack bones: none may start the step again.
        while (tool->getBoneRectCount() > 0) tool->removeBoneRect(tool->getBoneRects().begin()->first);
        setupShelfDrawBlood();
        AudioHelper::getInstance()->playSound(kPlaceSound);
    } else {
        glassUnderMicroscope();
    }
}

// Puts the large picture of the chosen plaster over the vein, then after half a second completes
// the tool and calls in the rack. Index 2 loads "woundplast_U3_3.png".
void Level5_4::showPaste(int index) {
    QZTool* tool = getToolAt(static_cast<std::size_t>(getCurrentToolIndex()));
    if (tool) tool->removeBoneRect(tool->getBoneName());
    engine::Node* vein = m_pDraw ? m_pDraw->getVein() : nullptr;
    // Falls back to the centre of the screen when the blood draw layer or its vein is missing.
    const Vec2 v = (vein ? level5::worldCentre(vein) : VisibleRect::center()) + Vec2(5, 0);
    if (auto* plaster = engine::Sprite::create(numbered("Levels/Level5/woundplast_U%d_%d.png", index + 1))) {
        plaster->setName("Level5_4_plaster");
        addToContentLayer(plaster, 50, engine::Node::INVALID_TAG);
        plaster->setPosition(m_pContentLayer->convertToNodeSpace(v));
        level5::addParticle(m_pUILayer, "Levels/particles/creamparticles.plist", level5::worldCentre(plaster),
                            200);
        AudioHelper::getInstance()->playSound("Sounds/Level5/Magic zing.mp3");
    }
    // The rack is called in even when there is no plaster picture or no tool, so the chain does
    // not stop here.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, tool]() {
                                     if (tool && setToolDoneWithoutImage(tool, true, true)) turnToolBarIn(level5::kBarTurnSeconds);
                                     skipCurrentTool();
                                     showShelf();
                                 })));
}

void Level5_4::showShelf() {
    QZTool* straw = getToolByName("straw");
    if (!m_pRack) {
        // Without the rack the blood goes straight to the glass.
        extractBlood();
        return;
    }
    m_pRack->setVisible(true);
    m_pRack->runAction(engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(-350, 0)),
                                                engine::CallFunc::create([this, straw]() {
                                                    if (!straw) return;
                                                    // Bound after the slide, when the rack's bones stand
                                                    // where the player will drag the straw.
                                                    straw->bindArmature(m_pRack);
                                                    showIndicator(straw);
                                                })));
}

// Lets the paused animation run on when the player taps the "straw_1" bone. The flag is cleared
// before resuming, so one tap releases one stretch and further taps are refused until the flag is
// set again.
bool Level5_4::tapStraw(const Vec2& point) {
    if (!m_bStrawTap || !m_pRack) return false;
    if (!level5::boneWorldBox(m_pRack, "straw_1").containsPoint(point)) return false;
    AudioHelper::getInstance()->playSound("Sounds/Level1/Blood Squirt.mp3");
    m_bStrawTap = false;
    m_pRack->getAnimation()->resume();
    return true;
}

// Fills the straw in stretches. The animation starts paused at frame 10, a tap resumes it, and a
// frame event pauses it and allows the next tap. When "Draw_blood" reaches its end, extractBlood
// takes over.
void Level5_4::setupShelfDrawBlood() {
    if (!m_pRack) return;
    showIndicator(m_pIndicatorLayer->convertToNodeSpace(
                      m_pRack->getParent()->convertToWorldSpace(m_pRack->getPosition() + Vec2(3, 155))),
                  DIRECTION_DOWN, "");
    m_bStrawTap = true;
    m_pRack->getAnimation()->play("Draw_blood", -1, 0);
    m_pRack->getAnimation()->gotoAndPause(10);
    // This listener stays on for extractBlood, whose emptying of the straw is started by the same
    // tap.
    m_pRack->setTouchEnable(
        [this](engine::Touch* touch, engine::Event*) { return tapStraw(touch->getLocation()); }, nullptr,
        nullptr, nullptr);
    m_pRack->getAnimation()->setFrameEventCallFunc([this](engine::Bone*, const std::string&, int, int) {
        // Finishing or dropping the rack clears the member, so a late event has nothing to pause.
        if (!m_pRack) return;
        m_pRack->getAnimation()->pause();
        m_bStrawTap = true;
    });
    m_pRack->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (!isEnd(type) || id != "Draw_blood") return;
            dismissIndicator("");
            extractBlood();
        });
}

// Moves the rack to the glass and waits for one more tap, which plays "Extruding"; its end removes
// the rack, changes the glass and brings the microscope. Without a rack the finish runs at once.
void Level5_4::extractBlood() {
    QZTool* glass = getToolByName("glass");
    auto finish = [this, glass]() {
        dismissIndicator("");
        if (m_pRack) {
            namespaceQZ::QZArmature* rack = m_pRack;
            // Cleared before the node is removed, so tapStraw and the frame handler already see
            // that the rack is gone.
            m_pRack = nullptr;
            rack->disableTouch();
            // Removed after its own movement handler has returned.
            rack->runAction(engine::RemoveSelf::create());
        }
        if (!glass) return;
        updateGlassTool(glass);
        showMicroscope(glass);
    };
    if (!m_pRack) {
        finish();
        return;
    }
    // The old handler would pause "Extruding" at its frame events and ask for more taps.
    m_pRack->getAnimation()->setFrameEventCallFunc(nullptr);
    m_pRack->getAnimation()->play("Extruding", -1, 0);
    // Held at its start until tapStraw resumes it.
    m_pRack->getAnimation()->pause();
    m_pRack->getAnimation()->setMovementEventCallFunc(
        [finish](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (isEnd(type) && id == "Extruding") finish();
        });
    // The rack stops 30 above the glass's centre, or above the screen's centre when there is no
    // glass tool.
    const Vec2 target = (glass ? level5::worldCentre(glass) : VisibleRect::center()) + Vec2(0, 30);
    m_pRack->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.8f, m_pRack->getParent()->convertToNodeSpace(target)),
        engine::CallFunc::create([this]() {
            // Taps count from here on, so the straw cannot be emptied while the rack is still on
            // its way.
            m_bStrawTap = true;
            showIndicator(m_pIndicatorLayer->convertToNodeSpace(m_pRack->getParent()->convertToWorldSpace(
                              m_pRack->getPosition() + Vec2(3, 155))),
                          DIRECTION_DOWN, "");
        })));
}

// Reuses the same tool with the picture of the filled glass, and enables it for the drag to the
// microscope.
void Level5_4::updateGlassTool(QZTool* tool) {
    for (engine::Sprite* s : {tool->m_pNormalSprite, tool->m_pSelectSprite, tool->m_pUseSprite})
        if (s) s->setSpriteFrame("glass_2.png");
    tool->setEnable(true);
}

// Slides the microscope in and makes it the glass's target; dragging the glass there leads to
// glassUnderMicroscope. Without the picture that method is called directly, so the game can still
// be reached.
void Level5_4::showMicroscope(QZTool* tool) {
    if (m_pMicroscope) m_pMicroscope->removeFromParent();
    m_pMicroscope = engine::Sprite::createWithSpriteFrameName("microscope.png");
    if (!m_pMicroscope) {
        engine::log("Level5_4: no microscope picture; the glass goes straight to the microscope game");
        glassUnderMicroscope();
        return;
    }
    m_pMicroscope->setName("Level5_4_microscope");
    add2ToolsLayer(m_pMicroscope, 200, engine::Node::INVALID_TAG);
    _G_SetPosition(m_pMicroscope, -100, 500, BORDER_RIGHT, BORDER_BOTTOM);
    m_pMicroscope->runAction(engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(-350, 0)),
                                                      engine::CallFunc::create([this, tool]() {
                                                          // The member is cleared when the scene is skipped,
                                                          // so the arrival has to check it.
                                                          if (!m_pMicroscope) return;
                                                          tool->bindNode(m_pMicroscope);
                                                          showIndicator(tool);
                                                      })));
}

void Level5_4::glassUnderMicroscope() {
    if (m_pMicroscope) {
        if (auto* small = engine::Sprite::createWithSpriteFrameName("small_glass.png")) {
            small->setName("Level5_4_small_glass");
            small->setPosition(93, 58);
            // As a child it is placed in the microscope's own coordinates and disappears together
            // with it.
            m_pMicroscope->addChild(small);
        }
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this]() { gotoFindBlood(); })));
    AudioHelper::getInstance()->playSound("Sounds/Level5/glass_bottle_click.mp3");
}

void Level5_4::gotoFindBlood() {
    // When the game cannot be created, the scene simply stays as it is.
    if (auto* game = Level5_4_FindBlood::create(this)) addNewScene(game);
}

// Called when the game hands control back. Removing the microscope takes the small glass with it.
void Level5_4::backFromFindBlood() {
    if (m_pMicroscope) {
        m_pMicroscope->removeFromParent();
        m_pMicroscope = nullptr;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this]() {
                                           // The count is set by hand because in this scene just
                                           // the plaster step reports its tool done; the straw and
                                           // the glass do not.
                                           m_iDoneToolCount = 4;
                                           setGameFinish(false, 0.5f);
                                       })));
}

void Level5_4::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer (the microscope).
    m_pMicroscope = nullptr;
    // Refuses further taps on the straw once the scene is being left.
    m_bStrawTap = false;
    // Clears the group's flag for an unfinished scene, which makes isAllSceneFinish false from
    // then on.
    if (!isGameFinish()) level5::clearAllFinished();
    goTo1_5();
}

// Brings the entry's body back, which the close-up scenes had hidden, and hides both this layer
// and the blood draw layer that was still showing beneath it.
void Level5_4::goTo1_5() {
    if (m_pEntry) m_pEntry->setVisible(true);
    if (engine::Armature* body = level5::entryBody(m_pEntry)) {
        body->setVisible(true);
        // 320 is the middle of the 640 wide design; the height is measured from the bottom border.
        _G_SetPosition(body, 320, 300, BORDER_DESIGN, BORDER_BOTTOM);
    }
    if (m_pDraw) m_pDraw->setVisible(false);
    setVisible(false);
    // A game still laid over the level is gone with the scene.
    for (engine::Node* child : getChildren())
        if (auto* game = dynamic_cast<Level5_4_FindBlood*>(child)) {
            game->removeFromParent();
            // Needed after the removal, which changes the list this loop is walking through.
            break;
        }
    if (m_pRack) {
        m_pRack->disableTouch();
        // Stops a slide whose callback could show an indicator or allow taps again on the hidden
        // layer.
        m_pRack->stopAllActions();
    }
    clearTool();
    Level5_5* next = Level5_5::create(m_pEntry);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next && scene) scene->addChild(next);
}
