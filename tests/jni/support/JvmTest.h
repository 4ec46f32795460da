#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "java/host/JavaHost.h"

// Test support for code that reaches the Java components: one JVM per test process with the
// stand-ins' jar, what the stand-ins recorded, and the bridges' log lines. Link `jvmsupport`.
namespace jvmtest {

// Starts the JVM (once per process); fails the current test when it cannot start.
bool startVM();
// Starts the JVM and every stand-in, so each bridge is initialised as on a device.
bool startStandins();

// Back to a fresh process, but for the VM: every bridge and facade forgotten, no cached VM (so
// the bridges answer as without one), and no stand-in started, nothing recorded, no answer set.
void resetBridges();

// Recorded calls starting with prefix ("AnalyticsCenterJni.sendScreenEvent"), oldest first.
std::vector<std::string> callsOf(const std::string& prefix);

// Runs the Java callbacks handed to the engine thread (what the director does at frame start).
void runHandOffs();

// Collects the lines logged under one tag ("from jni" by default) while it lives. An empty tag
// collects the engine's own log lines.
class LogCapture {
public:
    explicit LogCapture(std::string tag = "from jni");
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    void clear();

private:
    struct State;
    State* m_state;
    int m_sink;
};

// Fixture: the JVM is up and the stand-ins' record is empty; nothing is initialised yet. Its
// TearDown runs the pending hand-offs and resets the bridges, so tests run in one process in any order.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace jvmtest
