/*
 * Forms the common part of the level scenes: it creates the layer for a level, loads pictures
 * behind a loading sprite, shows coins and gems, and reports level events. In the loading path,
 * initAsync puts up the picture, loadResourcesAsync starts the loads, and update waits for
 * m_iLoadingCount to fall to 0 before it calls init. The reward table and the current level and
 * model are static, so all layers share them. Observers are held between onEnter and onExit, and
 * the destructor cuts the remaining ties to the tools.
 */
#include "levels/CustomLevelLayer.h"

#include <algorithm>
#include <climits>

#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "app/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/ui/Text.h"
#include "libs/CSVParse.h"
#include "libs/QZFireworks.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/SpaTool.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "services/AdsManager.h"
#include "services/EventHelper.h"
#include "services/QRVMoreGameButton.h"

namespace {
const char* const kRefreshUI = "REFREASH_UI";
const char* const kEnterBackground = "APPLICATION_ENTER_BACKGROUND";
const char* const kEnterForeground = "APPLICATION_ENTER_FOREGROUND";

// A whole number from 0 to INT_MAX, blanks around it allowed.
bool isCoinReward(const std::string& cell) {
    // For " +50 " begin is 1, end is 4 and the digits start at 2, after the optional plus sign. A
    // lone "+" has no digits left and is refused, and so is a minus sign.
    const std::size_t begin = cell.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    const std::size_t end = cell.find_last_not_of(" \t") + 1;
    std::size_t i = begin + (cell[begin] == '+' ? 1 : 0);
    if (i == end) return false;
    long long value = 0;
    for (; i < end; ++i) {
        if (cell[i] < '0' || cell[i] > '9') return false;
        value = value * 10 + (cell[i] - '0');
        // Checked after every digit, so value is at most INT_MAX before the next multiplication
        // and the long long cannot overflow, however long the cell is.
        if (value > INT_MAX) return false;
    }
    return true;
}
}  // namespace

engine::ValueMap CustomLevelLayer::LEVEL_INFO;
std::string CustomLevelLayer::m_BgMusic = "Sounds/Public/superhero.mp3";
int CustomLevelLayer::s_currentLevelIndex = 0;
int CustomLevelLayer::s_currentModelIndex = 0;

CustomLevelLayer* CustomLevelLayer::getLevelLayer(int level, int model) {
    // A level outside the list is moved to the nearest end, so the array access below stays in
    // range: -1 gives level 0.
    level = std::max(0, std::min(LEVEL_COUNT - 1, level));
    // Both indexes are set before the creator runs, so the new layer's code can read them while it
    // is being built. They keep the new values even when null is returned.
    s_currentLevelIndex = level;
    s_currentModelIndex = model;
    LevelCreator creator = LEVEL_CREATOR_LIST[level];
    if (!creator) {
        engine::log("CustomLevelLayer: no creator for level %d", level);
        return nullptr;
    }
    return creator(model);
}

int CustomLevelLayer::getCurrentLevelIndex() { return s_currentLevelIndex; }

int CustomLevelLayer::getCurrentModelIndex() { return s_currentModelIndex; }

int CustomLevelLayer::getToolReward(const std::string& key, int k) {
    auto it = LEVEL_INFO.find(key);
    // k counts from 1: k = 1 is the first cell after the key in the table row. An unknown key, a k
    // below 1 and a k past the end of the row all give 0.
    if (it == LEVEL_INFO.end() || k < 1) return 0;
    const engine::ValueVector& row = it->second.asValueVectorRef();
    if (static_cast<std::size_t>(k) > row.size()) return 0;
    return row[static_cast<std::size_t>(k - 1)].asInt();
}

