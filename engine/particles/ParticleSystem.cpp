/*
 * Simulates a particle emitter as a scene node and draws its particles as textured quads. Settings
 * come from a plist or a bare particle count and are kept in m_config, from which new particles
 * take their randomised values. While the node is on stage, each update emits, then ages and moves
 * the live particles and drops the dead ones. Particle positions are offsets from the point of
 * birth, and draw adds the correction that makes them follow or ignore the emitter's movement.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/ResourcePath.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Shared by all systems: each constructor takes the current value and adds one, so after
// setDefaultSeed(100) the next systems get 100, 101 and 102 in order of creation.
std::uint32_t& nextSeed() {
    static std::uint32_t seed = 1;
    return seed;
}

float degToRad(float d) { return d * kPi / 180.f; }

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

// Clamping comes first so that the rounded result fits a byte; 0.5 becomes 127.5 and rounds to
// 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.f)); }

}  // namespace

ParticleSystem::ParticleSystem() : m_random(nextSeed()++) {}

ParticleSystem::~ParticleSystem() { safeRelease(m_texture); }

void ParticleSystem::setDefaultSeed(std::uint32_t seed) { nextSeed() = seed; }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new (std::nothrow) ParticleSystem();
    // The autorelease pool takes over only after a successful init. A failed object is not in the
    // pool yet and is deleted directly; deleting null does nothing.
    if (p && p->initWithFile(plistFile)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    auto* p = new (std::nothrow) ParticleSystem();
    if (p && p->initWithTotalParticles(count)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = resolveResourcePath(plistFile);
    std::string text, error;
    if (full.empty() || !readResourceFile(full, text)) {
        log("Particles: \"%s\" not found", plistFile.c_str());
        return false;
    }
    ParticleConfig config;
    if (!readParticleConfig(text, config, error)) {
        log("Particles: \"%s\" is not a particle file: %s", plistFile.c_str(), error.c_str());
        return false;
    }
    // Set before initWithConfig, whose log messages name this file.
    m_plistFile = plistFile;
    // Texture names are relative to the plist, as given when it was named by asset name.
    return initWithConfig(config, resourceDirectory(plistFile[0] == '/' ? full : plistFile));
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& textureFolder) {
    if (!initWithTotalParticles(config.maxParticles)) return false;
    m_config = config;
    // The assignment above overwrote the count that initWithTotalParticles had stored, so it is
    // put back to keep both in step.
    m_config.maxParticles = m_totalParticles;
    m_positionType = static_cast<PositionType>(config.positionType);
    m_blendFunc = config.blendFunc();
    setPosition(config.sourcePosition);
    if (!config.textureFileName.empty()) {
        std::string name = textureFolder + config.textureFileName;
        // Falls back from the plist's own folder to the bare name. If neither resolves, the
        // texture is null and the system still simulates, but draw returns early.
        if (resolveResourcePath(name).empty()) name = config.textureFileName;
        Texture2D* tex = resolveResourcePath(name).empty() ? nullptr : TextureCache::getInstance()->addImage(name);
        if (!tex)
            log("Particles: texture \"%s\" of \"%s\" is missing; nothing is drawn", config.textureFileName.c_str(),
                m_plistFile.c_str());
        setTexture(tex);
    } else {
        log("Particles: \"%s\" names no texture; nothing is drawn", m_plistFile.c_str());
    }
    return true;
}

bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    if (count < 1 || count > kMaxParticlesLimit) {
        log("Particles: %d particles is outside 1..%d", count, kMaxParticlesLimit);
        return false;
    }
    m_totalParticles = count;
    m_config.maxParticles = count;
    // Space for the full count up front means emission up to it never reallocates the vector.
    m_particles.reserve(static_cast<std::size_t>(count));
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
    m_active = true;
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    count = std::max(1, std::min(kMaxParticlesLimit, count));
    m_totalParticles = count;
    m_config.maxParticles = count;
    // Lowering the count discards the particles at the end of the vector at once; raising it
    // leaves the live ones alone.
    if (m_particles.size() > static_cast<std::size_t>(count)) m_particles.resize(static_cast<std::size_t>(count));
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // Retained before the old one is released: when the same texture is set again, releasing first
    // could destroy it.
    safeRetain(texture);
    safeRelease(m_texture);
    m_texture = texture;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    m_blendFunc = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.f;
    m_emitCounter = 0.f;
    m_particles.clear();
}

// Ends emission only. Live particles play out their time in update, whereas resetSystem discards
// them and starts over.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0.f;
}

float ParticleSystem::randomMinus1To1() {
    // Maps a 32-bit draw onto -1 to 1 with both ends included: 0 gives -1 and 4294967295 gives 1.
    // Done in double because a float cannot hold every 32-bit value.
    return static_cast<float>(static_cast<double>(m_random()) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    m_particles.emplace_back();
    initParticle(m_particles.back());
}

// The sequence of random draws is part of the result: for a given seed, adding, removing or moving
// one changes the values drawn after it.
void ParticleSystem::initParticle(Particle& p) {
    const ParticleConfig& c = m_config;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * randomMinus1To1());
    float ttl = p.timeToLive;
    // Spreads a change evenly over the lifetime: size 10 to 30 over 2 seconds is 10 a second. A
    // zero lifetime would divide by zero, so it gives 0; update drops such a particle before
    // moving it.
    auto perSecond = [ttl](float change) { return ttl > 0.f ? change / ttl : 0.f; };

    p.pos = Vec2(c.posVar.x * randomMinus1To1(), c.posVar.y * randomMinus1To1());

    Color4F start(clamp01(c.startColor.r + c.startColorVar.r * randomMinus1To1()),
                  clamp01(c.startColor.g + c.startColorVar.g * randomMinus1To1()),
                  clamp01(c.startColor.b + c.startColorVar.b * randomMinus1To1()),
                  clamp01(c.startColor.a + c.startColorVar.a * randomMinus1To1()));
    Color4F end(clamp01(c.endColor.r + c.endColorVar.r * randomMinus1To1()),
                clamp01(c.endColor.g + c.endColorVar.g * randomMinus1To1()),
                clamp01(c.endColor.b + c.endColorVar.b * randomMinus1To1()),
                clamp01(c.endColor.a + c.endColorVar.a * randomMinus1To1()));
    p.color = start;
    p.deltaColor = Color4F(perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                           perSecond(end.a - start.a));

    float startSize = std::max(0.f, c.startSize + c.startSizeVar * randomMinus1To1());
    p.size = startSize;
    if (c.endSize == -1.f) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, c.endSize + c.endSizeVar * randomMinus1To1());
        p.deltaSize = perSecond(endSize - startSize);
    }

    float startSpin = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin);

    // FREE remembers the world point of birth, so particles stay behind when the emitter moves.
    // RELATIVE remembers the node's position in its parent, so they follow the parent but not the
    // emitter itself. The remaining type needs no origin, as its particles move with the node.
    if (m_positionType == PositionType::FREE) p.startPos = convertToWorldSpace(Vec2::ZERO);
    else if (m_positionType == PositionType::RELATIVE) p.startPos = m_position;

    float angle = degToRad(c.angle + c.angleVar * randomMinus1To1());
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
        // Direction angles run counter-clockwise while drawing rotates clockwise, hence the minus:
        // a particle heading straight up gets -90. This is set at birth only, and deltaRotation
        // still turns it afterwards.
        if (c.rotationIsDir) p.rotation = -p.dir.angle() * 180.f / kPi;
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        // An end radius of exactly -1 keeps the start radius for life, like the same marker for
        // the end size.
        p.deltaRadius = c.endRadius == -1.f ? 0.f : perSecond(endRadius - startRadius);
        p.angle = angle;
        // Holds radians a second despite its name, because update adds it to p.angle, which is in
        // radians.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1());
    }
}

void ParticleSystem::update(float dt) {
    if (dt < 0.f) dt = 0.f;
    if (m_active && m_config.emissionRate > 0.f) {
        float interval = 1.f / m_config.emissionRate;
        // Time builds up only while there is room, so a full system does not save up a burst for
        // the moment places come free.
        if (!isFull()) m_emitCounter += dt;
        // The remainder carries over to the next step: at 10 a second the interval is 0.1, so a
        // step of 0.25 from zero emits two and keeps 0.05.
        while (!isFull() && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        // A negative duration never ends. The check follows emission, so the step that passes the
        // end still emits.
        if (m_config.duration >= 0.f && m_config.duration < m_elapsed) stopSystem();
    } else if (m_active) {
        // With a rate of 0 the clock still runs, so a timed system can finish.
        m_elapsed += dt;
        if (m_config.duration >= 0.f && m_config.duration < m_elapsed) stopSystem();
    }

    const bool gravity = m_config.mode == ParticleConfig::Mode::Gravity;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The last particle fills the gap and i stays put, so the one moved in is aged in this
            // same step. The order of the vector therefore changes as particles die.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (gravity) {
            // The position is measured from the point of birth, so its unit vector points
            // outwards; the tangential one is that vector turned 90 degrees counter-clockwise.
            Vec2 radial = p.pos.normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_config.gravity;
            // The velocity changes first and the move uses the new value; swapping these lines
            // would alter every path.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Both terms are negated, so a particle sits opposite its angle: angle 0 and radius 50
            // give (-50, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Steps may carry a channel slightly past 0 or 1; toByte clamps it when drawing.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // A stopped system stays until its last particle has died, and leaves only if auto-removal is
    // on and it has a parent.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish && m_parent) {
        unscheduleUpdate();
        // Kept until the end of the frame: the caller is still inside this node's update.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas || !m_texture || m_particles.empty()) return;
    Rect source(0.f, 0.f, static_cast<float>(m_texture->getPixelsWide()),
                static_cast<float>(m_texture->getPixelsHigh()));
    AffineTransform worldToNode;
    if (m_positionType == PositionType::FREE) worldToNode = getWorldToNodeTransform();
    for (const Particle& p : m_particles) {
        if (p.size <= 0.f) continue;
        Vec2 at = p.pos;
        // FREE brings the world point of birth into the node's present space. RELATIVE subtracts
        // the node's position, which its transform adds again: born at x 100 with the node now at
        // 130, the shift is -30.
        if (m_positionType == PositionType::FREE) at += worldToNode.apply(p.startPos);
        else if (m_positionType == PositionType::RELATIVE) at += p.startPos - m_position;
        float r = degToRad(p.rotation);
        float cs = std::cos(r), sn = std::sin(r);
        // Clockwise rotation about the particle's centre, then the node's transform.
        AffineTransform local(cs, -sn, sn, cs, at.x, at.y);
        float half = p.size * 0.5f;
        // The node's opacity scales only the alpha, in integers: alpha 200 at opacity 128 gives
        // 100.
        Color4B tint(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                     static_cast<std::uint8_t>(toByte(p.color.a) * m_opacity / 255));
        if (tint.a == 0) continue;
        canvas->drawTexture(m_texture, source, false, Rect(-half, -half, p.size, p.size), transform.concat(local),
                            tint, m_blendFunc);
    }
}

}  // namespace engine
