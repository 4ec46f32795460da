#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The engine log. Every line goes to stderr and to the installed sinks (tests and the desktop
// trace install one). Android log lines (platform/AndroidLog.h) reach the same sinks with their tag.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogLine {
    LogPriority priority;
    std::string tag;  // empty for engine log lines
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;
    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void write(LogPriority priority, const std::string& tag, const std::string& text);
    // When false, nothing is printed to stderr (sinks still receive every line).
    static void setEcho(bool echo);
};

// printf-style engine log line (no tag, debug priority).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The assertion handler: by default it only logs. Tests may install one that fails the test.
using AssertHandler = std::function<void(const char* expr, const char* message, const char* file,
                                         const char* function, int line)>;
void setAssertHandler(AssertHandler handler);
void assertFailed(const char* expr, const char* message, const char* file, const char* function, int line);

}  // namespace engine

// Logs "Assert failed: <message>" and an error-priority Android log line; never aborts.
#define ENGINE_ASSERT(cond, msg)                                                           \
    do {                                                                                   \
        if (!(cond)) ::engine::assertFailed(#cond, (msg), __FILE__, __func__, __LINE__); \
    } while (0)
