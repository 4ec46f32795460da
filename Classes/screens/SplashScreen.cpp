/*
 * Hides a scene behind a picture while textures, sprite frames and skeleton files load, then takes
 * itself away. Starting a load raises m_iLoadingCount and its completion lowers it; update polls
 * that count together with m_bAdFinished and schedules one delayed closeCoverLayer when both allow
 * it. A plain cover begins with m_bAdFinished true, so only its loads matter, while the
 * advertisement variant clears it and lets the AdsManager callbacks set it. Polling begins with
 * startLoad or loadAdOnly: a plain cover given neither stays until a caller closes it.
 */
#include "screens/SplashScreen.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/VisibleRect.h"
#include "services/AdsManager.h"

bool SplashScreen::s_bExist = false;
SplashScreen* SplashScreen::s_pAdsCallbackOwner = nullptr;

namespace {

const char* const kDotsKey = "SplashScreen::changeDots";

// The kinds whose callbacks an advertisement cover waits for.
bool isFullScreenKind(ADS_TYPE kind) {
    return kind == ADS_INTERSTITIAL || kind == ADS_CROSSPROMO;
}

}  // namespace

SplashScreen* SplashScreen::create() {
    return engine::createWithInit<SplashScreen>();
}

SplashScreen* SplashScreen::create(ADS_TYPE kind) {
    return engine::createWithInit<SplashScreen>(kind);
}

SplashScreen::~SplashScreen() {
    // An advertisement cover dropped with its scene before it closed: the flag must not outlive it.
    if (m_bAdCover && !m_bClosed) s_bExist = false;
    if (s_pAdsCallbackOwner != this) return;
    AdsManager* ads = AdsManager::getInstance();
    ads->onAdsLoadFailed = nullptr;
    ads->onAdsCollapsed = nullptr;
    ads->onAdsLoaded = nullptr;
    ads->onAdsExpanded = nullptr;
    s_pAdsCallbackOwner = nullptr;
}

bool SplashScreen::init() {
    if (!QZWidgetLayer::init()) return false;

    engine::Sprite* picture = engine::Sprite::create(kPicture);
    if (!picture) {
        engine::log("SplashScreen: %s could not be made; no cover", kPicture);
        return false;
    }
    addChild(picture);
    picture->setPosition(VisibleRect::center());

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* dot = engine::Sprite::create(kDot);
        if (!dot) continue;  // logged by the sprite; the cover works without its dots
        dot->setPosition(460.f + 20.f * static_cast<float>(i), 492.f);
        picture->addChild(dot);
        dot->setVisible(false);
        m_Dots.pushBack(dot);
    }
    schedule([this](float dt) { changeDots(dt); }, 0.3f, kDotsKey);

    setName(kNodeName);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch is what lets the listener swallow it; returning false would pass it on to
    // the scene below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// The shared flag and the callbacks are touched only after the plain init has succeeded, so a
// cover that fails to build leaves both as they were. The kind is not used here: the callbacks
// accept either full-screen kind.
bool SplashScreen::init(ADS_TYPE /*kind*/) {
    if (!init()) return false;
    m_bAdFinished = false;
    m_bAdCover = true;
    s_bExist = true;
    installAdCallbacks();
    runAction(engine::Sequence::create(engine::DelayTime::create(kAdTimeLimit),
                                       engine::CallFunc::create([this] { closeCoverLayer(); })));
    return true;
}

void SplashScreen::installAdCallbacks() {
    // The callbacks borrow the cover: its destructor empties them while it still owns them.
    AdsManager* ads = AdsManager::getInstance();
    ads->onAdsLoadFailed = [this](const std::string&, ADS_TYPE kind) {
        if (isFullScreenKind(kind)) m_bAdFinished = true;
    };
    ads->onAdsCollapsed = [this](ADS_TYPE kind) {
        if (isFullScreenKind(kind)) m_bAdFinished = true;
    };
    // Loading or expanding only shortens the wait; the end still has to come from a collapse or a
    // failure. After a shown advertisement the close follows 0.01 s later, while a failure with
    // nothing loaded keeps the wait set before, 1 s by default.
    ads->onAdsLoaded = [this](ADS_TYPE kind) {
        if (isFullScreenKind(kind)) m_fMiniWaitTime = kAdShownWaitTime;
    };
    ads->onAdsExpanded = [this](ADS_TYPE kind) {
        if (isFullScreenKind(kind)) m_fMiniWaitTime = kAdShownWaitTime;
    };
    s_pAdsCallbackOwner = this;
}

