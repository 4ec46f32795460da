// Time per frame (update plus draw into a 640 x 960 canvas) of every screen of the game, built
// from the asset pack and played on the virtual clock to its busiest moment (tools on the bar,
// one held, pop-ups, particles). Each screen runs in a child process of its own, so that one
// screen's leftovers never weigh on the next; the child times its frames and hands the figures
// back through a pipe.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"
#include "tests/support/SceneCatalogue.h"

namespace {

// Frames timed from the busy moment on (a Debug build, as CI runs it, only checks that it runs).
#ifdef NDEBUG
constexpr int kFrames = 120;
#else
constexpr int kFrames = 3;
#endif

struct Figures {
    double meanMs = 0.0;
    double maxMs = 0.0;
    int ok = 0;
};

Figures measure(const clinic::test::CatalogueScene& entry) {
    Figures f;
    clinic::test::prepareHeadlessDirector();
    engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create(640, 960);
    if (entry.open()) {
        entry.playToBusyMoment();
        canvas->attachToDirector();
        engine::Director* director = engine::Director::getInstance();
        double total = 0.0;
        for (int i = 0; i < kFrames; ++i) {
            auto start = std::chrono::steady_clock::now();
            director->mainLoop(1.f / 60.f);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            f.maxMs = std::max(f.maxMs, ms);
        }
        f.meanMs = total / kFrames;
        f.ok = 1;
        engine::Canvas::detachFromDirector();
    }
    clinic::test::finishHeadlessDirector();
    return f;
}

void BM_Scene(benchmark::State& state, std::size_t index) {
    const auto& entry = clinic::test::sceneCatalogue().at(index);
    Figures f;
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
                std::_Exit(126);
            Figures child = measure(entry);
            std::_Exit(::write(fds[1], &child, sizeof child) == ssize_t(sizeof child) ? 0 : 125);
        }
        ::close(fds[1]);
        Figures got;
        bool read = pid > 0 && ::read(fds[0], &got, sizeof got) == ssize_t(sizeof got);
        ::close(fds[0]);
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
        if (!read || !got.ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the screen \"" + entry.name + "\" could not be played").c_str());
            return;
        }
        f = got;
        state.SetIterationTime(f.meanMs / 1000.0);
    }
    state.counters["max_ms"] = f.maxMs;
}

int registerAll() {
    const auto& catalogue = clinic::test::sceneCatalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        std::string name = "BM_Scene/" + catalogue[i].name;
        std::replace(name.begin(), name.end(), ' ', '_');
        benchmark::RegisterBenchmark(name.c_str(), BM_Scene, i)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
const int registered = registerAll();

}  // namespace
