/*
 * Feeds property list text to readParticleConfig and checks the config it fills or the error it
 * reports. Two kinds of bad input are kept apart: an unusable document or particle limit makes the
 * whole read fail, while an unreadable number elsewhere leaves its field at the default. The text
 * is built in place, so no stage or file is needed.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleConfig.h"

using engine::ParticleConfig;
using engine::readParticleConfig;

namespace {

// The body goes in unescaped, so it must be well-formed XML itself. An empty body gives an empty
// dict.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

TEST(ParticleConfigReader, ReadsTheDesignerKeys) {
    // Keys and field names differ: finishParticleSize fills endSize, for example, and
    // particleLifespan fills life. The unknown key must be skipped together with its nested array,
    // so that the emitterType after it is still read.
    std::string text = plist(
        "<key>maxParticles</key><integer>120</integer>"
        "<key>duration</key><real>1.5</real>"
        "<key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>"
        "<key>angle</key><real>90</real><key>angleVariance</key><real>10</real>"
        "<key>speed</key><real>80</real><key>speedVariance</key><real>8</real>"
        "<key>gravityx</key><real>1.5</real><key>gravityy</key><real>-20</real>"
        "<key>startParticleSize</key><real>32</real><key>finishParticleSize</key><real>8</real>"
        "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
        "<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>"
        "<key>finishColorAlpha</key><real>0</real><key>finishColorVarianceRed</key><real>0.1</real>"
        "<key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>3</real>"
        "<key>sourcePositionx</key><real>100</real><key>sourcePositiony</key><real>200</real>"
        "<key>textureFileName</key><string>star.png</string>"
        "<key>emissionRate</key><real>40</real>"
        "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
        "<key>unknownKey</key><array><real>1</real></array>"
        "<key>emitterType</key><real>0</real>");
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(readParticleConfig(text, c, error)) << error;
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_FLOAT_EQ(c.duration, 1.5f);
    EXPECT_FLOAT_EQ(c.life, 2.f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.5f);
    EXPECT_FLOAT_EQ(c.angle, 90.f);
    EXPECT_FLOAT_EQ(c.speedVar, 8.f);
    EXPECT_EQ(c.gravity, engine::Vec2(1.5f, -20.f));
    EXPECT_FLOAT_EQ(c.startSize, 32.f);
    EXPECT_FLOAT_EQ(c.endSize, 8.f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.f);
    EXPECT_FLOAT_EQ(c.endColorVar.r, 0.1f);
    EXPECT_EQ(c.posVar, engine::Vec2(7.f, 3.f));
    EXPECT_EQ(c.sourcePosition, engine::Vec2(100.f, 200.f));
    EXPECT_EQ(c.textureFileName, "star.png");
    EXPECT_FLOAT_EQ(c.emissionRate, 40.f);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    // The blend pair 770 and 1 counts as additive; so does 1 and 1 in the next test.
    EXPECT_TRUE(c.isAdditive());
    EXPECT_EQ(c.blendFunc(), engine::BlendFunc::ADDITIVE);
}

TEST(ParticleConfigReader, DefaultsAndDerivedValues) {
    struct Case {
        const char* body;
        float emissionRate;
        ParticleConfig::Mode mode;
        float endSize;
        bool additive;
    };
    // With 100 particles living 2 seconds the rate becomes 100 / 2 = 50. A negative rate ends as
    // 0, and the limit may be a string with spaces around the number or a fraction such as 10.7.
    // An end size of -1 is what remains when the text gives none.
    const Case cases[] = {
        // No rate: as many a second as keep the pool full.
        {"<key>maxParticles</key><integer>100</integer><key>particleLifespan</key><real>2</real>", 50.f,
         ParticleConfig::Mode::Gravity, -1.f, false},
        // No life and no rate: nothing to emit (not a division by zero).
        {"<key>maxParticles</key><integer>10</integer>", 0.f, ParticleConfig::Mode::Gravity, -1.f, false},
        {"<key>maxParticles</key><string> 10 </string><key>emitterType</key><integer>1</integer>"
         "<key>emissionRate</key><real>-5</real>",
         0.f, ParticleConfig::Mode::Radius, -1.f, false},
        {"<key>maxParticles</key><real>10.7</real><key>emissionRate</key><real>3</real>"
         "<key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>1</integer>"
         "<key>finishParticleSize</key><real>2</real>",
         3.f, ParticleConfig::Mode::Gravity, 2.f, true},
    };
    for (const Case& c : cases) {
        ParticleConfig config;
        std::string error;
        ASSERT_TRUE(readParticleConfig(plist(c.body), config, error)) << c.body << ": " << error;
        EXPECT_FLOAT_EQ(config.emissionRate, c.emissionRate) << c.body;
        EXPECT_EQ(config.mode, c.mode) << c.body;
        EXPECT_FLOAT_EQ(config.endSize, c.endSize) << c.body;
        EXPECT_EQ(config.isAdditive(), c.additive) << c.body;
        // No row sets a duration, so the default of -1 must hold throughout.
        EXPECT_FLOAT_EQ(config.duration, -1.f);
    }
}

TEST(ParticleConfigReader, RefusesWhatIsNoParticleFile) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The first three rows fail on the XML or on the lack of a top-level dict, before the limit
    // matters. In the others the limit is missing, out of range at 0 or 10001, or not a number.
    const Case cases[] = {
        {"", "not XML"},
        {"<plist><dict><key>maxParticles</key>", "not XML"},
        {"<plist><array/></plist>", "no plist dict"},
        {plist(""), "maxParticles"},
        {plist("<key>maxParticles</key><integer>0</integer>"), "maxParticles"},
        {plist("<key>maxParticles</key><integer>10001</integer>"), "maxParticles"},
        {plist("<key>maxParticles</key><string>many</string>"), "maxParticles"},
        {plist("<key>maxParticles</key><real>nan</real>"), "maxParticles"},
        {plist("<key>maxParticles</key><dict/>"), "maxParticles"},
    };
    for (const Case& c : cases) {
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(readParticleConfig(c.text, config, error)) << c.text;
        // Matches just a part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

// A number must be finite, fit a float and be used up completely. 1e300 is far above the float
// maximum of about 3.4e38, and 2x is not read as 2. The read still succeeds.
TEST(ParticleConfigReader, UnreadableNumbersKeepTheirDefaults) {
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(readParticleConfig(plist("<key>maxParticles</key><integer>5</integer>"
                                         "<key>speed</key><real>fast</real>"
                                         "<key>duration</key><real>inf</real>"
                                         "<key>angle</key><real>1e300</real>"
                                         "<key>particleLifespan</key><real>2x</real>"),
                                   c, error));
    // A default is not always zero: duration falls back to -1, the other three to 0.
    EXPECT_FLOAT_EQ(c.speed, 0.f);
    EXPECT_FLOAT_EQ(c.duration, -1.f);
    EXPECT_FLOAT_EQ(c.angle, 0.f);
    EXPECT_FLOAT_EQ(c.life, 0.f);
}

}  // namespace
