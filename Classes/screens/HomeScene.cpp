/*
 * Builds the start screen in one of two ways: init lays a loading cover over it and starts the
 * logo when the cover closes, while initAsync starts the logo at once. Both share commonInit,
 * which makes the widgets asleep; the end of the logo's "show" movement leads to onLogoShown,
 * which wakes them. m_bBusy is the common gate for layout buttons, play button and back key: it
 * starts true, onEnter clears it, and each accepted action sets it again. Mini games are pushed on
 * top of this screen, whereas the story replaces it.
 */
#include "screens/HomeScene.h"

#include <jni.h>

#include "app/AudioHelper.h"
#include "app/EncodedValues.h"
#include "minigames/MiniGamesScene.h"
#include "screens/SplashScreen.h"
#include "app/StoredKeys.h"
#include "screens/StoryScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "libs/AdapterScreen.h"
#include "libs/QZPopups.h"
#include "libs/QZTouchableSprite.h"
#include "libs/VisibleRect.h"
#include "services/AdsManager.h"
#include "services/Analytics.h"
#include "services/EventHelper.h"
#include "services/JNIHelper.h"
#include "services/QRVMoreGameButton.h"
#include "services/QRVMoreGameManager.h"

using engine::ui::Widget;

bool HomeScene::SHOW_CROSS_ADS = false;

namespace {

const char* const kBusyKey = "HomeScene::busy";
const char* const kHostActivity = "com/plumbrook/android_tavelmend/AppActivity";

}  // namespace

engine::Scene* HomeScene::createScene() {
    HomeScene* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

// The kind picks this overload and so the variant without a cover; initAsync ignores its value.
engine::Scene* HomeScene::createScene(ADS_TYPE kind) {
    HomeScene* layer = create(kind);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

HomeScene* HomeScene::create() {
    return engine::createWithInit<HomeScene>();
}

HomeScene* HomeScene::create(ADS_TYPE kind) {
    // Done by hand because this variant starts through initAsync instead of init. A layer that
    // fails to start is not yet autoreleased, so it is deleted here; deleting null after a failed
    // allocation does nothing.
    auto* layer = new (std::nothrow) HomeScene();
    if (layer && layer->initAsync(kind)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

HomeScene::~HomeScene() {
    // The logo armature holds its own data; only the store's names go.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kLogoFile);
}

bool HomeScene::init() {
    // Has to precede commonInit, where initLogoAnim creates the armature by name from this data.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLogoFile);
    // The cover's picture must be there at once.
    engine::TextureCache::getInstance()->addImage(SplashScreen::kPicture);

    // Build the screen first: without its layout there is nothing to cover.
    if (!commonInit()) return false;

    SplashScreen* cover = SplashScreen::create();
    if (cover) {
        // The cover is a child of this screen, so it never outlives it.
        cover->setCloseCallback([this] {
            // The end of "show" wakes the buttons, so they stay asleep for as long as the cover is
            // up. The sounds follow a second later as an action of this layer, which ends with the
            // layer and so cannot call into a destroyed one.
            if (m_pLogo) m_pLogo->getAnimation()->play("show");
            runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                               engine::CallFunc::create([this] { playStartSounds(); })));
        });
        cover->SetMiniWaitTime(5.f);
        cover->loadAdOnly();
        addChild(cover, 200);
    } else {
        engine::log("HomeScene: no loading cover; the logo plays at once");
        if (m_pLogo) m_pLogo->getAnimation()->play("show");
        playStartSounds();
    }
    return true;
}

// Same screen without the cover. The logo can be started only after commonInit, which creates it.
bool HomeScene::initAsync(ADS_TYPE) {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLogoFile);
    if (!commonInit()) return false;
    runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                       engine::CallFunc::create([this] { playStartSounds(); })));
    if (m_pLogo) m_pLogo->getAnimation()->play("show");
    return true;
}

