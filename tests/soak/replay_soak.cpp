// Plays the heart transplant from the map, then rounds of the four chooser games, several times in
// one process (fifty by default; CLINIC_SOAK_PLAYS sets another count) and checks that every play
// brings the same screens and the same end sounds as the first, and that the engine runs no more
// actions after the last ten plays than after the first ten (at most 10 % more). Run under
// AddressSanitizer with leak detection, it also shows what a play leaves behind.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/soak/Soak.h"

namespace {

int playCount() {
    const char* text = std::getenv("CLINIC_SOAK_PLAYS");
    if (!text || !*text) return 50;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 1000) {
        std::fprintf(stderr, "replay_soak: CLINIC_SOAK_PLAYS=\"%s\" is no count from 1 to 1000; 50 plays\n",
                     text);
        return 50;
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

double mean(std::vector<std::size_t>::const_iterator from, std::vector<std::size_t>::const_iterator to) {
    double sum = 0.0;
    for (auto it = from; it != to; ++it) sum += static_cast<double>(*it);
    return from == to ? 0.0 : sum / static_cast<double>(to - from);
}

// The running actions after each play: the last ten (or the last half of fewer than twenty) may
// stand at most 10 % above the first ten.
bool noGrowth(const char* what, const std::vector<std::size_t>& counts) {
    if (counts.size() < 2) return true;
    const std::size_t window = std::min<std::size_t>(10, counts.size() / 2);
    const double first = mean(counts.begin(), counts.begin() + static_cast<long>(window));
    const double last = mean(counts.end() - static_cast<long>(window), counts.end());
    std::string series;
    for (std::size_t count : counts) series += " " + std::to_string(count);
    std::fprintf(stderr, "replay_soak: %s, running actions after each play:%s\n", what, series.c_str());
    if (last <= first * 1.10) return true;
    std::fprintf(stderr,
                 "replay_soak: %s, the last %zu plays run %.1f actions on average, more than 10 %% above the "
                 "first %zu (%.1f)\n",
                 what, window, last, window, first);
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
    std::vector<std::size_t> treatmentActions;
    for (int play = 1; play <= plays && ok; ++play) {
        soak::PlayRecord record = soak.playTreatment();
        treatmentActions.push_back(soak::Soak::runningActions());
        if (play == 1) {
            first = record;
            std::fprintf(stderr, "replay_soak: heart transplant %s\n", soak::describe(record).c_str());
            ok = record.failure.empty() && !record.endSounds.empty();
        } else {
            ok = same("heart transplant", play, first, record);
        }
    }
    ok = ok && noGrowth("heart transplant", treatmentActions);
    if (ok && !soak.toChooser(error)) {
        std::fprintf(stderr, "replay_soak: %s\n", error.c_str());
        ok = false;
    }
    std::vector<soak::PlayRecord> firstGames(4);
    std::vector<std::size_t> gameActions;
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
        gameActions.push_back(soak::Soak::runningActions());
    }
    ok = ok && noGrowth("chooser games", gameActions);
    std::fprintf(stderr, "replay_soak: %s after %d plays each, %.0f virtual s, peak memory %.1f MB\n",
                 ok ? "passed" : "FAILED", plays, soak.virtualSeconds(), soak::peakMemoryMB());
    soak.stop();
    return ok ? 0 : 1;
}