void CustomLevelLayer::fillLevelInfo() {
    CSVParse* csv = CSVParse::create(kLevelInfoFile);
    if (!csv) {
        // Stays empty: the next layer tries again.
        engine::log("CustomLevelLayer: the level table %s could not be read", kLevelInfoFile);
        return;
    }
    const unsigned int rows = csv->getRows();
    const int cols = csv->getCols();
    // Row 0 holds the column titles, which the log line below uses, so the data starts at row 1.
    for (unsigned int row = 1; row < rows; ++row) {
        const std::string key = csv->getData(row, 0);
        if (key.empty()) {
            engine::log("CustomLevelLayer: row %u of %s has no key; skipped", row, kLevelInfoFile);
            continue;
        }
        engine::ValueVector values;
        for (int col = 1; col < cols; ++col) {
            std::string cell = csv->getData(row, static_cast<unsigned int>(col));
            // An empty cell is kept as it is and a bad one becomes "0". Neither is left out,
            // because getToolReward finds a cell by position and a gap would shift the later ones.
            if (!cell.empty() && !isCoinReward(cell)) {
                engine::log("CustomLevelLayer: %s row %u column %d (%s): \"%s\" is no coin reward from 0 to %d; 0 "
                            "is used",
                            kLevelInfoFile, row, col, csv->getData(0, static_cast<unsigned int>(col)), cell.c_str(),
                            INT_MAX);
                cell = "0";
            }
            values.emplace_back(std::move(cell));
        }
        // A key already present keeps its first row.
        LEVEL_INFO.emplace(key, engine::Value(std::move(values)));
    }
}

CustomLevelLayer::CustomLevelLayer() {
    // The first layer fills the shared table and later layers find it ready.
    if (LEVEL_INFO.empty()) fillLevelInfo();
}

CustomLevelLayer::~CustomLevelLayer() {
    // Observers are removed in onExit; a layer that is dropped without leaving the stage (or was
    // never on it) must not leave any behind either.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // The tools may outlive the layer (ToolManager holds them until the next scene's bar): their
    // logics and callbacks must not reach it any more.
    for (const auto& tool : m_tools)
        if (OperateLogic* logic = tool->getLogic()) logic->setToolAndNode(tool.get(), nullptr);
    // These tools call back through their own members, not through a logic object, so each
    // callback is cleared here.
    for (const auto& tool : m_spaTools) {
        tool->m_onToolDown = nullptr;
        tool->m_onToolMove = nullptr;
        tool->m_onToolUp = nullptr;
        tool->m_onEnterRect = nullptr;
        tool->m_onMoveInRect = nullptr;
        tool->m_onLeaveRect = nullptr;
    }
    // The button is never put on stage, so the action manager holds it (and the actions its init
    // started) until they are stopped here; a button that was shown goes with its parent.
    if (m_pMoreGameButton && !m_pMoreGameButton->getParent()) m_pMoreGameButton->cleanup();
    // Gives back the hold that initWithUI took with retain.
    engine::safeRelease(m_pMoreGameButton);
    m_pMoreGameButton = nullptr;
}

bool CustomLevelLayer::initAsync(int model) {
    m_iModelIndex = model;
    m_pLoadingSprite = engine::Sprite::create("ui_loading.jpg");
    if (!m_pLoadingSprite) {
        engine::log("CustomLevelLayer: the loading picture ui_loading.jpg could not be made");
        return false;
    }
    // update removes this sprite again, and its pointer doubles as the sign that the scene has yet
    // to be built.
    addChild(m_pLoadingSprite, POPUP_Z);
    m_pLoadingSprite->setPosition(VisibleRect::center());
    return true;
}

void CustomLevelLayer::loadResourcesAsync() {
    // The count is also 0 before the first request; without this flag update would take that for a
    // finished load and build the scene at once.
    m_bLoadStarted = true;
    // Frames are added only when the texture arrived. A failed picture has still been counted off
    // by then, so it does not hold up the scene.
    addImageAsync("Levels/levels_images.png", [](engine::Texture2D* texture) {
        if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/levels_images.plist", texture);
    });
    addImageAsync("Levels/ui_tools.png", [](engine::Texture2D* texture) {
        if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/ui_tools.plist", texture);
    });
    namespaceQZ::QZFireworks::loadFinish();
}

