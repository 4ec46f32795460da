#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace clinic {
namespace test {

// Every screen of the game built from the asset pack on the virtual clock: each scene of each
// treatment, each mini game and the screens around them. Each entry opens its scene in a fresh
// director (as EngineTest or prepareHeadlessDirector leaves it) and can then play it, by
// touches and the frame loop, to the busiest moment it reaches in play: tools on the bar, one
// of them held by the finger, pop-ups and particles.
struct CatalogueScene {
    std::string name;        // "heart transplant 2", "mini game SuperMan", "map"
    std::string layerClass;  // class of the layer the player sees once it is open
    // Opens the scene and lets it settle; answers that layer, or null (with a log line) when
    // the scene could not be reached.
    std::function<engine::Node*()> open;
    // From open: plays on to the busy moment.
    std::function<void()> playToBusyMoment;
};

const std::vector<CatalogueScene>& sceneCatalogue();

// What EngineTest's set-up does, for programs without the fixture (benchmarks): a fresh
// director with a headless 640 x 960 view at 1/60 s, fresh audio record, stored values in a
// fresh folder under /tmp, loads that complete at the next frame. Call finishHeadlessDirector
// at the end to reset the director and remove the folder.
void prepareHeadlessDirector();
void finishHeadlessDirector();

// One frame of 1/60 s of the director's main loop, `n` times.
void stepCatalogueFrames(unsigned n);

}  // namespace test
}  // namespace clinic
