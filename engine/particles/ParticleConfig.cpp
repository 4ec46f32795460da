/*
 * Turns a property list into a ParticleConfig in two stages. The dict is first flattened into a
 * map from key to typed value, then the fields are looked up there through Reader, which supplies
 * a fallback for a missing or unreadable entry. Malformed XML, an absent dict and a bad particle
 * count fail the read; other problems fall back. The output is reset at the start, so after a
 * failure it holds the defaults.
 */
#include "engine/particles/ParticleConfig.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/base/Log.h"

namespace engine {
namespace {

// A value as found in the dict: text serves Number and String, boolean serves Bool. Other, such as
// a nested dict or an array, keeps the key present without a usable value.
struct PlistValue {
    enum class Kind { Number, String, Bool, Other } kind = Kind::Other;
    std::string text;
    bool boolean = false;
};

// The whole text must be one number, with whitespace allowed around it: " 12.5 " gives 12.5, while
// "12px", blank text and "1e999" fail. On failure `out` is left untouched.
bool parseNumber(const std::string& text, double& out) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (!*s) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    double v = std::strtod(s, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (end == s || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

class Reader {
public:
    explicit Reader(std::map<std::string, PlistValue> values) : m_values(std::move(values)) {}

    bool has(const char* key) const { return m_values.count(key) != 0; }

    // Numbers may be written as <real>, <integer>, a numeric <string>, or <true/>/<false/>.
    float number(const char* key, float fallback) const {
        auto it = m_values.find(key);
        if (it == m_values.end()) return fallback;
        const PlistValue& v = it->second;
        if (v.kind == PlistValue::Kind::Bool) return v.boolean ? 1.f : 0.f;
        double d = 0.0;
        // The 1e9 bound also keeps the later casts of these floats to int within range.
        if (v.kind == PlistValue::Kind::Other || !parseNumber(v.text, d) || std::fabs(d) > 1e9) {
            log("Particles: key \"%s\" is not a number; using %g", key, static_cast<double>(fallback));
            return fallback;
        }
        return static_cast<float>(d);
    }

    std::string string(const char* key) const {
        auto it = m_values.find(key);
        return it == m_values.end() || it->second.kind != PlistValue::Kind::String ? std::string() : it->second.text;
    }

    // Builds the four keys from the prefix, so "startColor" reads startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha; an absent channel is 0.
    Color4F colour(const char* prefix) const {
        std::string p(prefix);
        return {number((p + "Red").c_str(), 0.f), number((p + "Green").c_str(), 0.f),
                number((p + "Blue").c_str(), 0.f), number((p + "Alpha").c_str(), 0.f)};
    }

private:
    std::map<std::string, PlistValue> m_values;
};

}  // namespace

BlendFunc ParticleConfig::blendFunc() const { return BlendFunc::fromGL(blendSource, blendDestination); }

// Destination factor 1 keeps the background in full, which is what makes the blend add. The
// default pair 770 and 771 gives false.
bool ParticleConfig::isAdditive() const {
    return blendDestination == 1 && (blendSource == 770 || blendSource == 1);
}

bool readParticleConfig(const std::string& xml, ParticleConfig& out, std::string& error) {
    return readParticleConfig(xml.data(), xml.size(), out, error);
}

bool readParticleConfig(const char* xml, std::size_t length, ParticleConfig& out, std::string& error) {
    out = ParticleConfig();
    tinyxml2::XMLDocument doc;
    if (!xml || length == 0 || doc.Parse(xml, length) != tinyxml2::XML_SUCCESS) {
        error = "not XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    // A bare dict at the top level is accepted too, but only when there is no plist element around
    // it.
    const tinyxml2::XMLElement* dict = root ? root->FirstChildElement("dict") : doc.FirstChildElement("dict");
    if (!dict) {
        error = "no plist dict";
        return false;
    }
    std::map<std::string, PlistValue> values;
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // Keys and values alternate as siblings. A stray element where a key is expected is
        // skipped, and a last key without a value ends the walk.
        if (std::strcmp(e->Name(), "key") != 0) continue;
        const tinyxml2::XMLElement* v = e->NextSiblingElement();
        if (!v) break;
        PlistValue value;
        const char* name = v->Name();
        const char* text = v->GetText();
        if (!std::strcmp(name, "real") || !std::strcmp(name, "integer")) {
            value.kind = PlistValue::Kind::Number;
            value.text = text ? text : "";
        } else if (!std::strcmp(name, "string")) {
            value.kind = PlistValue::Kind::String;
            value.text = text ? text : "";
        } else if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
            value.kind = PlistValue::Kind::Bool;
            value.boolean = name[0] == 't';
        }
        // A repeated key overwrites the earlier entry, so the last one wins.
        values[e->GetText() ? e->GetText() : ""] = value;
        // Stand on the value, so that the loop's own step moves on to the next key.
        e = v;
    }
    Reader r(std::move(values));

    float max = r.number("maxParticles", 0.f);
    // A missing key reads as 0 and is refused here. A fraction within the limits passes and is
    // truncated below: 250.7 becomes 250.
    if (!(max >= 1.f) || max > static_cast<float>(kMaxParticlesLimit)) {
        error = "\"maxParticles\" missing or outside 1.." + std::to_string(kMaxParticlesLimit);
        return false;
    }
    out.maxParticles = static_cast<int>(max);
    out.duration = r.number("duration", -1.f);
    out.life = r.number("particleLifespan", 0.f);
    out.lifeVar = r.number("particleLifespanVariance", 0.f);
    out.mode = r.number("emitterType", 0.f) == 1.f ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    out.sourcePosition = Vec2(r.number("sourcePositionx", 0.f), r.number("sourcePositiony", 0.f));
    float positionType = r.number("positionType", 0.f);
    // Anything but 1 or 2 becomes 0, so the particle system can cast the result straight to its
    // PositionType.
    out.positionType = positionType == 1.f ? 1 : positionType == 2.f ? 2 : 0;
    out.posVar = Vec2(r.number("sourcePositionVariancex", 0.f), r.number("sourcePositionVariancey", 0.f));
    out.angle = r.number("angle", 0.f);
    out.angleVar = r.number("angleVariance", 0.f);
    out.startSize = r.number("startParticleSize", 0.f);
    out.startSizeVar = r.number("startParticleSizeVariance", 0.f);
    // The fallback is -1 rather than 0 because a missing end size must keep the start size; 0
    // would shrink the particles to nothing.
    out.endSize = r.number("finishParticleSize", -1.f);
    out.endSizeVar = r.number("finishParticleSizeVariance", 0.f);
    out.startSpin = r.number("rotationStart", 0.f);
    out.startSpinVar = r.number("rotationStartVariance", 0.f);
    out.endSpin = r.number("rotationEnd", 0.f);
    out.endSpinVar = r.number("rotationEndVariance", 0.f);
    out.startColor = r.colour("startColor");
    out.startColorVar = r.colour("startColorVariance");
    out.endColor = r.colour("finishColor");
    out.endColorVar = r.colour("finishColorVariance");
    out.gravity = Vec2(r.number("gravityx", 0.f), r.number("gravityy", 0.f));
    out.speed = r.number("speed", 0.f);
    out.speedVar = r.number("speedVariance", 0.f);
    out.radialAccel = r.number("radialAcceleration", 0.f);
    // The variance keys for both accelerations use the short "Accel" spelling, unlike the keys of
    // the values themselves.
    out.radialAccelVar = r.number("radialAccelVariance", 0.f);
    out.tangentialAccel = r.number("tangentialAcceleration", 0.f);
    out.tangentialAccelVar = r.number("tangentialAccelVariance", 0.f);
    out.rotationIsDir = r.number("rotationIsDir", 0.f) != 0.f;
    // maxRadius is where particles start and minRadius where they end, even if the file gives the
    // smaller number to maxRadius.
    out.startRadius = r.number("maxRadius", 0.f);
    out.startRadiusVar = r.number("maxRadiusVariance", 0.f);
    out.endRadius = r.number("minRadius", 0.f);
    out.endRadiusVar = r.number("minRadiusVariance", 0.f);
    out.rotatePerSecond = r.number("rotatePerSecond", 0.f);
    out.rotatePerSecondVar = r.number("rotatePerSecondVariance", 0.f);
    out.blendSource = static_cast<int>(r.number("blendFuncSource", 770.f));
    out.blendDestination = static_cast<int>(r.number("blendFuncDestination", 771.f));
    out.textureFileName = r.string("textureFileName");

    // A rate present in the file wins, even 0, and a negative one becomes 0. Otherwise the rate
    // fills the system once per average lifetime: 200 particles living 4 seconds give 50 a second.
    if (r.has("emissionRate")) out.emissionRate = std::max(0.f, r.number("emissionRate", 0.f));
    else out.emissionRate = out.life > 0.f ? out.maxParticles / out.life : 0.f;
    return true;
}

}  // namespace engine
