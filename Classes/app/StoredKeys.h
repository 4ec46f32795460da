#pragma once

#include <string>

// Every key the game stores, in one place. Keys of the engine's settings store hold encoded
// values (EncodedValues.h); the last three live in the XML settings file through DataHelper.
namespace StoredKeys {

// Encoded text: first-run marker of the currencies (empty until the first start).
constexpr const char* kCurrencyInitialized = "bc287d3f869ae523b1363bff62ad668c127ddaaf";
// Encoded int: gems.
constexpr const char* kGems = "b5471e1817272e5760a6fb16da0c99fe5fc96385";
// Encoded int: coins.
constexpr const char* kCoins = "66a1ae14626611cb9fe57d87a353b2ed5f78e9ab";
// Encoded int: map position (from 0) of the highest open treatment.
constexpr const char* kProgress = "a8dcdad438cf0441af5fc0ecf5f4248d77ebdf23";
// Encoded int: the treatment whose map marker is lit.
constexpr const char* kLitLevel = "599e134cea1e509ffef2443bc8da492dcf2b4eb4";
// Encoded text: a treatment was entered from the map.
constexpr const char* kEnteredFromMap = "83218d08213a162e5a3cdef857c503f77db2aca3";
// Encoded int: best score of mini game i is under bestScoreKey(i).
constexpr const char* kBestScorePrefix = "cfb9ec3c773";

// DataHelper int: way-point index of the map's car.
constexpr const char* kCarWayPoint = "053b58aa1499385e0b4c5e11164fe2b898672112";
// DataHelper floats: music and effects volumes (default 1.0).
constexpr const char* kMusicVolume = "QZKMOLUME";
constexpr const char* kEffectsVolume = "QZKSOLUME";

// The fixed text written into the two markers; readers only test for empty.
constexpr const char* kMarkerValue = "63bff62ad668c127";

// "cfb9ec3c773" followed by the game index in plain decimal: "cfb9ec3c7730" to "cfb9ec3c7733".
inline std::string bestScoreKey(int gameIndex) { return kBestScorePrefix + std::to_string(gameIndex); }

}  // namespace StoredKeys
