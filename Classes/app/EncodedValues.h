#pragma once

#include <string>

// Values kept as Base64 text under a fixed key (StoredKeys.h). The flag selects the store:
// false (every caller in the game) the engine's settings store, true DataHelper's string values.
// A missing or empty stored value reads as the default. A stored number outside its key's range
// (coins, gems and best scores 0 to kMaxStoredCount, progress and the lit level 0 to 5) reads as
// the nearest end of the range, with a log line naming the key and the range.

// The largest count (coins, gems, a best score) that is kept.
constexpr int kMaxStoredCount = 999999999;

// Stores the Base64 of the "%d" text of value; true when stored.
bool setIntEncoded(const std::string& key, int value, bool useDataHelper);
// The decoded text, or the default written as "%d". Convert with engine::Value::parseInt.
std::string getIntEncoded(const std::string& key, int defaultValue, bool useDataHelper);
// An empty text stores nothing (the previous value stays) and gives false.
bool setStringEncoded(const std::string& key, const std::string& text, bool useDataHelper);
// The decoded text, or the default unchanged.
std::string getStringEncoded(const std::string& key, const std::string& defaultValue, bool useDataHelper);

// The engine's settings store.
bool setIntEncoded(const std::string& key, int value);
std::string getIntEncoded(const std::string& key, int defaultValue);
