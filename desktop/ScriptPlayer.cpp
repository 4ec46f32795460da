/*
 * Turns the timed lines of a script into touches, key presses, accelerometer samples and other
 * calls on a HostInput. advance() first steps the gestures in progress, then hands the lines that
 * are due to start(), which carries out the one-step verbs at once and wraps tap, drag, shake and
 * use in a Gesture. A gesture stays in m_gestures until its step() returns false. Lines are taken
 * in stored order through m_next, so a line waits behind an earlier one with a later time.
 */
#include "desktop/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "desktop/SceneQuery.h"
#include "engine/base/Log.h"

namespace desktop {
namespace {

// Frame times are sums of 1/60; a line at 0.5 s runs at the frame that reaches it.
constexpr double kEpsilon = 1e-6;
constexpr double kPi = 3.14159265358979323846;

// The clamp keeps the result on the segment from a to b even when a late frame pushes f past 1.
engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, double f) {
    float t = static_cast<float>(std::clamp(f, 0.0, 1.0));
    return a + (b - a) * t;
}

}  // namespace

// A multi-frame input. step() runs at its start and then once per frame; false when it is over.
class ScriptPlayer::Gesture {
public:
    explicit Gesture(double start) : m_start(start) {}
    virtual ~Gesture() = default;
    virtual bool step(double now, HostInput& input) = 0;

protected:
    double elapsed(double now) const { return now - m_start; }
    double m_start;
};

namespace {

class TapGesture : public ScriptPlayer::Gesture {
public:
    TapGesture(double start, engine::Vec2 point) : Gesture(start), m_point(point) {}
    bool step(double now, HostInput& input) override {
        if (!m_down) {
            input.touch(engine::TouchPhase::Began, m_point);
            m_down = true;
            return true;
        }
        // With frames of 1/60 s the up comes on the sixth frame after the down (6/60 = 0.1). The
        // epsilon keeps a sum that lands just under 0.1 from costing one more frame.
        if (elapsed(now) + kEpsilon < ScriptPlayer::kTapSeconds) return true;
        input.touch(engine::TouchPhase::Ended, m_point);
        return false;
    }

private:
    engine::Vec2 m_point;
    bool m_down = false;
};

class DragGesture : public ScriptPlayer::Gesture {
public:
    DragGesture(double start, engine::Vec2 from, engine::Vec2 to, double seconds)
        : Gesture(start), m_from(from), m_to(to), m_seconds(seconds) {}
    bool step(double now, HostInput& input) override {
        if (!m_down) {
            input.touch(engine::TouchPhase::Began, m_from);
            m_down = true;
            // A drag of zero seconds falls through and sends Began, Moved and Ended in this one
            // call.
            if (m_seconds > 0.0) return true;
        }
        // A 0.5 s drag seen 0.25 s after its start gives f = 0.5, the midpoint. Testing m_seconds
        // first avoids a division by zero.
        double f = m_seconds > 0.0 ? elapsed(now) / m_seconds : 1.0;
        if (f + kEpsilon < 1.0) {
            input.touch(engine::TouchPhase::Moved, lerp(m_from, m_to, f));
            return true;
        }
        // The last interpolated move falls short of the end, so the finger is brought exactly to
        // m_to before it lifts.
        input.touch(engine::TouchPhase::Moved, m_to);
        input.touch(engine::TouchPhase::Ended, m_to);
        return false;
    }

private:
    engine::Vec2 m_from, m_to;
    double m_seconds;
    bool m_down = false;
};

class ShakeGesture : public ScriptPlayer::Gesture {
public:
    explicit ShakeGesture(double start) : Gesture(start) {}
    bool step(double, HostInput& input) override {
        // The sign alternates by sample count, not by time: +2, -2, +2 and so on. The tenth call
        // sends its sample and returns false.
        double x = (m_sample % 2 == 0) ? ScriptPlayer::kShakeStrength : -ScriptPlayer::kShakeStrength;
        input.acceleration(x, 0.0, -1.0);
        return ++m_sample < ScriptPlayer::kShakeSamples;
    }

private:
    int m_sample = 0;
};

// Down on the tool, to the target's centre, then a figure of eight inside the target.
class UseGesture : public ScriptPlayer::Gesture {
public:
    UseGesture(double start, engine::Vec2 grab, engine::Rect target, double seconds)
        : Gesture(start), m_grab(grab), m_center(target.getMidX(), target.getMidY()), m_seconds(seconds) {
        // Half-widths of the figure stay inside the rectangle.
        m_radius = 0.35f * std::min(target.size.width, target.size.height);
    }
    bool step(double now, HostInput& input) override {
        double t = elapsed(now);
        if (!m_down) {
            input.touch(engine::TouchPhase::Began, m_grab);
            m_down = true;
            m_last = m_grab;
            return true;
        }
        const double approach = ScriptPlayer::kUseApproachSeconds;
        if (t + kEpsilon < approach) {
            moveTo(input, lerp(m_grab, m_center, t / approach));
            return true;
        }
        double u = t - approach;
        if (u + kEpsilon < m_seconds) {
            // One turn takes one second, and the doubled angle in y crosses the centre to make the
            // eight. At u = 0 the offset is zero, so the path continues from the approach without
            // a jump; at u = 0.25 it is at the far right, level with the centre.
            float a = static_cast<float>(2.0 * kPi * u);
            moveTo(input, m_center + engine::Vec2(m_radius * std::sin(a), 0.5f * m_radius * std::sin(2.f * a)));
            return true;
        }
        // With no time for the figure, the approach has stopped short of the centre, so one move
        // completes it. Otherwise the finger lifts where the last move left it.
        if (m_last != m_center && m_seconds <= 0.0) moveTo(input, m_center);
        input.touch(engine::TouchPhase::Ended, m_last);
        return false;
    }

private:
    // Moves go through here so that m_last matches what the host was told and the final Ended can
    // reuse it.
    void moveTo(HostInput& input, const engine::Vec2& p) {
        input.touch(engine::TouchPhase::Moved, p);
        m_last = p;
    }

