// Memory of replays: the heart transplant played from the map ten times in one process, then the
// four chooser games ten rounds; peak (and resident) memory after the first and after the last
// play of each. The last may stand at most 10 % above the first. CLINIC_REPLAY_PLAYS sets
// another count (the short pass of a debug build).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/soak/Soak.h"

namespace {

int playCount() {
    const char* text = std::getenv("CLINIC_REPLAY_PLAYS");
    int n = text ? std::atoi(text) : 0;
    return n >= 2 ? n : 10;
}

void BM_Replay(benchmark::State& state) {
    const int plays = playCount();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        soak::Soak soak;
        std::string error;
        if (!soak.start(error) || !soak.toMap(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double treatmentFirst = 0.0, treatmentLast = 0.0, residentFirst = 0.0, residentLast = 0.0;
        for (int play = 1; play <= plays; ++play) {
            if (!soak.playTreatment().failure.empty()) {
                state.SkipWithError("a treatment play failed");
                return;
            }
            if (play == 1) {
                treatmentFirst = soak::peakMemoryMB();
                residentFirst = soak::currentMemoryMB();
            }
        }
        treatmentLast = soak::peakMemoryMB();
        residentLast = soak::currentMemoryMB();
        if (!soak.toChooser(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double gamesFirst = 0.0;
        for (int round = 1; round <= plays; ++round) {
            for (int game = 0; game < 4; ++game) {
                if (!soak.playMiniGame(game).failure.empty()) {
                    state.SkipWithError("a mini-game play failed");
                    return;
                }
            }
            if (round == 1) gamesFirst = soak::peakMemoryMB();
        }
        const double gamesLast = soak::peakMemoryMB();
        const double virtualSeconds = soak.virtualSeconds();
        soak.stop();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);

        state.counters["plays"] = plays;
        state.counters["treatment_peak_MB_1st"] = treatmentFirst;
        state.counters["treatment_peak_MB_last"] = treatmentLast;
        state.counters["treatment_resident_MB_1st"] = residentFirst;
        state.counters["treatment_resident_MB_last"] = residentLast;
        state.counters["games_peak_MB_1st"] = gamesFirst;
        state.counters["games_peak_MB_last"] = gamesLast;
        state.counters["virtual_s_per_wall_s"] = wall > 0.0 ? virtualSeconds / wall : 0.0;
        if (treatmentLast > treatmentFirst * 1.10 || gamesLast > gamesFirst * 1.10)
            state.SkipWithError("the last play's peak memory is more than 10 % above the first's");
    }
}

}  // namespace

BENCHMARK(BM_Replay)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
