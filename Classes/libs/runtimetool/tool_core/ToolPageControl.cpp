/*
 * Builds a strip of pages holding tools, reads the tools from a CSV table, and decides for a touch
 * whether it moves a tool or turns the pages. The bar's own listener feeds maskTouchBegin,
 * maskTouchMove and finishTouch, which pass the touch on to ToolManager and slide the pages when
 * no tool drag has won. Page changes only set the index and either a running turn or a dirty flag;
 * update and visit then do the layout, and update advances the turn. m_pages and m_pageTools run
 * in parallel, so one index must fit both. Indexes inside are zero-based, while page numbers given
 * to callers and callbacks start at 1.
 */
#include "libs/runtimetool/tool_core/ToolPageControl.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/storage/FileUtils.h"
#include "libs/CSVParse.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolRow.h"

namespace {
// Pages are drawn above the background, which is added with the default order, and below the dots.
const int kPageZ = 1;
const int kDotZ = 100;
// Finds the selected mark among a dot's children.
const int kDotSelectedTag = 1001;
const float kDotGap = 20.f;
const float kBackgroundY = 58.f;
// Length of a turn that has no duration of its own, such as the one after a release.
const float kTurnSeconds = 0.2f;
// Points of path before the bar decides between dragging the tool and turning the pages.
const float kDecideDistance = 10.f;
// Points pulled upwards during a page drag that started on a tool: the drag ends.
const float kPullUpDistance = 30.f;

// A node counts as shown only if it and its whole chain of parents are visible, because hiding a
// parent leaves the child's own flag untouched.
bool isShownOnStage(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

// Returns null only when the bar itself cannot be built. A missing or empty table still gives a
// usable bar without tools, and a bad row costs just that row.
ToolPageControl* ToolPageControl::create(const std::string& csvFile, float height, const engine::Vec2& start,
                                         float xSpan) {
    ToolPageControl* bar = create(height);
    if (!bar) return nullptr;
    bar->setStartPostion(start);
    bar->setXSpan(xSpan);

    CSVParse* table = CSVParse::create(csvFile);
    if (!table) {
        engine::log("ToolPageControl: cannot read tools file %s; the bar has no tools", csvFile.c_str());
        return bar;
    }
    if (table->getRows() < 2)
        engine::log("ToolPageControl: tools file %s has no tool rows; the bar has no tools", csvFile.c_str());
    ToolManager* manager = ToolManager::getInstance();
    // Cleared only once a tool has really been created, so if row 1 is skipped, the tool of row 2
    // is the one that starts enabled.
    bool first = true;
    // Row 0 holds the column names, so tools start at row 1.
    for (unsigned int r = 1; r < table->getRows(); ++r) {
        const std::string missing = ToolRow::missingColumns(*table, r);
        if (!missing.empty()) {
            engine::log("ToolPageControl: tools file %s row %u has %u of %u columns (missing %s); row skipped",
                        csvFile.c_str(), r, table->getFieldCount(r), table->getFieldCount(0), missing.c_str());
            continue;
        }
        const ToolRow row = ToolRow::read(*table, r);
        QZTool* tool = row.createTool();
        if (!tool) continue;  // "normal image shold not be nullptr!" logged
        manager->registerTool(tool);
        // The first tool the bar offers starts enabled; the level enables the others in turn.
        if (!first) tool->setEnable(false);
        first = false;
        // The table counts pages from 1, addTool from 0. A page number beyond the existing pages
        // appends one new page only: with two pages, page 5 in the table becomes page 3.
        bar->addTool(tool, row.page - 1);
        // addTool has just laid the page out without this offset; storing it lays the page out
        // again, so the position logged next is the final one.
        bar->setToolOffset(tool, row.offset);
        engine::log("===>tool %s position: %.f, %.f", tool->getName().c_str(), tool->getPositionX(),
                    tool->getPositionY());
    }
    return bar;
}

ToolPageControl* ToolPageControl::create(float height) {
    ToolPageControl* bar = new (std::nothrow) ToolPageControl();
    if (bar && bar->initPages(height)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

ToolPageControl::ToolPageControl() = default;

// Balances the retain in addListener. The dispatcher is taken from the director and checked for
// null, and the reference is released even when there is no dispatcher.
ToolPageControl::~ToolPageControl() {
    if (m_pListener) {
        if (engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher())
            dispatcher->removeEventListener(m_pListener);
        m_pListener->release();
        m_pListener = nullptr;
    }
}

bool ToolPageControl::initPages(float height) {
    // Alpha 0 keeps the colour layer invisible; it only gives the bar an area.
    if (!initWithColor(engine::Color4B(255, 255, 0, 0))) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(engine::Size(visible.width, height));
    // With the anchor respected and set to the bottom centre, a position of half the visible width
    // makes the bar span the full width: 800 wide, placed at x = 400, it covers 0 to 800.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    setPosition(visible.width / 2.f, 0.f);
    addListener();
    return true;
}

void ToolPageControl::addListener() {
    // Makes repeated calls harmless: without this check setEnabled(true) on an enabled bar would
    // add a second listener and lose track of the first.
    if (m_pListener) return;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return maskTouchBegin(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { maskTouchMove(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { maskTouchEnd(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { maskTouchCancel(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The bar's own reference, kept so that setEnabled and the destructor can still use the
    // pointer. Each of them releases it once and nulls the field.
    listener->retain();
    m_pListener = listener;
}

// Switches touch input only. The update callback keeps running, so a turn in progress still
// reaches its page.
void ToolPageControl::setEnabled(bool enabled) {
    if (enabled) {
        addListener();
        return;
    }
    if (!m_pListener) return;
    getEventDispatcher()->removeEventListener(m_pListener);
    m_pListener->release();
    m_pListener = nullptr;
}

// Resting x of a page relative to the current one: for width 800 and current index 1, index 2
// gives 800 and index 0 gives -800.
float ToolPageControl::getPositionXByIndex(int index) const {
    return getContentSize().width * static_cast<float>(index - m_iCurPage);
}

// Page and index both count from 1; anything out of range gives null.
Tool* ToolPageControl::getTool(int page, int index) const {
    if (page < 1 || page > static_cast<int>(m_pageTools.size())) return nullptr;
    const engine::Vector<Tool*>& tools = m_pageTools[static_cast<std::size_t>(page - 1)];
    if (index < 1 || index > static_cast<int>(tools.size())) return nullptr;
    return tools.at(static_cast<std::size_t>(index - 1));
}

// --- adding tools ---

void ToolPageControl::addTool(Tool* tool, int pageIndex) {
    // Covers the first tool of an empty bar as well as an index past the last page. A negative
    // index falls through to page 0.
    if (m_pages.empty() || pageIndex > getPageCount() - 1) {
        addTool(tool);
        return;
    }
    addToolToPage(tool, m_pages.at(static_cast<std::size_t>(pageIndex < 0 ? 0 : pageIndex)));
}

void ToolPageControl::addTool(Tool* tool) {
    engine::Layer* page = createPage();
    if (!page) return;
    m_pages.pushBack(page);
    // Must grow together with m_pages, and before addToolToPage, which looks up the page's index
    // and uses it on this list.
    m_pageTools.emplace_back();
    addToolToPage(tool, page);
}

engine::Layer* ToolPageControl::createPage() {
    engine::Layer* page = engine::Layer::create();
    if (!page) return nullptr;
    page->setContentSize(getContentSize());
    // The page stays at its initial position until the next doLayout gives it its place in the
    // strip.
    addChild(page, kPageZ);
    addDot();
    return page;
}

void ToolPageControl::addToolToPage(Tool* tool, engine::Layer* page) {
    if (!tool || !page) return;
    // A page that is not yet in m_pages is refused, since there would be no tool list to put the
    // tool in.
    const long pageIndex = m_pages.getIndex(page);
    if (pageIndex < 0) return;
    page->addChild(tool);
    m_tools.pushBack(tool);
    m_pageTools[static_cast<std::size_t>(pageIndex)].pushBack(tool);
    layoutPage(page);
    // Dragging pages makes sense from the second page on; until then canDragTool gives every drag
    // to the tool.
    if (getPageCount() > 1) m_bCanDrag = true;
    m_bLayoutDirty = true;
}

void ToolPageControl::setToolOffset(Tool* tool, const engine::Vec2& offset) {
    if (!tool) return;
    m_toolOffsets[tool] = offset;
    // A tool that is not on a page yet only has its offset stored; layoutPage picks it up when the
    // tool is added.
    if (engine::Layer* page = dynamic_cast<engine::Layer*>(tool->getParent())) layoutPage(page);
}

engine::Vec2 ToolPageControl::getToolOffset(Tool* tool) const {
    auto it = m_toolOffsets.find(tool);
    return it != m_toolOffsets.end() ? it->second : engine::Vec2();
}

// Tools side by side from the start position, each moved by its own CSV offset.
void ToolPageControl::layoutPage(engine::Layer* page) {
    // The cursor grows by width plus span and ignores offsets, so shifting one tool does not push
    // its neighbours. With a width of 100 and a span of 20, the second tool stands 120 right of
    // the start, plus its own offset.
    engine::Vec2 cursor;
    const std::vector<engine::Node*> children(page->getChildren());
    for (engine::Node* child : children) {
        engine::Vec2 offset;
        auto it = m_toolOffsets.find(child);
        if (it != m_toolOffsets.end()) offset = it->second;
        child->setPosition(m_startPosition + cursor + offset);
        cursor.x += child->getContentSize().width + m_fXSpan;
    }
}

// --- page turns ---

void ToolPageControl::setPage(int page) {
    // Takes a page number from 1 and does not check it; updateAllPagesPosition or
    // handleReleaseLogic brings the index back into range later.
    m_iCurPage = page - 1;
    m_bAutoScrolling = false;  // a jump ends a running turn, which would carry the pages past
    m_bLayoutDirty = true;
}

void ToolPageControl::startTurn(int index, float duration) {
    // The index names the target from the start of the turn, while the pages are still on their
    // way.
    m_iCurPage = index;
    engine::Layer* target = m_pages.at(static_cast<std::size_t>(index));
    // Distance the pages must travel to bring the target to x = 0. A target at x = 800 gives -800,
    // direction 0 (pages move left) and, over 0.2 s, a speed of 4000 points per second.
    m_fScrollDistance = target ? -target->getPositionX() : 0.f;
    m_fScrollSpeed = duration > 0.f ? std::fabs(m_fScrollDistance) / duration : 0.f;
    m_iScrollDirection = m_fScrollDistance > 0.f ? 1 : 0;
    m_bAutoScrolling = true;
}

void ToolPageControl::scrollToPage(int index, bool notify) {
    if (index < 0 || index >= getPageCount()) return;
    startTurn(index, kTurnSeconds);
    // Called as the turn starts, not when it arrives, and with the page number counted from 1.
    if (notify && m_pageCallback) m_pageCallback(index + 1);
}

void ToolPageControl::scrollToPage(int page, float duration, const PageCallback& callback) {
    if (page < 1 || page > getPageCount() || duration < 0.f) return;
    // A zero duration must not reach startTurn: the speed would be 0 and the pages would never
    // arrive. It becomes a jump, with the callback run at once.
    if (duration == 0.f) {
        setPage(page);
        if (callback) callback(page);
        return;
    }
    startTurn(page - 1, duration);
    if (!callback) return;
    // The lambda outlives this call, so it needs its own copy of the callback. Its moment comes
    // from the delay action, not from autoScroll reaching the page.
    PageCallback copy = callback;
    runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                       engine::CallFunc::create([copy, page]() { copy(page); })));
}

void ToolPageControl::autoScroll(float dt) {
    if (!m_bAutoScrolling) return;
    // The last step is cut to what is left, so the turn does not overshoot. With -30 remaining and
    // a step of 66, the pages move by -30 and the turn ends. A distance of 0 ends on the first
    // call.
    float step = m_fScrollSpeed * dt;
    bool ended = false;
    if (m_iScrollDirection == 0) {
        if (m_fScrollDistance + step < 0.f) {
            m_fScrollDistance += step;
        } else {
            step = -m_fScrollDistance;
            m_fScrollDistance = 0.f;
            ended = true;
        }
        scrollPages(-step);
    } else {
        if (m_fScrollDistance - step > 0.f) {
            m_fScrollDistance -= step;
        } else {
            step = m_fScrollDistance;
            m_fScrollDistance = 0.f;
            ended = true;
        }
        scrollPages(step);
    }
    if (ended) {
        m_bAutoScrolling = false;
        pageTurningEvent();
    }
}

// --- touch ---

bool ToolPageControl::maskTouchBegin(engine::Touch* touch, engine::Event* event) {
    if (!isShownOnStage(this)) return false;
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return false;
    // These fields describe one touch and must start afresh, or the path and the decision of the
    // previous touch would leak into this one.
    m_bToolDrag = false;
    m_fPageDragY = 0.f;
    m_fTouchMoveSum = 0.f;
    m_bToolHit = ToolManager::getInstance()->toolTouchBegin(touch, event);
    return true;  // claimed also when no tool was taken
}

void ToolPageControl::maskTouchMove(engine::Touch* touch, engine::Event* event) {
    // The calls below can reach tool effects and observers that drop the bar; the reference keeps
    // its members valid until the method returns.
    engine::RefPtr<ToolPageControl> keep(this);
    ToolManager* manager = ToolManager::getInstance();
    if (!m_bToolHit) {
        // Without a tool there is nothing to decide, so the pages follow the finger from the first
        // move.
        if (m_bCanDrag) handleMoveLogic(touch);
        return;
    }
    const engine::Vec2 delta = touch->getDelta();
    // The decision has been made on an earlier move. The manager still gets the moves during a
    // page drag, but ignores them after toolExitUse until toolEnterUse.
    if (m_fTouchMoveSum > kDecideDistance) {
        manager->toolTouchMove(touch, event);
        if (!m_bCanDrag || m_bToolDrag) return;
        handleMoveLogic(touch);
        // A net sum, so downward moves subtract. Once it reaches 30 points the finger is taken to
        // be pulling the tool out: the tool acts again and the pages slide back to the current
        // one.
        m_fPageDragY += delta.y;
        if (m_fPageDragY >= kPullUpDistance) {
            m_bToolDrag = true;
            manager->toolEnterUse();
            handleReleaseLogic(touch, false);
        }
        return;
    }
    m_fTouchMoveSum += delta.length();
    if (m_fTouchMoveSum <= kDecideDistance) {
        manager->toolTouchMove(touch, event);
        return;
    }
    // Decided once, on the move that crosses 10 points, and from that move's delta alone. Three
    // moves of (4, 0) sum to 4, 8 and 12, so the third decides, and being horizontal it chooses
    // the pages. A use that has already started keeps the tool.
    if (manager->isUsingStarted() || canDragTool(delta)) {
        m_bToolDrag = true;
        manager->toolTouchMove(touch, event);
    } else {
        m_bToolDrag = false;
        manager->toolExitUse();
    }
    // Either way the delay timer has done its job; left armed, it could start a use in the middle
    // of a page drag.
    manager->stopExecuteMoveEffect();
}

void ToolPageControl::finishTouch(engine::Touch* touch, engine::Event* event, bool cancelled) {
    engine::RefPtr<ToolPageControl> keep(this);
    ToolManager* manager = ToolManager::getInstance();
    if (m_bToolHit) {
        if (cancelled)
            manager->toolTouchCancel(touch, event);
        else
            manager->toolTouchEnd(touch, event);
        m_bToolHit = false;
        // Skipped after a tool drag: the pages either never moved or are already sliding back
        // after the pull upwards.
        if (!m_bToolDrag) handleReleaseLogic(touch, true);
    } else if (m_bCanDrag) {
        handleReleaseLogic(touch, true);
    }
}

void ToolPageControl::maskTouchEnd(engine::Touch* touch, engine::Event* event) {
    finishTouch(touch, event, false);
}

void ToolPageControl::maskTouchCancel(engine::Touch* touch, engine::Event* event) {
    // Not a release: the tool's use ends (logic up, AFTER) and it can never count as a tap.
    finishTouch(touch, event, true);
}

bool ToolPageControl::canDragTool(const engine::Vec2& delta) const {
    // One page leaves nothing to turn, and a vertical move belongs to the tool, so both give it
    // the drag.
    if (!m_bCanDrag || delta.x == 0.f) return true;
    // Steeper than 45 degrees from the horizontal, |atan(dy / dx)| > 45, compared without the
    // rounding of the arctangent so that exactly 45 degrees turns the pages.
    return std::fabs(delta.y) > std::fabs(delta.x);
}

void ToolPageControl::handleMoveLogic(engine::Touch* touch) {
    // A dx of 0 keeps the previous direction, which scrollPages uses to choose the end of the
    // strip to check.
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    if (dx < 0.f)
        m_iDragDirection = 0;
    else if (dx > 0.f)
        m_iDragDirection = 1;
    scrollPages(dx);
}

float ToolPageControl::getLeftBoundary(engine::Node* page) const {
    if (!page) return 0.f;
    return page->getPositionX() - page->getAnchorPoint().x * page->getContentSize().width;
}

float ToolPageControl::getRightBoundary(engine::Node* page) const {
    if (!page) return 0.f;
    return getLeftBoundary(page) + page->getContentSize().width;
}

// Moves the pages by dx but stops them at the limit on the side of the drag direction, returning
// false when it had to stop. For a right limit of 800, a right edge at 810 and dx = -30, the pages
// move by -10 only.
bool ToolPageControl::scrollPages(float dx) {
    if (m_pages.empty()) return false;
    engine::Layer* first = m_pFirstPage ? m_pFirstPage : m_pages.front();
    engine::Layer* last = m_pLastPage ? m_pLastPage : m_pages.back();
    if (m_iDragDirection == 0) {
        const float right = getRightBoundary(last);
        if (right + dx <= m_fRightLimit) {
            movePages(m_fRightLimit - right);
            return false;
        }
    } else {
        const float left = getLeftBoundary(first);
        if (m_fLeftLimit <= left + dx) {
            movePages(m_fLeftLimit - left);
            return false;
        }
    }
    movePages(dx);
    return true;
}

void ToolPageControl::movePages(float dx) {
    for (engine::Layer* page : m_pages) page->setPositionX(page->getPositionX() + dx);
}

void ToolPageControl::handleReleaseLogic(engine::Touch* /*touch*/, bool release) {
    if (m_pages.empty()) return;
    // setPage may have left the index out of range until the next layout.
    m_iCurPage = std::max(0, std::min(m_iCurPage, getPageCount() - 1));
    engine::Layer* current = m_pages.at(static_cast<std::size_t>(m_iCurPage));
    if (!current) return;
    const float x = current->getPositionX();
    const float w = getContentSize().width;
    // A release turns the page once it has been dragged a tenth of the width: at 800 wide, x = -80
    // or less goes to the next page, 80 or more to the previous one. Shorter drags, the ends of
    // the strip and release = false return to the current page.
    if (x <= -w / 10.f && release) {
        if (m_iCurPage + 1 < getPageCount())
            scrollToPage(m_iCurPage + 1, true);
        else
            scrollToPage(m_iCurPage, false);
    } else if (x >= w / 10.f && release) {
        if (m_iCurPage - 1 >= 0)
            scrollToPage(m_iCurPage - 1, true);
        else
            scrollToPage(m_iCurPage, false);
    } else {
        scrollToPage(m_iCurPage, false);
    }
}

// --- layout ---

void ToolPageControl::visit(engine::Canvas* canvas, const engine::AffineTransform& parentTransform) {
    // Laid out just before drawing, so pages added or jumped to since the last frame are not shown
    // at stale positions.
    if (isVisible()) doLayout();
    LayerColor::visit(canvas, parentTransform);
}

void ToolPageControl::doLayout() {
    if (!m_bLayoutDirty) return;
    // Must come first: it clamps m_iCurPage, which updateIndicate then uses to mark the dot.
    updateAllPagesPosition();
    updateAllPagesSize();
    updateBoundaryPages();
    updateIndicate();
    m_bLayoutDirty = false;
}

void ToolPageControl::updateAllPagesPosition() {
    if (m_pages.empty()) {
        m_iCurPage = 0;
        return;
    }
    if (m_iCurPage < 0) m_iCurPage = 0;
    if (m_iCurPage > getPageCount() - 1) m_iCurPage = getPageCount() - 1;
    const float w = getContentSize().width;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setPosition(static_cast<float>(static_cast<int>(i) - m_iCurPage) * w, 0.f);
}

void ToolPageControl::updateAllPagesSize() {
    for (engine::Layer* page : m_pages) page->setContentSize(getContentSize());
}

void ToolPageControl::updateBoundaryPages() {
    m_pFirstPage = m_pages.empty() ? nullptr : m_pages.front();
    m_pLastPage = m_pages.empty() ? nullptr : m_pages.back();
}

void ToolPageControl::onEnter() {
    LayerColor::onEnter();
    // Drives both the layout and the turns; without it autoScroll would never run.
    scheduleUpdate();
}

void ToolPageControl::update(float dt) {
    // Also laid out here, so a bar that is never drawn (headless) is laid out all the same.
    if (isVisible()) doLayout();
    if (m_bAutoScrolling) autoScroll(dt);
}

// --- indicator and background ---

void ToolPageControl::setIndicate(const std::string& dotImage, const std::string& selectedImage) {
    // Proves that the image exists and supplies the dot size. If it fails, the previous indicator
    // stays as it was.
    engine::Sprite* probe = engine::Sprite::create(dotImage);
    if (!probe) {
        engine::log("not found img:%s", dotImage.c_str());
        return;
    }
    m_dotImage = dotImage;
    m_dotSelectedImage = selectedImage;
    m_dotSize = probe->getContentSize();
    if (m_bIndicator) {
        for (engine::Sprite* dot : m_dots) dot->removeFromParent();
        m_dots.clear();
    }
    // Has to be set before the loop, because addDot does nothing without it. Pages added later get
    // their dot from createPage.
    m_bIndicator = true;
    for (int i = 0; i < getPageCount(); ++i) addDot();
    m_bLayoutDirty = true;
}

void ToolPageControl::addDot() {
    if (!m_bIndicator) return;
    engine::Sprite* dot = engine::Sprite::create(m_dotImage);
    if (!dot) {
        engine::log("not found img:%s", m_dotImage.c_str());
        return;
    }
    addChild(dot, kDotZ);
    engine::Sprite* mark = engine::Sprite::create(m_dotSelectedImage);
    if (!mark) {
        engine::log("not found img:%s", m_dotSelectedImage.c_str());
        // An empty sprite takes the place of a missing mark, so the dot itself still appears.
        mark = engine::Sprite::create();
    }
    if (mark) {
        const engine::Size& size = dot->getContentSize();
        mark->setPosition(size.width / 2.f, size.height / 2.f);
        dot->addChild(mark, 0, kDotSelectedTag);
    }
    m_dots.pushBack(dot);
}

void ToolPageControl::updateIndicate() {
    if (!m_bIndicator || m_dots.empty()) return;
    const float n = static_cast<float>(m_dots.size());
    const float w = m_dotSize.width;
    const float h = m_dotSize.height;
    // Centre of the first dot when the row is centred in the bar. Three dots 10 wide in a bar of
    // 800 take 3 * 10 + 2 * 20 = 70, so x = 365 + 5 = 370 and the dots stand at 370, 400 and 430.
    const float x = (getContentSize().width - (n * w + (n - 1.f) * kDotGap)) / 2.f + w / 2.f;
    for (std::size_t k = 0; k < m_dots.size(); ++k)
        m_dots.at(k)->setPosition(x + static_cast<float>(k) * (w + kDotGap), h / 2.f);
    setSelected(m_iCurPage);
}

// Shows the mark of one dot and hides the others; an index without a dot hides them all.
void ToolPageControl::setSelected(int index) {
    if (!m_bIndicator) return;
    for (std::size_t k = 0; k < m_dots.size(); ++k) {
        if (engine::Node* mark = m_dots.at(k)->getChildByTag(kDotSelectedTag))
            mark->setVisible(static_cast<int>(k) == index);
    }
}

// Runs when a turn arrives, so the mark changes at the end of the slide and not at its start.
void ToolPageControl::pageTurningEvent() {
    setSelected(m_iCurPage);
}

engine::ValueVector ToolPageControl::loadToolConfig(const std::string& file, engine::Vector<Tool*>& tools) {
    tools.clear();
    engine::ValueVector rows;
    std::size_t index = 0;
    for (engine::Value& row : engine::FileUtils::getInstance()->getValueVectorFromFile(file)) {
        if (row.getType() == engine::Value::Type::VECTOR) {
            rows.push_back(std::move(row));
        } else {
            engine::log("ToolPageControl: entry %zu of %s is not a list; left out", index, file.c_str());
        }
        // Counts the skipped entries too, so the logged number is the entry's zero-based place in
        // the file.
        ++index;
    }
    return rows;
}

// The frame name must already be known to the sprite frame cache; otherwise the bar simply stays
// without a background. Calling it again adds another sprite and does not replace the first.
void ToolPageControl::setBackground(const std::string& frameName) {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!background) return;
    background->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    background->setPosition(getContentSize().width / 2.f, kBackgroundY);
    addChild(background);
}
