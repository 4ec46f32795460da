#include "tests/jni/support/JvmTest.h"

#include <mutex>

#include "engine/base/HandOffQueue.h"
#include "engine/base/Log.h"

namespace jvmtest {

bool startVM() {
    if (javahost::startVM()) return true;
    ADD_FAILURE() << "the Java VM did not start";
    return false;
}

bool startStandins() {
    if (!startVM()) return false;
    if (javahost::startAll()) return true;
    ADD_FAILURE() << "the stand-ins did not start";
    return false;
}

std::vector<std::string> callsOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& call : javahost::calls())
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    return out;
}

void runHandOffs() {
    engine::HandOffQueue::getInstance()->drain();
}

struct LogCapture::State {
    std::string tag;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture(std::string tag) : m_state(new State) {
    m_state->tag = std::move(tag);
    State* state = m_state;
    m_sink = engine::Log::addSink([state](const engine::LogLine& line) {
        if (line.tag != state->tag) return;
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line.text);
    });
}

LogCapture::~LogCapture() {
    engine::Log::removeSink(m_sink);
    delete m_state;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->lines;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->lines.clear();
}

void JvmTest::SetUp() {
    ASSERT_TRUE(startVM());
    javahost::clearCalls();
}

void JvmTest::TearDown() {
    runHandOffs();
}

}  // namespace jvmtest
