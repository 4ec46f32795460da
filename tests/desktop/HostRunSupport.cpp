/*
 * Runs a program in a child process whose working folder is a private temporary one, then gathers
 * the exit code, both output streams and the trace records. The constructor makes the folder,
 * `run` forks, waits and reads the files back, and the destructor deletes the tree. Files put
 * there by writeFile can be passed to the child by their bare names. The lookup functions at the
 * end search the gathered records.
 */
#include "tests/desktop/HostRunSupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace hostrun {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

HostRunner::HostRunner() {
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/clinic-host-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    m_dir = made ? made : "/tmp";
}

HostRunner::~HostRunner() {
    // The fallback folder is shared with the whole machine and must not be deleted.
    if (m_dir == "/tmp") return;
    ::nftw(m_dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

void HostRunner::writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
}

std::string HostRunner::hostProgram() { return CLINIC_HOST_PROGRAM; }

bool HostRunner::onPath(const std::string& program) {
    const char* pathVar = std::getenv("PATH");
    std::stringstream dirs(pathVar ? pathVar : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

RunResult HostRunner::run(const std::vector<std::string>& args, const std::string& program) const {
    RunResult result;
    std::vector<std::string> argv{program.empty() ? hostProgram() : program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers reach into the strings of argv, which must not change from here until execvp.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // A trace left by an earlier run in the same folder would otherwise be read as this one's.
    std::remove(path("trace.jsonl").c_str());

    std::string outPath = path("stdout.txt"), errPath = path("stderr.txt");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
        if (::chdir(m_dir.c_str()) != 0) std::_Exit(126);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execvp(cargv[0], cargv.data());
        // Reached when execvp fails; _Exit skips the exit handlers and buffered output copied from
        // the parent.
        std::_Exit(127);
    }
    int status = 0;
    // A signal is reported as the shell does, so SIGKILL (9) gives 137; if fork or waitpid fails,
    // exitCode stays -1.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.stdoutText = readFile(outPath);
    result.stderrText = readFile(errPath);
    std::ifstream trace(path("trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        // With exceptions off, bad JSON yields a discarded value, which is not an object.
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() && result.badTraceLine.empty()) result.badTraceLine = line.empty() ? "(empty)" : line;
        if (record.is_object()) result.trace.push_back(record);
    }
    return result;
}

std::vector<nlohmann::json> ofKind(const std::vector<nlohmann::json>& trace, const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const auto& r : trace)
        if (r.value("kind", "") == kind) out.push_back(r);
    return out;
}

// The result points into `trace`, so it lasts no longer than that vector's elements, and comparing
// two results compares their order in the trace.
const nlohmann::json* find(const std::vector<nlohmann::json>& trace, const std::string& kind,
                           const std::string& field, const std::string& value) {
    for (const auto& r : trace)
        if (r.value("kind", "") == kind && r.value(field, "") == value) return &r;
    return nullptr;
}

}  // namespace hostrun
