#pragma once

#include <functional>
#include <string>
#include <utility>

namespace namespaceQZ {

// How the toolkit's widgets play an effect. The application's sound facade sets the player while
// the library loads (it knows the volumes); without one, nothing plays.
using EffectPlayer = std::function<void(const std::string& file)>;

inline EffectPlayer& effectPlayer() {
    static EffectPlayer player;
    return player;
}

inline void setEffectPlayer(EffectPlayer player) {
    effectPlayer() = std::move(player);
}

inline void playEffect(const std::string& file) {
    if (effectPlayer()) effectPlayer()(file);
}

}  // namespace namespaceQZ
