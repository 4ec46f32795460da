/*
 * Keeps settings as text in a map and mirrors the whole map to one file. Setters format their
 * value and pass it to store, which updates the map, calls writeLocked and then tells the
 * observer; getters fetch the text through lookup and parse it. m_mutex guards the map and the
 * flags, and writeLocked needs it held, except during load, which runs in the constructor before
 * the object is shared. The flags decide whether a write is needed, refused, or followed by
 * setting damaged bytes aside.
 */
#include "engine/storage/UserDefault.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Compared exactly on load. Changing it would send every existing file through the damaged-file
// path, although its records would still be read.
const char kHeader[] = "wrenna-settings 1";

UserDefault* s_instance = nullptr;
std::mutex s_instanceMutex;

// Separate from the instance's lock, so an observer can be set before any instance exists.
std::mutex s_observerMutex;
UserDefault::WriteObserver s_observer;

// Appends to out. After escaping, a raw tab or line feed can only be a separator, which is what
// lets load split the file before it decodes anything.
void escapeInto(const std::string& in, std::string& out) {
    for (char c : in) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
}

// False on a stray escape or a raw tab.
bool unescape(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        // escapeInto never leaves a raw tab, so one found here means an extra separator in the
        // record.
        if (c == '\t') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps on to the character after the backslash; a backslash at the very end has none and
        // fails.
        if (++i >= in.size()) return false;
        switch (in[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

std::string formatNumber(const char* fmt, double v) {
    // The longest text the formats used here produce is about 24 characters, such as
    // "-1.7976931348623157e+308".
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

void notify(const std::string& key, const std::string& value) {
    UserDefault::WriteObserver observer;
    {
        std::lock_guard<std::mutex> lock(s_observerMutex);
        // Copied under the lock and called outside it, so the observer may itself call
        // setWriteObserver without a deadlock.
        observer = s_observer;
    }
    if (observer) observer(key, value);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        // The path is fixed at this moment. A later FileUtils::setWritablePath does not move the
        // file until the instance is destroyed and created again.
        s_instance = new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName);
    }
    return s_instance;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    // Last chance for values whose earlier write failed; if this write fails as well, they go with
    // the instance.
    if (s_instance) s_instance->flush();
    delete s_instance;
    s_instance = nullptr;
}

void UserDefault::setWriteObserver(WriteObserver observer) {
    std::lock_guard<std::mutex> lock(s_observerMutex);
    s_observer = std::move(observer);
}

UserDefault::UserDefault(std::string filePath) : m_filePath(std::move(filePath)) {
    FileIO::removeLeftoverTemporaries(m_filePath);
    load();
}

void UserDefault::load() {
    std::string content;
    FileIO::ReadResult read = FileIO::readFile(m_filePath, content);
    if (read == FileIO::ReadResult::Failed) read = FileIO::readFile(m_filePath, content);  // once more
    // m_dirty stays false, so no file appears until a value is stored.
    if (read == FileIO::ReadResult::Missing) return;  // first run: nothing stored yet
    if (read == FileIO::ReadResult::Failed) {
        // The map is empty now, and writing it would wipe out the stored values. This flag makes
        // writeLocked refuse for the life of the instance.
        m_unreadable = true;
        log("UserDefault: progress in %s could not be read (%s); it will not be overwritten in this run",
            m_filePath.c_str(), std::strerror(errno));
        return;
    }

    // Line 1 is the header; every other line a record. A damaged line drops that line only.
    bool damaged = false;
    std::size_t pos = content.find('\n');
    // The first line is skipped whether or not it matches. A file without any line feed, an empty
    // one included, counts as damaged and yields no records.
    if (pos == std::string::npos || content.compare(0, pos, kHeader) != 0) damaged = true;
    pos = pos == std::string::npos ? content.size() : pos + 1;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        // The tail is dropped even if it looks whole: a value of "7" without its line end could be
        // the start of "70".
        if (end == std::string::npos) {
            damaged = true;  // a record cut short
            break;
        }
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        std::size_t tab = line.find('\t');
        std::string key, value;
        // A tab at position 0 means an empty key, which store refuses as well. An empty value
        // after the tab is valid.
        if (tab == std::string::npos || tab == 0 || !unescape(line.substr(0, tab), key) ||
            !unescape(line.substr(tab + 1), value)) {
            damaged = true;
            continue;
        }
        // If a key occurs twice, the later line wins.
        m_values[key] = value;
    }
    if (damaged) {
        log("UserDefault: %s is damaged; %zu value(s) recovered", m_filePath.c_str(), m_values.size());
        // These are set before writeLocked, which does nothing unless m_dirty is true and copies
        // the damaged bytes aside only after the recovered values are written. If that write
        // fails, the flags remain for the next attempt.
        m_damagedCopy = std::move(content);
        m_keepDamagedCopy = true;
        m_dirty = true;
        writeLocked();
    }
}

void UserDefault::keepDamagedCopy() {
    auto* files = FileUtils::getInstance();
    std::string aside;
    // Takes the first free number, so earlier copies are kept. If all 1000 names are in use, the
    // loop ends with the last one as the target.
    for (int i = 1; i <= 1000; ++i) {
        aside = m_filePath + ".damaged-" + std::to_string(i);
        if (!files->isFileExist(aside)) break;
    }
    if (!FileIO::writeFile(aside, m_damagedCopy.data(), m_damagedCopy.size())) {
        log("UserDefault: cannot keep a copy of the damaged file: %s", std::strerror(errno));
        return;  // tried again after the next write
    }
    log("UserDefault: kept the damaged file as %s", aside.c_str());
    m_keepDamagedCopy = false;
    m_damagedCopy.clear();
}

// The caller holds m_mutex. True means the file matches the map, which includes the case where
// there was nothing to write.
bool UserDefault::writeLocked() {
    if (m_unreadable) return false;  // the stored values were never read: keep them as they are
    if (!m_dirty) return true;
    std::string out = kHeader;
    out += '\n';
    for (const auto& kv : m_values) {
        escapeInto(kv.first, out);
        out += '\t';
        escapeInto(kv.second, out);
        out += '\n';
    }
    if (!FileUtils::getInstance()->writeStringToFile(out, m_filePath)) {
        log("UserDefault: cannot write %s; values are kept until the next write", m_filePath.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed one is repeated by the next store or
    // flush.
    m_dirty = false;
    // The recovered values are safe in the file before the damaged one is copied aside.
    if (m_keepDamagedCopy) keepDamagedCopy();
    return true;
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return writeLocked();
}

void UserDefault::store(const std::string& key, const std::string& text) {
    // A record with an empty key would start with a tab, and load would count that line as
    // damaged.
    if (key.empty()) {
        log("UserDefault: refused a value with an empty key");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_values.find(key);
        if (it == m_values.end() || it->second != text) {
            m_values[key] = text;
            m_dirty = true;
        }
        // Called even when the text is unchanged, to retry an earlier failed write; with nothing
        // pending it returns at once.
        writeLocked();
    }
    // Runs after the lock is released, so an observer may read or set values. It is also told when
    // the text was the same as before or the write failed.
    notify(key, text);
}

// Copies the text out, so the getters parse without holding the lock. A missing key leaves text
// untouched.
bool UserDefault::lookup(const std::string& key, std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    text = it->second;
    return true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string text;
    if (!lookup(key, text)) return defaultValue;
    // Accepting "1" and "0" lets a value stored by setIntegerForKey be read as a bool. Other
    // numbers, such as "2", give the default.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    log("UserDefault: value of %s is not a bool", key.c_str());
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string text;
    if (!lookup(key, text)) return defaultValue;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // Only text without a leading number is refused: "12abc" reads as 12 and "3.7" as 3.
    if (end == text.c_str()) {
        log("UserDefault: value of %s is not an integer", key.c_str());
        return defaultValue;
    }
    // Larger numbers stop at the limits of int, so "3000000000" gives 2147483647.
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::string text;
    if (!lookup(key, text)) return defaultValue;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        log("UserDefault: value of %s is not a number", key.c_str());
        return defaultValue;
    }
    return v;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string text;
    return lookup(key, text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, std::to_string(value)); }
// Nine significant digits are enough to restore any float, and seventeen any double: 0.1f is
// stored as "0.100000001" and 0.1 as "0.10000000000000001".
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, formatNumber("%.9g", value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, formatNumber("%.17g", value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, value); }

bool UserDefault::isKeyPresent(const std::string& key) {
    std::string text;
    return lookup(key, text);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A key that is not there causes neither a write nor a call to the observer.
        if (m_values.erase(key) == 0) return;
        m_dirty = true;
        writeLocked();
    }
    notify(key, std::string());
}

}  // namespace engine
