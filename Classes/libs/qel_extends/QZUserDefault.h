#pragma once

#include <string>

#include "libs/qel_extends/QZXML.h"

namespace namespaceQZ {

// A small key-value store in "QZUserDefault.xml" in the writable folder, apart from the engine's
// settings store. Nothing is held in memory: every get reads the whole file and every set rewrites
// it. Values are texts: bools "true"/"false", ints "%d", floats and doubles "%f" (six decimals).
class QZUserDefault : private QZXML {
public:
    // The store, or null when the file neither exists nor can be created. Call it at each use:
    // a file deleted meanwhile is created again, empty. A file that is there but cannot be
    // opened is not taken for absent (see QZXML). The first call removes leftover temporary files.
    static QZUserDefault* getInstance();
    // Forgets the instance; the next getInstance() makes a new one, as a new run would.
    static void destroy();
    // Deletes the settings file.
    static bool reset();

    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();
    static void initXMLFilePath();
    // A fresh document: the declaration and an empty root.
    static bool createXMLFile();

    // A missing key, an element without content and an unreadable file give the default.
    // Bools: only the exact text "true" is true. Ints: the leading decimal integer (0 when there
    // is none). Doubles: the leading number (0 when there is none).
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    // A null key does nothing.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    static constexpr const char* kFileName = "QZUserDefault.xml";

private:
    QZUserDefault() = default;
    // The value text of the key; false when there is none.
    static bool getValueForKey(const char* key, std::string& text);

    static QZUserDefault* m_spUserDefault;
    static std::string m_sFilePath;
    static bool m_sbIsFilePathInitialized;
};

}  // namespace namespaceQZ
