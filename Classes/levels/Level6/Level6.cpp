/*
 * Loads, builds and ends the injection scene. loadResourcesAsync queues the pictures and
 * armatures, and init then builds the layout, plaster picker, patient and tool bar, in an order
 * where later steps use what earlier ones stored. Missing parts are mostly logged or passed over,
 * so the member pointers can be null and are checked before use. Ending by skip first takes down
 * the shake test and the borrowed nodes, then posts kAllGameEnd after a short delay.
 * backToMapScene1 closes the group with the static IsAllGameFinished flag.
 */
#include "levels/Level6/Level6.h"

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "levels/ItemPicker.h"
#include "libs/AdapterScreen.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

using engine::Vec2;

bool Level6::IsAllGameFinished = true;

CustomLevelLayer* Level6::create(int model) {
    return createLevel<Level6>(model);
}

Level6::Level6() {
    // The flag is static and outlives the layer; without this reset, a skip in an earlier run
    // would still count against the new one.
    IsAllGameFinished = true;
}

Level6::~Level6() {
    auto* data = engine::ArmatureDataManager::getInstance();
    // m_bodyFile is empty when the layer goes away before loadResourcesAsync ran; the constant
    // names the same file.
    data->removeArmatureFileInfo(m_bodyFile.empty() ? kBodyFile : m_bodyFile);
    data->removeArmatureFileInfo(kAlcoholBottleFile);
    data->removeArmatureFileInfo(kNeedleFile);
}

void Level6::loadResourcesAsync() {
    // One patient for every model: the file carries no model number.
    m_bodyName = kBodyName;
    m_bodyFile = kBodyFile;
    auto* data = engine::ArmatureDataManager::getInstance();
    // Earlier registrations are removed before the loads are queued. Removing them afterwards
    // could throw away data that has just been loaded.
    data->removeArmatureFileInfo(m_bodyFile);
    data->removeArmatureFileInfo(kAlcoholBottleFile);
    data->removeArmatureFileInfo(kNeedleFile);
    CustomLevelLayer::loadResourcesAsync();
    // The callback is empty because nothing has to be done with the texture here; setBackground
    // names the same file in init.
    addImageAsync(kBackground, [](engine::Texture2D*) {});
    // The frames of the sheet are registered only once their texture has arrived. After a failed
    // load the texture is null and no frames are added.
    addImageAsync(kImagesTexture, [](engine::Texture2D* texture) {
        if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kImagesSheet, texture);
    });
    addArmatureFileInfoAsync(m_bodyFile, this, &CustomLevelLayer::loadAmartureFileEnd);
    addArmatureFileInfoAsync(kAlcoholBottleFile, this, &CustomLevelLayer::loadAmartureFileEnd);
    addArmatureFileInfoAsync(kNeedleFile, this, &CustomLevelLayer::loadAmartureFileEnd);
}

// The order matters: initPaste fills the list found by initWidgets, and initSpecialTools works on
// the tools of the bar made by initToolPage. The layout comes first, as the only step whose
// failure makes init fail.
bool Level6::init() {
    if (!initWithUI(kLayoutFile)) return false;
    setBackground(kBackground);
    initWidgets();
    initPaste();
    initModel();
    initToolPage();
    initSpecialTools();
    // Samples reach onAcceleration through the layer's own listener and through this one; the
    // shake test compares a repeated sample with itself, so the second arrival never counts.
    setAccelerometerEnabled(true);
    // The pointer is kept so that disarmShake can take this listener out before the layer ends.
    m_pAccelerationListener = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* acceleration, engine::Event* event) {
            onAcceleration(acceleration, event);
        });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pAccelerationListener, this);
    return true;
}

void Level6::initWidgets() {
    if (engine::ui::Widget* box = findUIChildByName("box_abs")) box->setVisible(false);
    if (engine::ui::Widget* done = findUIChildByName("btn_done")) done->setVisible(false);
    const ItemPicker picker = ItemPicker::find(this, kPlasterCount, 0.5f);
    m_pItemBox = picker.box;
    m_pItemList = picker.list;
    if (!m_pItemList)
        engine::log("Level6: %s has no ScrollView; the plaster picker has no buttons", kLayoutFile);
}

// Each button takes its picture from a loose file, not from a sprite sheet: index 2 gives
// woundplast_U2.png. The buttons are stored in counted references. Fewer buttons than
// kPlasterCount is only logged, so code that uses m_itemButtons must go by its size.
void Level6::initPaste() {
    if (!m_pItemList) return;
    const std::vector<engine::ui::Button*> buttons = ItemPicker::fill(
        m_pItemList, kPlasterCount,
        [](int i) { return "Levels/Level6/woundplast_U" + std::to_string(i) + ".png"; },
        engine::ui::TextureResType::LOCAL);
    m_itemButtons.assign(buttons.begin(), buttons.end());
    if (m_itemButtons.size() < static_cast<std::size_t>(kPlasterCount))
        engine::log("Level6: the plaster picker has %zu of its %d buttons", m_itemButtons.size(),
                    kPlasterCount);
}