bool HomeScene::commonInit() {
    if (!initWithFile(kLayoutFile)) return false;
    setName("HomeScene");
    // The layout's buttons wake when the logo has shown.
    m_pRootWidget->setEnabled(false);
    setBackground("HomeScene/bg_home.png");
    // The play button is made before the logo because onLogoShown, which may run inside
    // initLogoAnim, has to find it to make it visible.
    initStartBtn();
    initLogoAnim();
    initDefaultData();
    setBackFunc([this] { return onAndroidBackKey(); });

    if (QRVMoreGameButton* more = QRVMoreGameButton::create(false)) {
        more->showButton(this, true);
        more->setClickCall([](QRVMoreGameButton*) { QRVMoreGameButton::showMoreGames(); });
    }

    // Both buttons hang from the top edge of the visible area. At 640 x 960 the privacy button
    // sits at (540, 910) and the rating button at (60, 900).
    const engine::Size visible = VisibleRect::visibleSize();
    if (auto* privacy = engine::ui::Button::create("HomeScene/btn_privacypolicy.png")) {
        privacy->setName("btn_privacy");
        privacy->setPosition(engine::Vec2(visible.width - 100.f, visible.height - 50.f));
        privacy->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            // Holds a reference to the screen for the length of the call, so it cannot be
            // destroyed while its own handler is running.
            engine::RefPtr<HomeScene> self(this);
            openPrivacy(sender, type);
        });
        addToUILayer(privacy, 100, 0);
    }
    if (auto* rate = engine::ui::Button::create("HomeScene/btn_rate.png")) {
        rate->setName("btn_rate");
        rate->setPosition(engine::Vec2(60.f, visible.height - 60.f));
        rate->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            engine::RefPtr<HomeScene> self(this);
            openRateus(sender, type);
        });
        addToUILayer(rate, 100, 0);
    }
    return true;
}

// Fills in first-run values in two independent groups. The currency has a marker key of its own,
// while the level values are guarded by kLitLevel itself, so filling one group leaves stored
// values of the other untouched.
void HomeScene::initDefaultData() {
    if (getStringEncoded(StoredKeys::kCurrencyInitialized, "", false).empty()) {
        setStringEncoded(StoredKeys::kCurrencyInitialized, StoredKeys::kMarkerValue, false);
        setIntEncoded(StoredKeys::kGems, 4000);
        setIntEncoded(StoredKeys::kCoins, 0);
    }
    if (getStringEncoded(StoredKeys::kLitLevel, "", false).empty()) {
        setIntEncoded(StoredKeys::kLitLevel, 0);
        setIntEncoded(StoredKeys::kProgress, 0);
    }
}

void HomeScene::initStartBtn() {
    m_pStartBtn = namespaceQZ::QZTouchableSprite::create("HomeScene/play_btn.png");
    if (!m_pStartBtn) {
        engine::log("HomeScene: no play button picture");
        return;
    }
    m_pStartBtn->setName("play_btn");
    const engine::Size design = AdapterScreen::getInstance()->m_designSize;
    // Without a design width the button is centred for 640 points, at x = 320.
    const float designWidth = design.width > 0.f ? design.width : 640.f;
    _G_SetPosition(m_pStartBtn, designWidth / 2.f, 400.f, BORDER_DESIGN, BORDER_BOTTOM);
    addToContentLayer(m_pStartBtn, 50, 0);
    // Hidden until onLogoShown. The touch handler set below is active from now on, so
    // onStartBtnTouched checks visibility itself.
    m_pStartBtn->setVisible(false);
    // One pulse takes two seconds: up to 1.2 times the size, then back to 1.
    m_pStartBtn->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.f, 1.2f), engine::ScaleTo::create(1.f, 1.f))));
    m_pStartBtn->setTouchEnable(
        [this](engine::Touch* touch, engine::Event*) { return onStartBtnTouched(touch); }, nullptr, nullptr,
        nullptr);
}

