// Long play: the heart transplant played from the map fifty times in one process, then fifty rounds
// of the four chooser games. Reports the wall time of a play and the engine's running actions
// after it, averaged over the first ten and the last ten plays, and peak (and resident) memory
// after the first ten plays and after the last (the second play still grows the heap, once). The
// last ten may stand at most 10 % above the first ten, in time, actions and memory; the benchmark
// reports an error otherwise. CLINIC_REPLAY_PLAYS sets
// another count (at least 2; with fewer than twenty plays each half is compared).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/soak/Soak.h"

namespace {

int playCount() {
    const char* text = std::getenv("CLINIC_REPLAY_PLAYS");
    int n = text ? std::atoi(text) : 0;
    return n >= 2 ? n : 50;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Per play: its wall time and the running actions after it.
struct Series {
    std::vector<double> wall;
    std::vector<double> actions;

    void add(double s) {
        wall.push_back(s);
        actions.push_back(static_cast<double>(soak::Soak::runningActions()));
    }
    static double mean(const std::vector<double>& v, bool last) {
        const std::size_t window = std::min<std::size_t>(10, v.size() / 2);
        if (window == 0) return 0.0;
        double sum = 0.0;
        for (std::size_t i = 0; i < window; ++i) sum += v[last ? v.size() - window + i : i];
        return sum / static_cast<double>(window);
    }
    // Also on stderr: a benchmark that reports an error shows no counters.
    void report(benchmark::State& state, const std::string& what) const {
        state.counters[what + "_s_per_play_first10"] = mean(wall, false);
        state.counters[what + "_s_per_play_last10"] = mean(wall, true);
        state.counters[what + "_actions_first10"] = mean(actions, false);
        state.counters[what + "_actions_last10"] = mean(actions, true);
        std::fprintf(stderr, "bench_replay: %s, first ten plays %.3f s and %.1f actions each, last ten %.3f s and %.1f\n",
                     what.c_str(), mean(wall, false), mean(actions, false), mean(wall, true), mean(actions, true));
    }
    bool grew() const {
        return mean(wall, true) > mean(wall, false) * 1.10 || mean(actions, true) > mean(actions, false) * 1.10;
    }
};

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
        Series treatment, games;
        double treatmentFirst = 0.0, residentFirst = 0.0;
        for (int play = 1; play <= plays; ++play) {
            auto begin = std::chrono::steady_clock::now();
            if (!soak.playTreatment().failure.empty()) {
                state.SkipWithError("a treatment play failed");
                return;
            }
            treatment.add(seconds(begin));
            if (play == std::min(10, plays / 2)) {
                treatmentFirst = soak::peakMemoryMB();
                residentFirst = soak::currentMemoryMB();
            }
        }
        const double treatmentLast = soak::peakMemoryMB();
        const double residentLast = soak::currentMemoryMB();
        if (!soak.toChooser(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double gamesFirst = 0.0;
        for (int round = 1; round <= plays; ++round) {
            auto begin = std::chrono::steady_clock::now();
            for (int game = 0; game < 4; ++game) {
                if (!soak.playMiniGame(game).failure.empty()) {
                    state.SkipWithError("a mini-game play failed");
                    return;
                }
            }
            games.add(seconds(begin));
            if (round == std::min(10, plays / 2)) gamesFirst = soak::peakMemoryMB();
        }
        const double gamesLast = soak::peakMemoryMB();
        const double virtualSeconds = soak.virtualSeconds();
        soak.stop();
        const double wall = seconds(start);
        state.SetIterationTime(wall);

        state.counters["plays"] = plays;
        treatment.report(state, "treatment");
        games.report(state, "games");
        state.counters["treatment_peak_MB_first10"] = treatmentFirst;
        state.counters["treatment_peak_MB_last"] = treatmentLast;
        state.counters["treatment_resident_MB_first10"] = residentFirst;
        state.counters["treatment_resident_MB_last"] = residentLast;
        state.counters["games_peak_MB_first10"] = gamesFirst;
        state.counters["games_peak_MB_last"] = gamesLast;
        state.counters["virtual_s_per_wall_s"] = wall > 0.0 ? virtualSeconds / wall : 0.0;
        std::fprintf(stderr,
                     "bench_replay: peak memory after the first ten and the last treatment play %.1f and %.1f MB "
                     "(resident %.1f and %.1f), after the first ten and the last game round %.1f and %.1f MB\n",
                     treatmentFirst, treatmentLast, residentFirst, residentLast, gamesFirst, gamesLast);
        if (treatmentLast > treatmentFirst * 1.10 || gamesLast > gamesFirst * 1.10)
            state.SkipWithError("the peak memory after the last play is more than 10 % above that after the first ten");
        else if (treatment.grew() || games.grew())
            state.SkipWithError("the last ten plays take more than 10 % longer, or run more than 10 % more "
                                "actions, than the first ten");
    }
}

}  // namespace

BENCHMARK(BM_Replay)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
