#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace desktop {
class Host;
}

namespace soak {

// What one play did: the top layers in the order they came up, and the end-of-step sounds
// (tool done, scene done, game over) in the order they played.
struct PlayRecord {
    std::vector<std::string> scenes;
    std::vector<std::string> endSounds;
    std::string failure;  // empty when the play reached its end
    bool operator==(const PlayRecord& o) const { return scenes == o.scenes && endSounds == o.endSounds; }
};

// The game in a desktop host of this process (headless, no Java VM, stored values in a fresh
// folder), played by touches on the virtual clock as a player plays it.
class Soak {
public:
    Soak();
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // Launches the game; false (with a message) when it does not run.
    bool start(std::string& error);
    // From the start screen through the story to the map, ready for a tap.
    bool toMap(std::string& error);
    // From the ready map: the heart transplant's button, its clinic room, every scene by its
    // tools, the closing room, back to the ready map.
    PlayRecord playTreatment();
    // From the ready map, its home button, then the start screen's mini-games button: the
    // chooser, ready for a choice.
    bool toChooser(std::string& error);
    // From the ready chooser: game `index` (0 to 3) chosen, its tip closed, played to game over,
    // its OK, back to the ready chooser.
    PlayRecord playMiniGame(int index);
    void stop();

    double virtualSeconds() const;
    // The actions the engine runs now, on and off stage.
    static std::size_t runningActions();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Peak and current resident memory of this process, in MB.
double peakMemoryMB();
double currentMemoryMB();

std::string describe(const PlayRecord& record);

}  // namespace soak