    engine::Vec2 m_grab, m_center, m_last;
    double m_seconds;
    float m_radius = 0.f;
    bool m_down = false;
};

}  // namespace

ScriptPlayer::ScriptPlayer(Script script) : m_script(std::move(script)) {}

// Defined here because destroying the unique_ptr elements needs the complete Gesture type, which
// the header only declares.
ScriptPlayer::~ScriptPlayer() = default;

bool ScriptPlayer::isFinished() const { return m_next >= m_script.lines.size() && m_gestures.empty(); }

// Takes the last stored line, which has the greatest time only if the lines are in time order.
double ScriptPlayer::lastLineTime() const { return m_script.lines.empty() ? 0.0 : m_script.lines.back().time; }

void ScriptPlayer::advance(double now, HostInput& input) {
    // Gestures in progress move first, so a line that starts now comes after their step.
    for (std::size_t i = 0; i < m_gestures.size();) {
        // After an erase the next gesture slides into slot i, so the index advances only when the
        // gesture stays.
        if (m_gestures[i]->step(now, input))
            ++i;
        else
            m_gestures.erase(m_gestures.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Several lines may start in one call. m_next moves on even if start() skips the line, so a
    // missing target is not tried again.
    while (m_next < m_script.lines.size() && m_script.lines[m_next].time <= now + kEpsilon)
        start(m_script.lines[m_next++], now, input);
}

// Gestures are timed from now, not from line.time, so a line picked up late still gets its full
// duration.
void ScriptPlayer::start(const ScriptLine& line, double now, HostInput& input) {
    // Points are looked up in the scene when the line runs, so a target may appear after the
    // script was loaded.
    auto resolve = [&](const ScriptPoint& point, engine::Vec2& out) {
        std::string reason;
        if (resolvePoint(input.scene(), point, out, reason)) return true;
        engine::log("script line %d (%s): %s; skipped", line.lineNumber, verbName(line.verb), reason.c_str());
        return false;
    };
    std::unique_ptr<Gesture> gesture;
    engine::Vec2 from, to;
    switch (line.verb) {
        case ScriptVerb::Tap:
            if (resolve(line.from, from)) gesture = std::make_unique<TapGesture>(now, from);
            break;
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
            if (resolve(line.from, from)) {
                // These verbs send one raw phase and keep no gesture; after a down, the script
                // itself has to send the up.
                auto phase = line.verb == ScriptVerb::Down   ? engine::TouchPhase::Began
                             : line.verb == ScriptVerb::Move ? engine::TouchPhase::Moved
                                                             : engine::TouchPhase::Ended;
                input.touch(phase, from);
            }
            break;
        case ScriptVerb::Drag:
            // If the first point fails, the second is not looked up, so one skipped line logs one
            // reason.
            if (resolve(line.from, from) && resolve(line.to, to))
                gesture = std::make_unique<DragGesture>(now, from, to, line.seconds);
            break;
        case ScriptVerb::Back:
            input.backKey(true);
            input.backKey(false);
            break;
        case ScriptVerb::Shake:
            gesture = std::make_unique<ShakeGesture>(now);
            break;
        case ScriptVerb::Background:
            input.background();
            break;
        case ScriptVerb::Foreground:
            input.foreground();
            break;
        case ScriptVerb::Screenshot:
            input.screenshot(screenshotFileName(line.name));
            break;
        case ScriptVerb::Use: {
            engine::Vec2 grab;
            engine::Rect target;
            std::string reason;
            if (input.findToolUse(line.name, grab, target, reason))
                gesture = std::make_unique<UseGesture>(now, grab, target, line.seconds);
            else
                engine::log("script line %d (use): %s; skipped", line.lineNumber, reason.c_str());
            break;
        }
    }
    // The first step belongs to the starting frame. The loop over m_gestures in advance() has
    // already ended, so a new gesture is not stepped twice in that frame, and one that finishes at
    // once is not stored.
    if (gesture && gesture->step(now, input)) m_gestures.push_back(std::move(gesture));
}

}  // namespace desktop
