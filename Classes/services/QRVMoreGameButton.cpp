#include "services/QRVMoreGameButton.h"

#include <cstdio>
#include <new>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/GLView.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "services/QRVInternalLibManager.h"
#include "services/QRVMoreGameManager.h"

bool QRVMoreGameButton::needStopAudioEffects = false;
int QRVMoreGameButton::s_iconCounter = 1;

const engine::Size QRVMoreGameButton::kDefaultSmallButtonSize{90.f, 96.f};
const engine::Size QRVMoreGameButton::kDefaultButtonSize{103.f, 142.f};
const engine::Size QRVMoreGameButton::kDefaultIconSize{160.f, 160.f};

namespace {

const char* const kTimerKey = "QRVMoreGameButton::timer";

bool isZero(const engine::Size& size) {
    return size.width == 0.f && size.height == 0.f;
}

// The shown path, or empty when the component's file cannot be used.
std::string usable(const std::string& path) {
    return QRVMoreGameManager::isUsablePicture(path) ? path : std::string();
}

engine::Size pictureSize(engine::Sprite* sprite) {
    engine::Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
    return texture ? texture->getContentSize() : engine::Size();
}

}  // namespace

QRVMoreGameButton* QRVMoreGameButton::create(bool small) {
    auto* button = new (std::nothrow) QRVMoreGameButton(small);
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

QRVMoreGameButton::~QRVMoreGameButton() {
    unscheduleAllCallbacks();
    // Only our own registration: a newer button stays the one told about downloads.
    QRVMoreGameManager* manager = QRVMoreGameManager::getInstance();
    if (manager->m_pDelegate == this) manager->m_pDelegate = nullptr;
}

bool QRVMoreGameButton::init() {
    if (!engine::Sprite::init()) return false;
    setVisible(false);
    m_smallButtonSize = kDefaultSmallButtonSize;
    m_buttonSize = kDefaultButtonSize;
    m_iconSize = kDefaultIconSize;
    updateButtonInfo();
    if (m_bSmall)
        schedule([this](float dt) { showParticleEffect(dt); }, 7.f, kTimerKey);
    else
        schedule([this](float dt) { changeIcon(dt); }, 7.f, kTimerKey);
    return true;
}

void QRVMoreGameButton::updateButtonInfo() {
    QRVMoreGameManager* manager = QRVMoreGameManager::getInstance();
    manager->m_pDelegate = this;
    manager->refresh();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    runAction(engine::Sequence::create(engine::DelayTime::create(0.f),
                                       engine::CallFunc::create([this] { initButton(); })));
}

void QRVMoreGameButton::initButton() {
    QRVMoreGameManager* manager = QRVMoreGameManager::getInstance();
    if (m_bSmall) {
        const std::string picture = usable(manager->getSmallButtonImagePath());
        if (picture.empty()) return;
        setTexture(picture);
        const engine::Size size = pictureSize(this);
        if (size.width <= 0.f || size.height <= 0.f) return;
        setScale(m_smallButtonSize.width / size.width, m_smallButtonSize.height / size.height);
        showButton();
        return;
    }

    const std::string icon = usable(manager->getFirstAppIconPath());
    const std::string picture = usable(manager->getButtonImagePath());
    if (icon.empty() || picture.empty()) return;
    setTexture(picture);
    const engine::Size size = pictureSize(this);
    if (size.width <= 0.f || size.height <= 0.f) return;
    setScale(m_buttonSize.width / size.width, m_buttonSize.height / size.height);

    if (!m_pIconSprite) {
        engine::Sprite* iconSprite = engine::Sprite::create(icon);
        if (!iconSprite) return;
        engine::Sprite* mask = engine::Sprite::create(kMaskFile);
        ENGINE_ASSERT(mask != nullptr, "Can not find moregames/moregame_mask.png");
        engine::ClippingNode* clip = engine::ClippingNode::create(mask);
        if (!clip) return;
        clip->setInverted(false);
        clip->setAlphaThreshold(0.f);
        clip->addChild(iconSprite);
        clip->setPosition(size.width / 2.f, 176.f);
        addChild(clip);
        m_pIconSprite = iconSprite;
        m_pClipNode = clip;
    } else {
        m_pIconSprite->setTexture(icon);
    }
    showButton();
}

float QRVMoreGameButton::iconShownScale() const {
    const engine::Size size = pictureSize(m_pIconSprite);
    return size.width > 0.f ? m_iconSize.width / size.width : 1.f;
}

void QRVMoreGameButton::showButton() {
    if (m_bSmall) {
        if (m_bSmallShown || !(getContentSize().width > 0.f)) return;
        m_bSmallShown = true;
        const engine::Size size = pictureSize(this);
        setScale(0.f);
        setRotation(-180.f);
        setVisible(true);
        runAction(engine::Sequence::create(engine::RotateTo::create(0.3f, 0.f),
                                           engine::ScaleTo::create(0.3f, m_smallButtonSize.width / size.width,
                                                                   m_smallButtonSize.height / size.height),
                                           engine::CallFunc::create([this] {
                                               showParticleEffect(0.f);
                                               repeatFunc(0.f);
                                           })));
        return;
    }
    m_position = getPosition();
    if (m_bLargeShown || (m_position.x == 0.f && m_position.y == 0.f)) return;
    m_bLargeShown = true;
    if (m_pIconSprite) m_pIconSprite->setScale(0.f);
    setVisible(true);
    const float iconScale = iconShownScale();
    runAction(engine::Sequence::create(
        engine::MoveTo::create(0.f, m_position), engine::CallFunc::create([this, iconScale] {
            burstOnIcon();
            playSound();
            if (m_pIconSprite)
                m_pIconSprite->runAction(
                    engine::EaseBackInOut::create(engine::ScaleTo::create(0.2f, iconScale)));
        }),
        engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { repeatFunc(0.f); })));
}

