#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// The JSON-lines trace: one object per line, {"t": virtual seconds, "kind": ..., fields...}.
// Kinds and their fields:
//   scene         name           (class of the top layer, when the scene or its top layer changed)
//   notification  name
//   analytics     operation, label
//   ads           operation, ad  (the advertisement kind: banner, rect, interstitial, ...)
//   sound         operation, file
//   store         store, key, value  (store: "UserDefault" or "QZUserDefault")
//   log           text, and tag when the line has one
// Records may come from any thread (log lines of loader threads); each is written whole.
class Trace {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Creates or truncates the file. Without a file records are dropped.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return m_file != nullptr; }
    void close();

    // The virtual time stamped on the next records.
    void setTime(double seconds);
    double getTime() const;

    void write(const std::string& kind, const Fields& fields);
    void flush();

    // A JSON string literal; bytes that are not UTF-8 become U+FFFD.
    static std::string quote(const std::string& text);
    // One record as written (without the line end).
    static std::string format(double time, const std::string& kind, const Fields& fields);

private:
    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    double m_time = 0.0;
};

}  // namespace desktop
