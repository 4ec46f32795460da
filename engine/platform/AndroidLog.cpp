/*
 * Formats a printf-style message into a 2048-byte stack buffer for the engine log; longer text is
 * cut, yet the full length is returned.
 */
#include "engine/platform/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    char buf[2048];
    int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    engine::Log::write(static_cast<engine::LogPriority>(prio), tag ? tag : "", n >= 0 ? buf : "");
    return n;
}