void Level6::initModel() {
    m_pBody = engine::Armature::create(kBodyName);
    if (!m_pBody) {
        // m_pBody stays null from here on, and init still succeeds with the rest of the scene.
        engine::log("Level6: the patient %s is not loaded; the scene has no patient", kBodyName);
        return;
    }
    m_pBody->setName(kBodyName);
    _G_SetPosition(m_pBody, 320, 300, BORDER_DESIGN, BORDER_BOTTOM);
    addToContentLayer(m_pBody, 0, 0);
    playBody("calm");
    // The cleaned site shows as the swab rubs it. A site split into numbered bones starts hidden too.
    auto hide = [this](const std::string& name) {
        engine::Bone* bone = m_pBody->getBone(name);
        engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
        // Opacity is used instead of visibility so that the site can fade in. At kCleanStep, 4 of
        // 255 per move, full opacity takes 64 moves.
        if (display) display->setOpacity(0);
        // Tells whether the bone exists, not whether something was hidden: a bone without a
        // display still returns true and so does not end the loop below.
        return bone != nullptr;
    };
    // Logged only when both the plain bone and the first numbered one are missing, since either
    // form of the site is accepted.
    if (!hide(kSiteBone) && !m_pBody->getBone(std::string(kSiteBone) + "_1"))
        engine::log("Level6: the patient has no bone %s; the arm cannot be cleaned", kSiteBone);
    // The work is done in the condition. With alcohol_1 to alcohol_3 present, the call for
    // alcohol_4 returns false and ends the loop. The numbers must run without a gap, or the bones
    // after it stay visible.
    for (int i = 1; hide(std::string(kSiteBone) + "_" + std::to_string(i)); ++i) {
    }
}

void Level6::initToolPage() {
    m_pToolPageControl = makeToolBar(kToolsFile, "Level6", 40.f, 0);
    if (!m_pToolPageControl) return;
    int index = 0;
    for (Tool* tool : m_pToolPageControl->m_tools) {
        if (auto* qzTool = dynamic_cast<QZTool*>(tool)) initToolDelegate(qzTool, index);
        // Counted for every entry, even one that is not a QZTool, so the index stays the tool's
        // position in the bar.
        ++index;
    }
}

// Tools are found by name, and a missing one is passed over. The names are easy to confuse: the
// local variable bottle is the tool "alcoholBottle", while the tool named "bottle" is the vial.
void Level6::initSpecialTools() {
    QZTool* bottle = getToolByName("alcoholBottle");
    if (bottle) bottle->setClickLogicDown(true);
    if (QZTool* swab = getToolByName("swab")) swab->bindNode(bottle);
    QZTool* needle1 = getToolByName("needle1");
    QZTool* needle2 = getToolByName("needle2");
    if (needle1 && needle2) needle2->bindNode(needle1);
    if (QZTool* vial = getToolByName("bottle")) vial->setClickLogicDown(true);
    if (QZTool* paste = getToolByName("paste")) paste->setClickLogicDown(true);
}

Vec2 Level6::toSpace(engine::Node* layer, const Vec2& world) {
    return layer ? layer->convertToNodeSpace(world) : world;
}

// Null without a body, a bone or a display, so callers must check the result.
engine::Node* Level6::siteDisplay() const {
    if (!m_pBody) return nullptr;
    engine::Bone* bone = m_pBody->getBone(kSiteBone);
    if (!bone) bone = m_pBody->getBone(std::string(kSiteBone) + "_1");
    return bone ? bone->getDisplayRenderNode() : nullptr;
}

// May be called repeatedly: the listener is removed once and its pointer cleared, because the
// dispatcher may have held the last reference. The accelerometer switched on in init is not
// switched off here.
void Level6::disarmShake() {
    m_bShakeArmed = false;
    if (m_pAccelerationListener) {
        getEventDispatcher()->removeEventListener(m_pAccelerationListener);
        m_pAccelerationListener = nullptr;
    }
}

void Level6::skip() {
    CustomLevelLayer::skip();
    // The framework's skip emptied the tools layer: the shake bottle and the syringe are gone.
    disarmShake();
    // These nodes were children of the emptied tools layer, so the pointers would dangle if they
    // were kept.
    m_pShakeBottle = nullptr;
    m_pShakeDevice = nullptr;
    m_pShakeTitle = nullptr;
    m_pNeedle = nullptr;
    // The bottle's steps must not bring a tool back once the scene has ended.
    if (m_pAlcoholBottle) m_pAlcoholBottle->getAnimation()->setMovementEventCallFunc(nullptr);
    AudioHelper::getInstance()->stopLoopSound();
    // Skip only ever clears the flag. A scene finished through its tools leaves it as it was.
    if (!isGameFinish()) IsAllGameFinished = false;
    // The delayed post runs as an action of this layer, so it is dropped if the layer is destroyed
    // within the 0.5 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([]() {
                                           engine::NotificationCenter::getInstance()->postNotification(
                                               kAllGameEnd);
                                       })));
}

void Level6::backToMapScene1() {
    // m_pBody is null here when the patient failed to load.
    endGroup(kGroupEnd, IsAllGameFinished, m_pBody);
}
