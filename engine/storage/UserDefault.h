#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace engine {

// The engine's key-value settings store, kept in "UserDefault.txt" in the writable folder.
// Values are held in memory and every set writes the whole file at once (atomically), so a
// crash never loses what was set before it. flush() writes again (a no-op when nothing changed).
//
// File format, UTF-8 text, one record per line, each line ended by "\n":
//   line 1: "wrenna-settings 1"
//   then:   <key> TAB <value>     (sorted by key)
// In keys and values a backslash, tab, line feed and carriage return are written as "\\", "\t",
// "\n" and "\r". Every value is text; numbers are written so that they read back exactly.
//
// A file that cannot be read as above is logged; the records that did read (every intact line,
// whatever else is damaged) are written to the file first, then the damaged bytes are kept as
// "UserDefault.txt.damaged-N" for inspection, so one complete file holds the values at every
// moment. A file that exists but cannot be read (twice) is logged and never written in this run:
// values set meanwhile are kept in memory only. Leftover temporary files are removed at open.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the instance; the next getInstance() reads the file again (tests: a "new run").
    static void destroyInstance();

    // A missing key (or a stored value of another form) gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool isKeyPresent(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes the file if a write failed or is pending; true when the file holds every value
    // (false all run long for a file that could not be read).
    bool flush();

    const std::string& getFilePath() const { return m_filePath; }

    // Called after every stored change with the key and its new text (empty after a delete).
    // The desktop trace uses it. Pass an empty function to remove it.
    using WriteObserver = std::function<void(const std::string& key, const std::string& value)>;
    static void setWriteObserver(WriteObserver observer);

    static constexpr const char* kFileName = "UserDefault.txt";

private:
    explicit UserDefault(std::string filePath);
    void load();
    bool writeLocked();
    void store(const std::string& key, const std::string& text);
    bool lookup(const std::string& key, std::string& text);
    void keepDamagedCopy();

    std::string m_filePath;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    bool m_dirty = false;
    bool m_unreadable = false;     // the file exists but did not read: never written
    bool m_keepDamagedCopy = false;  // a damaged file's bytes wait to be copied aside
    std::string m_damagedCopy;
};

}  // namespace engine