bool CustomLevelLayer::isLoadEnd() { return m_iLoadingCount < 1; }

void CustomLevelLayer::addImageAsync(const std::string& file, const std::function<void(engine::Texture2D*)>& callback) {
    // Counted before the request goes out, so a completion can never bring the count below its
    // starting value.
    ++m_iLoadingCount;
    // The completion holds the layer, so a layer dropped with loads pending is never reached
    // after it is gone.
    engine::RefPtr<CustomLevelLayer> self(this);
    engine::TextureCache::getInstance()->addImageAsync(file, [self, callback](engine::Texture2D* texture) {
        self->loadImageEnd();
        if (callback) callback(texture);
    });
}

void CustomLevelLayer::addArmatureFileInfoAsync(const std::string& file, CustomLevelLayer* target,
                                                void (CustomLevelLayer::*member)(float)) {
    // Only the member passed in can take this back, so it has to lower the count as
    // loadAmartureFileEnd does; otherwise isLoadEnd stays false and the loading picture remains.
    ++m_iLoadingCount;
    // The data manager retains the target until the callback has run.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfoAsync(file, target, [target, member](float progress) {
        if (target && member) (target->*member)(progress);
    });
}

void CustomLevelLayer::loadImageEnd() { --m_iLoadingCount; }

void CustomLevelLayer::loadAmartureFileEnd(float /*progress*/) { --m_iLoadingCount; }

bool CustomLevelLayer::initWithUI(const std::string& file) {
    if (!BaseGameLayer::initWithUI(file, false)) return false;
    m_pToolsLayer = engine::Layer::create();
    m_pIndicatorLayer = engine::Layer::create();
    if (!m_pToolsLayer || !m_pIndicatorLayer) return false;
    m_pToolsLayer->setPosition(engine::Vec2::ZERO);
    m_pIndicatorLayer->setPosition(engine::Vec2::ZERO);
    addChild(m_pToolsLayer, TOOLS_LAYER_Z);
    addChild(m_pIndicatorLayer, INDICATOR_LAYER_Z);
    m_iSceneIndex = getSceneIndex();
    // Without a layout file there are no text fields to fill.
    if (!file.empty()) refreshUI();

    // While the layout shows, touches that reach this layer go no further down (to the earlier
    // scenes of the group, which stay underneath in the same scene).
    auto* barrier = engine::EventListenerTouchOneByOne::create();
    barrier->setSwallowTouches(true);
    barrier->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Once the layout is hidden or gone, the touch is not claimed and goes on to what lies
        // below.
        return m_pRootWidget != nullptr && m_pRootWidget->isVisible();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(barrier, this);

    if (engine::ui::Widget* skipButton = findUIChildByName("btn_skip")) {
        // The skip button only supplies the place: its world position is converted to this layer's
        // coordinates.
        const engine::Vec2 position = convertToNodeSpace(skipButton->getWorldPosition());
        QRVMoreGameButton* button = QRVMoreGameButton::create(true);
        if (button) {
            // The new button is retained before the old one is released, so a repeated call
            // replaces the button and keeps exactly one hold.
            button->retain();
            engine::safeRelease(m_pMoreGameButton);
            m_pMoreGameButton = button;
            m_pMoreGameButton->setPosition(position);
            m_pMoreGameButton->setClickCall([](QRVMoreGameButton*) { QRVMoreGameButton::showMoreGames(); });
        }
    }
    return true;
}

void CustomLevelLayer::refreshUI() {
    // The text field is looked up once and then reused; while it is not found, each refresh looks
    // again. A layout without it is allowed.
    if (!m_pTextCoin) m_pTextCoin = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_coin"));
    if (m_pTextCoin) {
        // getIntEncoded returns text that is already limited to 0 to kMaxStoredCount, and parseInt
        // turns it into the number. With nothing stored, 0 is shown.
        const int coins = engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0));
        m_pTextCoin->setString(std::to_string(coins));
    }
    if (!m_pTextGem) m_pTextGem = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_gem"));
    if (m_pTextGem) {
        const int gems = engine::Value::parseInt(getIntEncoded(StoredKeys::kGems, 0));
        m_pTextGem->setString(std::to_string(gems));
    }
}