void SplashScreen::onEnter() {
    QZWidgetLayer::onEnter();
}

// Schedules the close once. m_bClosing stays set, so a load started during the wait turns polling
// on again but neither delays the close nor schedules a second one.
void SplashScreen::update(float /*dt*/) {
    if (!m_bLoading || m_iLoadingCount >= 1 || !m_bAdFinished || m_bClosing) return;
    m_bLoading = false;
    unscheduleUpdate();
    m_bClosing = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(m_fMiniWaitTime),
                                       engine::CallFunc::create([this] { closeCoverLayer(); })));
}

void SplashScreen::uiButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void SplashScreen::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

void SplashScreen::SetMiniWaitTime(float seconds) {
    m_fMiniWaitTime = seconds;
}

void SplashScreen::setCloseCallback(const std::function<void()>& fn) {
    m_CloseCallback = fn;
}

void SplashScreen::startLoad() {
    // Counted before the caller issues its request, so a completion that runs at once still finds
    // its load in the count.
    m_iLoadingCount += 1;
    if (!m_bLoading) {
        m_bLoading = true;
        scheduleUpdate();
    }
}

void SplashScreen::loadImageAsync(const std::string& picture, const std::string& plist, TextureResType type) {
    if (picture.empty()) return;
    startLoad();
    engine::RefPtr<SplashScreen> self(this);
    const bool withPlist = type == TEXTURE_WITH_PLIST;
    engine::TextureCache::getInstance()->addImageAsync(
        picture, [self, picture, plist, withPlist](engine::Texture2D* texture) {
            // The frames go in before the count drops, so they are available by the time update
            // sees the last load done. A picture that failed is counted down too and cannot hold
            // the cover open.
            if (withPlist) addFrames(picture, plist, texture);
            self->onImageLoaded();
        });
}

void SplashScreen::loadImageNow(const std::string& picture, const std::string& plist, TextureResType type) {
    if (picture.empty()) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture);
    if (type == TEXTURE_WITH_PLIST) addFrames(picture, plist, texture);
}

void SplashScreen::addFrames(const std::string& picture, const std::string& plist, engine::Texture2D* texture) {
    if (!texture)
        engine::log("SplashScreen: %s did not load; the frames of %s are not added", picture.c_str(), plist.c_str());
    else if (!plist.empty())
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
}

void SplashScreen::onImageLoaded() {
    m_iLoadingCount -= 1;
}

void SplashScreen::loadArmatureFileAsync(const std::string& file) {
    if (file.empty()) return;
    startLoad();
    // The data manager retains the cover until the completion has run.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfoAsync(
        file, this, [this](float percent) { onLoadArmatureFile(percent); });
}

void SplashScreen::onLoadArmatureFile(float /*percent*/) {
    // Each report counts as one finished load whatever its percentage, so the count is right only
    // with a single report per file.
    m_iLoadingCount -= 1;
}

// Sets the count to zero, so it belongs on a cover with no loads pending; a load begun earlier
// would no longer hold the cover open.
void SplashScreen::loadAdOnly() {
    m_iLoadingCount = 0;
    m_bLoading = true;
    scheduleUpdate();
}

void SplashScreen::closeCoverLayer() {
    // The close runs from the wait, the 3 s limit or a caller; whichever comes first closes.
    if (m_bClosed) return;
    // Set before the callback runs, so a callback that calls closeCoverLayer again returns at
    // once.
    m_bClosed = true;
    engine::RefPtr<SplashScreen> self(this);
    if (m_CloseCallback) {
        // Calling a copy keeps the running function alive even if it replaces the close callback.
        std::function<void()> callback = m_CloseCallback;
        callback();
    }
    s_bExist = false;
    removeFromParent();
}

// One cycle takes five ticks of 0.3 s, or 1.5 s: steps 0 to 2 each show a dot, step 3 changes
// nothing, and step 4 hides them all and sets -1, which the increment turns back into 0.
void SplashScreen::changeDots(float /*dt*/) {
    if (m_iDotStep >= 0 && m_iDotStep <= 2) {
        const auto index = static_cast<std::size_t>(m_iDotStep);
        if (index < m_Dots.size()) m_Dots.at(index)->setVisible(true);
    } else if (m_iDotStep == 4) {
        for (engine::Sprite* dot : m_Dots) dot->setVisible(false);
        m_iDotStep = -1;
    }
    m_iDotStep += 1;
}

bool SplashScreen::isSplashScreenExist() {
    return s_bExist;
}
