#include "app/EncodedValues.h"

#include "app/DataHelper.h"
#include "engine/storage/UserDefault.h"
#include "libs/Base64.h"

namespace {

void storeText(const std::string& key, const std::string& encoded, bool useDataHelper) {
    if (useDataHelper) {
        DataHelper::getInstance()->setString(key, encoded);
    } else {
        engine::UserDefault::getInstance()->setStringForKey(key, encoded);
    }
}

std::string storedText(const std::string& key, bool useDataHelper) {
    if (useDataHelper) return DataHelper::getInstance()->getString(key, std::string());
    return engine::UserDefault::getInstance()->getStringForKey(key);
}

std::string encode(const std::string& text) {
    return namespaceQZ::base64_encode(reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<unsigned int>(text.size()));
}

}  // namespace

bool setIntEncoded(const std::string& key, int value, bool useDataHelper) {
    std::string encoded = encode(std::to_string(value));
    if (encoded.empty()) return false;
    storeText(key, encoded, useDataHelper);
    return true;
}

std::string getIntEncoded(const std::string& key, int defaultValue, bool useDataHelper) {
    std::string stored = storedText(key, useDataHelper);
    if (!stored.empty()) return namespaceQZ::base64_decode(stored);
    return std::to_string(defaultValue);
}

bool setStringEncoded(const std::string& key, const std::string& text, bool useDataHelper) {
    if (text.empty()) return false;
    std::string encoded = encode(text);
    if (encoded.empty()) return false;
    storeText(key, encoded, useDataHelper);
    return true;
}

std::string getStringEncoded(const std::string& key, const std::string& defaultValue, bool useDataHelper) {
    std::string stored = storedText(key, useDataHelper);
    if (!stored.empty()) return namespaceQZ::base64_decode(stored);
    return defaultValue;
}

bool setIntEncoded(const std::string& key, int value) { return setIntEncoded(key, value, false); }

std::string getIntEncoded(const std::string& key, int defaultValue) { return getIntEncoded(key, defaultValue, false); }
