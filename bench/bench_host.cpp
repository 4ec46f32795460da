// The desktop host run headless, as a test runs it: virtual seconds per wall second and peak
// memory of one whole process (start-up included), without screenshots or a trace.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The host program beside this one in the build tree.
std::string hostProgram() {
    char self[4096];
    // readlink writes no terminating null, so the string is built from the returned length. For
    // /b/bench/prog the result is /b/bench/../desktop/clinic; a failed call gives an empty string,
    // which runHost reports as a host that is not built.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return std::string();
    std::string path(self, static_cast<std::size_t>(n));
    path = path.substr(0, path.rfind('/'));
    return path + "/../desktop/clinic";
}

void runHost(benchmark::State& state, std::vector<std::string> args, double virtualSeconds) {
    std::string program = hostProgram();
    if (program.empty() || ::access(program.c_str(), X_OK) != 0) {
        state.SkipWithError("the host program is not built");
        return;
    }
    // mkdtemp fills in the X's in place, so this must be a writable array, and dir points into it.
    char pattern[] = "/tmp/clinic-bench-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The program goes first because the child passes args[0] to execv as the path; the flags of
    // the single benchmark end up last.
    args.insert(args.begin(), {program, "--headless", "--seconds", std::to_string(virtualSeconds)});
    double peakKb = 0.0;
    double wallTotal = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = ::fork();
        // The child leaves only through execv or _Exit, so it never returns into the benchmark
        // loop. Codes 126 and 127 are non-zero and so make the parent report a failed run.
        if (pid == 0) {
            ::setenv("XDG_DATA_HOME", dir, 1);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (!std::freopen("/dev/null", "w", stderr)) std::_Exit(126);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        int status = 0;
        struct rusage usage {};
        // wait4 hands back the usage of this one child, so the peak of one run is not mixed with
        // that of another.
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the host run failed");
            break;
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        wallTotal += wall;
        peakKb = std::max(peakKb, static_cast<double>(usage.ru_maxrss));
    }
    // Three runs of 120 virtual seconds in 6 wall seconds give 60. The test avoids a division by
    // zero when no run was completed.
    if (wallTotal > 0.0)
        state.counters["virtual_s_per_wall_s"] = virtualSeconds * static_cast<double>(state.iterations()) / wallTotal;
    state.counters["peak_MB"] = peakKb / 1024.0;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void BM_HostStartScreen(benchmark::State& state) { runHost(state, {"--no-java"}, 120.0); }
void BM_HostHeartTransplant(benchmark::State& state) { runHost(state, {"--no-java", "--start", "level:1"}, 120.0); }
// Differs from the benchmark above only in leaving out --no-java, so the gap between the two is
// the cost of the Java side.
void BM_HostHeartTransplantWithJava(benchmark::State& state) { runHost(state, {"--start", "level:1"}, 120.0); }

}  // namespace

BENCHMARK(BM_HostStartScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HostHeartTransplant)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HostHeartTransplantWithJava)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
