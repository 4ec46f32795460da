// Plays the heart transplant from the map, then each of the four chooser games, several times in
// one process (ten by default; CLINIC_SOAK_PLAYS sets another count) and checks that every play
// brings the same screens and the same end sounds as the first. Run under AddressSanitizer with
// leak detection, it also shows what a play leaves behind.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/soak/Soak.h"

namespace {

int playCount() {
    const char* text = std::getenv("CLINIC_SOAK_PLAYS");
    if (!text || !*text) return 10;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 1000) {
        std::fprintf(stderr, "replay_soak: CLINIC_SOAK_PLAYS=\"%s\" is no count from 1 to 1000; 10 plays\n",
                     text);
        return 10;
    }
    return static_cast<int>(n);
}

// False (with both records printed) when the play differs from the first or failed.
bool same(const char* what, int play, const soak::PlayRecord& first, const soak::PlayRecord& record) {
    if (record.failure.empty() && record == first) return true;
    std::fprintf(stderr, "replay_soak: %s, play %d differs from play 1\n  play 1 %s\n  play %d %s\n", what,
                 play, soak::describe(first).c_str(), play, soak::describe(record).c_str());
    return false;
}

}  // namespace

int main() {
    const int plays = playCount();
    const char* games[] = {"SuperMan", "FrogJump", "Classify", "Mouse"};
    soak::Soak soak;
    std::string error;
    if (!soak.start(error) || !soak.toMap(error)) {
        std::fprintf(stderr, "replay_soak: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    soak::PlayRecord first;
    for (int play = 1; play <= plays && ok; ++play) {
        soak::PlayRecord record = soak.playTreatment();
        if (play == 1) {
            first = record;
            std::fprintf(stderr, "replay_soak: heart transplant %s\n", soak::describe(record).c_str());
            ok = record.failure.empty() && !record.endSounds.empty();
        } else {
            ok = same("heart transplant", play, first, record);
        }
    }
    if (ok && !soak.toChooser(error)) {
        std::fprintf(stderr, "replay_soak: %s\n", error.c_str());
        ok = false;
    }
    std::vector<soak::PlayRecord> firstGames(4);
    for (int play = 1; play <= plays && ok; ++play) {
        for (int game = 0; game < 4 && ok; ++game) {
            soak::PlayRecord record = soak.playMiniGame(game);
            if (play == 1) {
                firstGames[game] = record;
                std::fprintf(stderr, "replay_soak: %s %s\n", games[game], soak::describe(record).c_str());
                ok = record.failure.empty();
            } else {
                ok = same(games[game], play, firstGames[game], record);
            }
        }
    }
    std::fprintf(stderr, "replay_soak: %s after %d plays each, %.0f virtual s, peak memory %.1f MB\n",
                 ok ? "passed" : "FAILED", plays, soak.virtualSeconds(), soak::peakMemoryMB());
    soak.stop();
    return ok ? 0 : 1;
}
