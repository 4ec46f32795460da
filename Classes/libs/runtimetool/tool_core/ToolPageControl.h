#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "libs/runtimetool/tool_core/Tool.h"

namespace engine {
class Canvas;
class Event;
class EventListenerTouchOneByOne;
class Layer;
class Touch;
}  // namespace engine

// The paged tool bar of a surgery scene: an invisible strip as wide as the visible area that
// shows the tools of a tools CSV file on pages as wide as the bar, one page at a time.
//
// Every touch that begins inside the bar belongs to it and is handed to ToolManager; with
// several pages the first movement decides between dragging the tool out and turning pages.
// The layout is redone lazily (at the next frame or draw), so scenes may bind tools of pages
// that are not shown yet while they build themselves.
class ToolPageControl : public engine::LayerColor {
public:
    using PageCallback = std::function<void(int page)>;  // one-based page

    // Tools from the CSV file: row 1 enabled, the rest disabled. A missing file gives an empty
    // bar (logged).
    static ToolPageControl* create(const std::string& csvFile, float height, const engine::Vec2& start,
                                   float xSpan);
    static ToolPageControl* create(float height);
    ToolPageControl();
    ~ToolPageControl() override;
    bool initPages(float height);

    virtual const engine::Vec2& getStartPostion() const { return m_startPosition; }
    virtual void setStartPostion(const engine::Vec2& start) { m_startPosition = start; }
    virtual float getXSpan() const { return m_fXSpan; }
    virtual void setXSpan(float span) { m_fXSpan = span; }
    virtual bool getCanDrag() const { return m_bCanDrag; }
    virtual void setCanDrag(bool canDrag) { m_bCanDrag = canDrag; }
    void setDragEnable(bool enable) { m_bCanDrag = enable; }

    const engine::Vector<engine::Layer*>& getPages() const { return m_pages; }
    int getPageCount() const { return static_cast<int>(m_pages.size()); }
    int getCurPageIndex() const { return m_iCurPage; }
    float getPositionXByIndex(int index) const;
    // Both one-based; null out of range.
    Tool* getTool(int page, int index) const;
    const std::vector<engine::Vector<Tool*>>& getPageTools() const { return m_pageTools; }

    // pageIndex zero-based; past the last page (or with no page) a new page opens at the end.
    void addTool(Tool* tool, int pageIndex);
    void addTool(Tool* tool);
    void addToolToPage(Tool* tool, engine::Layer* page);
    // Points added to the tool's laid-out position (the CSV offset); kept through later layouts.
    void setToolOffset(Tool* tool, const engine::Vec2& offset);
    // The tool's offset; zero when it has none.
    engine::Vec2 getToolOffset(Tool* tool) const;
    engine::Layer* createPage();

    // --- page turns ---
    // One-based jump at the next layout; no animation, no callback.
    void setPage(int page);
    // Zero-based animated turn in 0.2 s; notify calls the page callback at once.
    void scrollToPage(int index, bool notify);
    // One-based; duration 0 jumps and calls back at once, otherwise the callback follows after
    // duration seconds. Out of range or a negative duration: nothing.
    void scrollToPage(int page, float duration, const PageCallback& callback);
    void setPageCallback(const PageCallback& callback) { m_pageCallback = callback; }
    bool isAutoScrolling() const { return m_bAutoScrolling; }
    void autoScroll(float dt);

    // --- touch ---
    bool maskTouchBegin(engine::Touch* touch, engine::Event* event);
    void maskTouchMove(engine::Touch* touch, engine::Event* event);
    // A release.
    void maskTouchEnd(engine::Touch* touch, engine::Event* event);
    // A touch the system cancelled: handed to ToolManager as a cancel (never a tap); the pages
    // settle as after a release.
    void maskTouchCancel(engine::Touch* touch, engine::Event* event);
    bool canDragTool(const engine::Vec2& delta) const;
    virtual bool scrollPages(float dx);
    virtual void handleMoveLogic(engine::Touch* touch);
    virtual void handleReleaseLogic(engine::Touch* touch, bool release);
    void movePages(float dx);
    float getLeftBoundary(engine::Node* page) const;
    float getRightBoundary(engine::Node* page) const;
    // False removes the bar's touch listener; true gives it back (one at most).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_pListener != nullptr; }

    // --- layout ---
    void visit(engine::Canvas* canvas, const engine::AffineTransform& parentTransform) override;
    virtual void doLayout();
    void updateAllPagesPosition();
    void updateAllPagesSize();
    void updateBoundaryPages();
    bool isLayoutDirty() const { return m_bLayoutDirty; }

    // --- indicator and background (off unless asked for) ---
    void setIndicate(const std::string& dotImage, const std::string& selectedImage);
    void addDot();
    void updateIndicate();
    void setSelected(int index);
    void pageTurningEvent();
    void setBackground(const std::string& frameName);
    const engine::Vector<engine::Sprite*>& getDots() const { return m_dots; }

    // Empties `tools` and reads the file (a property list) as a list of lists, which it answers;
    // entries that are not lists are logged and left out. It makes and adds no tool.
    engine::ValueVector loadToolConfig(const std::string& file, engine::Vector<Tool*>& tools);

    void onEnter() override;
    void update(float dt) override;

    // Every tool of the bar in order of addition; scenes walk it to bind their tools.
    engine::Vector<Tool*> m_tools;

private:
    void addListener();
    void layoutPage(engine::Layer* page);
    void startTurn(int index, float duration);
    void finishTouch(engine::Touch* touch, engine::Event* event, bool cancelled);

    engine::Vec2 m_startPosition;
    float m_fXSpan = 0.f;
    bool m_bCanDrag = false;
    engine::Vector<engine::Sprite*> m_dots;
    std::string m_dotImage;
    std::string m_dotSelectedImage;
    engine::Size m_dotSize;
    bool m_bIndicator = false;
    float m_fTouchMoveSum = 0.f;
    bool m_bToolHit = false;
    bool m_bToolDrag = false;
    engine::Vector<engine::Layer*> m_pages;
    std::vector<engine::Vector<Tool*>> m_pageTools;
    float m_fPageDragY = 0.f;
    PageCallback m_pageCallback;
    bool m_bAutoScrolling = false;
    float m_fScrollDistance = 0.f;
    float m_fScrollSpeed = 0.f;
    int m_iScrollDirection = 0;
    int m_iCurPage = 0;
    int m_iDragDirection = 0;
    engine::Layer* m_pFirstPage = nullptr;  // borrowed: a child page
    engine::Layer* m_pLastPage = nullptr;   // borrowed: a child page
    float m_fLeftLimit = 0.f;
    float m_fRightLimit = 0.f;
    bool m_bLayoutDirty = false;
    engine::EventListenerTouchOneByOne* m_pListener = nullptr;  // retained while enabled
    // Keys are tools held by m_tools.
    std::unordered_map<const engine::Node*, engine::Vec2> m_toolOffsets;
};