void QRVMoreGameButton::repeatFunc(float) {
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleBy::create(0.8f, 1.2f), engine::ScaleBy::create(0.8f, 0.833333f))));
}

void QRVMoreGameButton::burstOnIcon() {
    if (!m_pIconSprite) return;
    if (engine::ParticleSystemQuad* burst = engine::ParticleSystemQuad::create(kParticleFile)) {
        const engine::Size size = m_pIconSprite->getContentSize();
        burst->setPosition(size.width / 2.f, size.height / 2.f);
        burst->setDuration(1.f);
        burst->setScale(2.f);
        m_pIconSprite->addChild(burst);
    }
}

void QRVMoreGameButton::playSound() {
    if (!needStopAudioEffects) engine::AudioEngine::playEffect(kSoundFile, false, 1.f, 0.f, 1.f);
}

void QRVMoreGameButton::showParticleEffect(float) {
    if (engine::ParticleSystemQuad* burst = engine::ParticleSystemQuad::create(kParticleFile)) {
        const engine::Size size = getContentSize();
        burst->setPosition(size.width / 2.f, size.height / 2.f);
        burst->setDuration(1.f);
        burst->setScale(1.f);
        addChild(burst);
    }
}

void QRVMoreGameButton::changeIcon(float) {
    if (!m_pIconSprite) return;
    QRVMoreGameManager* manager = QRVMoreGameManager::getInstance();
    const std::vector<std::string> icons = manager->getIconsPath();
    const int count = static_cast<int>(icons.size());
    if (s_iconCounter >= count) s_iconCounter = 0;
    std::string next;
    if (s_iconCounter < count) {
        next = icons[static_cast<std::size_t>(s_iconCounter)];
        std::printf("----%s\n", next.c_str());
    }
    if (next.empty()) next = manager->getFirstAppIconPath();
    next = usable(next);
    if (!next.empty()) {
        engine::Sprite* icon = m_pIconSprite;
        icon->runAction(engine::Sequence::create(
            engine::FadeOut::create(0.3f), engine::CallFunc::create([this, icon, next] {
                icon->setVisible(false);
                icon->setTexture(next);
                icon->setScale(0.f);
                icon->setVisible(true);
                icon->setOpacity(255);
                burstOnIcon();
                playSound();
                icon->runAction(
                    engine::EaseBackInOut::create(engine::ScaleTo::create(0.2f, iconShownScale())));
            })));
    }
    ++s_iconCounter;
}