void HomeScene::initLogoAnim() {
    m_pLogo = engine::Armature::create(kLogoArmature);
    if (!m_pLogo) {
        // Without the logo nothing would ever wake the buttons.
        engine::log("HomeScene: no logo animation \"%s\"; the buttons wake at once", kLogoArmature);
        onLogoShown();
        return;
    }
    m_pLogo->setName(kLogoArmature);
    m_pLogo->setScale(0.5f);
    _G_SetPosition(m_pLogo, 320.f, 230.f, BORDER_DESIGN, BORDER_TOP);
    addToContentLayer(m_pLogo, 50, 0);
    m_pLogo->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            // onLogoShown starts "stand_by" on the same armature, whose events arrive here too.
            // Without this test each of its loops would run onLogoShown again and ask for another
            // advertisement.
            if (movement != "show") return;
            if (type != engine::MovementEventType::COMPLETE &&
                type != engine::MovementEventType::LOOP_COMPLETE)
                return;
            onLogoShown();
        });
}

// Reached from the end of "show", or directly from initLogoAnim when there is no logo, hence the
// null checks.
void HomeScene::onLogoShown() {
    AdsManager::getInstance()->showAds(ADS_CROSSPROMO);
    if (m_pLogo) m_pLogo->getAnimation()->play("stand_by");
    if (m_pStartBtn) m_pStartBtn->setVisible(true);
    if (m_pRootWidget) m_pRootWidget->setEnabled(true);
}

void HomeScene::playStartSounds() {
    AudioHelper* audio = AudioHelper::getInstance();
    audio->playMusic(kMusic, true);
    audio->playSounds(
        {_SoundEffect("Sounds/StartPage/LOGO2.mp3", 2.f), _SoundEffect("Sounds/StartPage/LOGO1.mp3", 2.f)});
}

// Runs at the first showing and again when a scene pushed on top is popped. Both times it ends by
// opening the m_bBusy gate.
void HomeScene::onEnter() {
    QZWidgetLayer::onEnter();
    EventHelper::sendEvent(EVENT_HOME, 0);
    if (SHOW_CROSS_ADS) {
        // Cleared before the cover is made, so one trip to the mini games gives at most one cover,
        // even if making it fails.
        SHOW_CROSS_ADS = false;
        if (SplashScreen* cover = SplashScreen::create(ADS_CROSSPROMO)) {
            cover->loadAdOnly();
            // Order 400 puts it above the loading cover and the exit dialog, which are both added
            // at 200. It gets no close callback here, so closing it does not replay the logo.
            addChild(cover, 400);
        }
    }
    m_bBusy = false;
}

void HomeScene::uiButtonCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || m_bBusy) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget) return;
    m_bBusy = true;
    // Reopens the gate after half a second. A second tap 0.2 s after the first is dropped, so a
    // double tap does not push two choosers.
    scheduleOnce([this](float) { m_bBusy = false; }, kBusySeconds, kBusyKey);

    const std::string& name = widget->getName();
    if (name == "btn_mini") {
        AudioHelper::getInstance()->playSound(kButtonSound);
        // Read by onEnter when the chooser is popped and this screen comes back.
        SHOW_CROSS_ADS = true;
        if (engine::Scene* chooser = MiniGamesScene::createScene())
            engine::Director::getInstance()->pushScene(engine::TransitionFade::create(1.f, chooser));
    } else if (name == "btn_moregames") {
        QRVMoreGameManager::getInstance()->show(kMoreGameAnimation2, nullptr);
    }
}

void HomeScene::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}

