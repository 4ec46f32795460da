/*
 * Formats printf-style text and passes each line to stderr and the registered sinks. All settings
 * share one mutex, held only while they are read or changed. Sinks and the assert handler run from
 * copies after it is released, so they may log or register others without deadlock.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    AssertHandler assertHandler;
};

// Built on first use, so a static initializer elsewhere can already log.
LogState& state() {
    static LogState s;
    return s;
}

std::string vformat(const char* format, va_list args) {
    // Measuring consumes a va_list, so it gets a copy and args stays fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    // One extra byte takes the terminator: "abc" needs 4 bytes and is then cut back to 3.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

int Log::addSink(Sink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    int id = state().nextId++;
    state().sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sinks.erase(id);
}

void Log::setEcho(bool echo) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().echo = echo;
}

void Log::write(LogPriority priority, const std::string& tag, const std::string& text) {
    LogLine line{priority, tag, text};
    std::map<int, Sink> sinks;
    bool echo;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        sinks = state().sinks;
        echo = state().echo;
    }
    if (echo) {
        if (tag.empty())
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
    }
    // Ids only grow and the map is sorted by id, so sinks run in the order they were added.
    for (auto& entry : sinks) entry.second(line);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    Log::write(LogPriority::Debug, std::string(), text);
}

void setAssertHandler(AssertHandler handler) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().assertHandler = std::move(handler);
}

void assertFailed(const char* expr, const char* message, const char* file, const char* function, int line) {
    // Without a message, the text of the failed condition is reported.
    const char* msg = message ? message : expr;
    Log::write(LogPriority::Debug, std::string(), std::string("Assert failed: ") + msg);
    char where[512];
    std::snprintf(where, sizeof where, "%s function:%s line:%d", file, function, line);
    Log::write(LogPriority::Error, "engine assert", where);
    AssertHandler handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        handler = state().assertHandler;
    }
    if (handler) handler(expr, msg, file, function, line);
}

}  // namespace engine
