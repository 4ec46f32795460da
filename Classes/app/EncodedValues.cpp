/*
 * Writes numbers and texts as Base64 and reads them back, from either the engine's settings store
 * or DataHelper. Setters go through encode and storeText; getters go through storedText and
 * decodeStored, which also limits numbers to the range of their key. Ranges are applied on reading
 * only: a setter stores the value it is given.
 */
#include "app/EncodedValues.h"

#include "app/DataHelper.h"
#include "app/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/storage/UserDefault.h"
#include "libs/Base64.h"

namespace {

// The two stores are separate, so a value is found again only when it is read with the same flag
// it was written with.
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
    // Pointer and size are passed together, so a zero byte inside the text does not cut it short.
    return namespaceQZ::base64_encode(reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<unsigned int>(text.size()));
}

struct Range {
    int low, high;
};

// The valid range of a stored number; false for keys that hold texts.
bool rangeOf(const std::string& key, Range& range) {
    // A best score key is the prefix plus exactly one digit from 0 to 3: "cfb9ec3c7732" matches,
    // while "cfb9ec3c7734" and the bare prefix do not and count as texts.
    const std::string best = StoredKeys::kBestScorePrefix;
    if (key == StoredKeys::kCoins || key == StoredKeys::kGems ||
        (key.size() == best.size() + 1 && key.compare(0, best.size(), best) == 0 && key.back() >= '0' &&
         key.back() <= '3')) {
        range = {0, kMaxStoredCount};
        return true;
    }
    if (key == StoredKeys::kProgress || key == StoredKeys::kLitLevel) {
        range = {0, 5};  // map positions of the six treatments
        return true;
    }
    return false;
}

// The decoded text; a number outside its key's range is clamped into it, with a log line.
std::string decodeStored(const std::string& key, const std::string& stored) {
    std::string text = namespaceQZ::base64_decode(stored);
    Range range{};
    if (!rangeOf(key, range)) return text;
    const int value = engine::Value::parseInt(text);
    // parseInt saturates, so a text beyond int still counts as out of range.
    if (value >= range.low && value <= range.high) return text;
    // Only values outside the range get here, so one comparison picks the end: coins of -5 become
    // 0, a progress of 7 becomes 5.
    const int clamped = value < range.low ? range.low : range.high;
    engine::log("stored value %s of %s is outside %d to %d; %d is used", text.c_str(), key.c_str(), range.low,
                range.high, clamped);
    return std::to_string(clamped);
}

}  // namespace

bool setIntEncoded(const std::string& key, int value, bool useDataHelper) {
    // The number is encoded as decimal text, not as its bytes: 42 becomes "42" and then "NDI=".
    std::string encoded = encode(std::to_string(value));
    if (encoded.empty()) return false;
    storeText(key, encoded, useDataHelper);
    return true;
}

std::string getIntEncoded(const std::string& key, int defaultValue, bool useDataHelper) {
    std::string stored = storedText(key, useDataHelper);
    if (!stored.empty()) return decodeStored(key, stored);
    // The default skips the range check, so a caller may pass one outside the key's range.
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
    // The range check depends on the key, not on the getter, so a number read as text is clamped
    // too.
    if (!stored.empty()) return decodeStored(key, stored);
    return defaultValue;
}

bool setIntEncoded(const std::string& key, int value) { return setIntEncoded(key, value, false); }

std::string getIntEncoded(const std::string& key, int defaultValue) { return getIntEncoded(key, defaultValue, false); }