// Asks before leaving. It returns true on every path, also when the gate is shut or the dialog
// cannot be made, and the game ends only through "btn_yes".
bool HomeScene::onAndroidBackKey() {
    if (m_bBusy) return true;
    namespaceQZ::QZPopups* popup =
        namespaceQZ::QZPopups::create("UI/levelpopup_textyesorno.ExportJson", [this](Widget* button) {
            AudioHelper::getInstance()->playSound(kButtonSound);
            // Whichever button answered, the dialog is done and the screen takes input again.
            m_bBusy = false;
            if (button && button->getName() == "btn_yes") {
                // The session is closed first, while the director is still running.
                Analytics::getInstance()->endSession();
                engine::Director::getInstance()->end();
            }
        });
    if (!popup) {
        engine::log("HomeScene: the exit dialog could not be made");
        return true;
    }
    // Set only once the dialog exists; set earlier, a failed dialog would leave the screen locked.
    // While it is open, further back keys do not stack a second one.
    m_bBusy = true;
    popup->setName("exit_dialog");
    addChild(popup, 200);
    if (auto* text = dynamic_cast<engine::ui::Text*>(popup->findUIChildByName("text")))
        text->setString(kExitText);
    if (Widget* line = popup->findUIChildByName("text_1")) line->setVisible(false);
    if (Widget* line = popup->findUIChildByName("text_2")) line->setVisible(false);
    return true;
}

bool HomeScene::onStartBtnTouched(engine::Touch* touch) {
    if (!m_pStartBtn || !m_pStartBtn->isVisible() || m_bBusy || !touch) return false;
    // The touch is converted to the button's own space, which takes the pulse's scale into
    // account. With a 200-point-wide button at scale 1.2, a touch 110 points from the centre maps
    // to about 92 and still hits.
    const engine::Vec2 local = m_pStartBtn->convertToNodeSpace(touch->getLocation());
    const engine::Size size = m_pStartBtn->getContentSize();
    if (!engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return false;

    AudioHelper::getInstance()->playSound("Sounds/StartPage/play.mp3");
    // The second of delay lets the sound and the sparkle be noticed before the scene changes.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                       engine::CallFunc::create([this] { goMapScene(); })));
    if (auto* sparkle = engine::ParticleSystemQuad::create("HomeScene/particles/play_sparkle.plist")) {
        sparkle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Button and sparkle share the content sub-layer as parent, so the position can be copied
        // without conversion.
        sparkle->setPosition(m_pStartBtn->getPosition());
        addToContentLayer(sparkle, 50, 0);
    }
    // For good: the screen is being left.
    m_bBusy = true;
    return true;
}

void HomeScene::goMapScene() {
    AudioHelper::getInstance()->stopAllSound();
    if (engine::Scene* story = StoryScene::createScene())
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.f, story));
}

void HomeScene::openPrivacy(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) callHostActivity("showPravicyPage");
}

void HomeScene::openRateus(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) callHostActivity("showRateusPage");
}

// Looks up the activity through the static "mainActivity" and calls the named method on it. Each
// lookup runs only if the one before it succeeded, so a missing class, getter, activity or method
// ends in no call.
void HomeScene::callHostActivity(const char* method) {
    JNIEnv* env = JNIHelper::getJNIEnv();
    if (!env || env->PushLocalFrame(8) != JNI_OK) return;
    jclass cls = env->FindClass(kHostActivity);
    jmethodID getter = cls ? env->GetStaticMethodID(cls, "mainActivity", "()Ljava/lang/Object;") : nullptr;
    jobject activity = getter ? env->CallStaticObjectMethod(cls, getter) : nullptr;
    jmethodID page = activity ? env->GetMethodID(cls, method, "()V") : nullptr;
    // An activity that is not an AppActivity (or none) gets no call.
    if (page && env->IsInstanceOf(activity, cls)) env->CallVoidMethod(activity, page);
    // Clears what a failed lookup or the page itself may have thrown, so that no exception stays
    // pending for later JNI calls. The pop then frees the local references made since the push;
    // all paths after the push reach it.
    JNIHelper::clearException(env, "HomeScene host activity");
    env->PopLocalFrame(nullptr);
}