void CustomLevelLayer::refreshMyUI(engine::Ref* /*object*/) { refreshUI(); }

void CustomLevelLayer::onEnter() {
    BaseGameLayer::onEnter();
    auto* center = engine::NotificationCenter::getInstance();
    // Each observer added here has its removal in onExit under the same name; keep the two lists
    // in step.
    center->addObserver(this, [this](engine::Ref* object) { refreshMyUI(object); }, kRefreshUI);
    center->addObserver(this, [this](engine::Ref* object) { onEnterBackground(object); }, kEnterBackground);
    center->addObserver(this, [this](engine::Ref* object) { onEnterForeground(object); }, kEnterForeground);
    refreshUI();
    // playMusic does not restart a track that is already playing, so the music runs on when one
    // level layer follows another.
    if (!m_BgMusic.empty()) AudioHelper::getInstance()->playMusic(m_BgMusic, true);
    // Needed for the loading path, as update is what notices the end of the loads. Without a
    // loading sprite it returns at once.
    scheduleUpdate();
}

void CustomLevelLayer::onExit() {
    // The ads manager's load-failed callback belongs to whoever set it (a loading cover of the
    // next scene, perhaps): the level layer never sets it and leaves it alone.
    auto* center = engine::NotificationCenter::getInstance();
    center->removeObserver(this, kRefreshUI);
    center->removeObserver(this, kEnterBackground);
    center->removeObserver(this, kEnterForeground);
    BaseGameLayer::onExit();
}

void CustomLevelLayer::update(float /*dt*/) {
    // Waits for all three: loads requested, picture still up, nothing pending. After the build the
    // sprite pointer is null, so the scene is not built twice even if onEnter schedules update
    // again.
    if (!m_bLoadStarted || !m_pLoadingSprite || !isLoadEnd()) return;
    m_pLoadingSprite->removeFromParent();
    m_pLoadingSprite = nullptr;
    if (m_bShowCrossAds) {
        AdsManager::getInstance()->showAds(ADS_CROSSPROMO);
        // Cleared after showing, so the promotion comes once for each time the flag is set.
        m_bShowCrossAds = false;
    }
    // The scene is built only now because its pictures and sprite frames have to be loaded first.
    // A failure is logged and not tried again.
    if (!init()) engine::log("CustomLevelLayer: the scene could not be built");
    unscheduleUpdate();
}

void CustomLevelLayer::onEnterBackground(engine::Ref* /*object*/) {
    // The level is the one last requested through getLevelLayer, since the index is shared by all
    // layers.
    EventHelper::sendEvent(EVENT_LEVEL_EXIT, s_currentLevelIndex);
}

void CustomLevelLayer::onEnterForeground(engine::Ref* /*object*/) {
    EventHelper::sendEvent(EVENT_LEVEL_ENTRY, s_currentLevelIndex);
}

void CustomLevelLayer::uiCheckboxCallback(engine::Ref* /*sender*/, engine::ui::CheckBox::EventType /*type*/) {}

// From here to the end the answers are fixed and no state is touched: score and evaluation are 0,
// success, pause and resume are true, and the scenes never count as all finished.
int CustomLevelLayer::getLevelScore() { return 0; }

int CustomLevelLayer::getLevelEvaluation() { return 0; }

bool CustomLevelLayer::isGameSuccess() { return true; }

bool CustomLevelLayer::pauseGame() { return true; }

bool CustomLevelLayer::resumeGame() { return true; }

void CustomLevelLayer::resetGame() {}

void CustomLevelLayer::nextLevel() {}

bool CustomLevelLayer::isAllSceneFinish() { return false; }