bool QRVMoreGameButton::isHit(engine::Touch* touch) const {
    engine::Node* parent = getParent();
    if (!parent || !touch) return false;
    return getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
}

bool QRVMoreGameButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A hidden button (no pictures yet) takes no touch.
    for (const engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isHit(touch)) return false;
    setColor(engine::Color3B::GRAY);
    if (m_pIconSprite) m_pIconSprite->setColor(engine::Color3B::GRAY);
    if (!m_bSmall && m_pIconSprite && picturesAvailable()) {
        burstOnIcon();
        playSound();
        m_pIconSprite->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, iconShownScale() * 1.1f),
                                     engine::ScaleBy::create(0.05f, 0.909091f)));
    }
    return true;
}

void QRVMoreGameButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!picturesAvailable()) return;
    // Keep the button alive through a callback that removes it.
    engine::RefPtr<QRVMoreGameButton> self(this);
    if (isHit(touch) && m_clickCall) {
        std::function<void(QRVMoreGameButton*)> callback = m_clickCall;
        callback(this);
    }
    setColor(engine::Color3B::WHITE);
    if (m_pIconSprite) m_pIconSprite->setColor(engine::Color3B::WHITE);
}

bool QRVMoreGameButton::picturesAvailable() {
    QRVMoreGameManager* manager = QRVMoreGameManager::getInstance();
    if (m_bSmall) return !manager->getSmallButtonImagePath().empty();
    return !manager->getFirstAppIconPath().empty() && !manager->getButtonImagePath().empty();
}

void QRVMoreGameButton::downloadImagesFinished() {
    std::printf("downloadImagesFinished\n");
    runAction(engine::Sequence::create(engine::DelayTime::create(0.f),
                                       engine::CallFunc::create([this] { initButton(); })));
}

void QRVMoreGameButton::setClickCall(const std::function<void(QRVMoreGameButton*)>& callback) {
    m_clickCall = callback;
}

void QRVMoreGameButton::click() {
    if (m_clickCall) m_clickCall(this);
}

void QRVMoreGameButton::showMoreGames() {
    QRVMoreGameManager::getInstance()->show(kMoreGameAnimation2, nullptr);
}

void QRVMoreGameButton::setButtonSize(const engine::Size& size) {
    m_buttonSize = isZero(size) ? kDefaultButtonSize : size;
}

void QRVMoreGameButton::setSmallButtonSize(const engine::Size& size) {
    m_smallButtonSize = isZero(size) ? kDefaultSmallButtonSize : size;
}

void QRVMoreGameButton::setIconSize(const engine::Size& size) {
    m_iconSize = isZero(size) ? kDefaultIconSize : size;
}

bool QRVMoreGameButton::isLandscape() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return false;
    const engine::Size frame = view->getFrameSize();
    return frame.height < frame.width;
}

engine::Size QRVMoreGameButton::getMarginSize(bool raised) {
    float margin = 10.f;  // density-independent units
    if (raised) {
        if (QRVInternalLibManager::getInstance()->isTablet())
            margin = 100.f;
        else
            margin = isLandscape() ? 92.f : 60.f;
    }
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const float density = QRVInternalLibManager::getInstance()->densityScale();
    float height = 0.f;
    if (view && density > 0.f && view->getFrameSize().height > 0.f)
        height = margin * view->getDesignResolutionSize().height / (view->getFrameSize().height / density);
    return engine::Size(18.f, height);
}

void QRVMoreGameButton::showButton(engine::Node* parent, bool raised) {
    if (!parent) return;
    const engine::Size margin = getMarginSize(raised);
    const engine::Size area = parent->getContentSize();
    setPosition(area.width - margin.width - m_buttonSize.width / 2.f,
                margin.height + m_buttonSize.height / 2.f);
    if (!getParent()) parent->addChild(this, 9999);
}
