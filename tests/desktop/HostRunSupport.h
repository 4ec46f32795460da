#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hostrun {

// One run of the host program in a folder of its own; its settings go to that folder too.
struct RunResult {
    int exitCode = -1;
    std::string stdoutText;
    std::string stderrText;
    std::vector<nlohmann::json> trace;  // every record of --trace, in order
    std::string badTraceLine;           // the first line that is not a JSON object, if any
};

class HostRunner {
public:
    HostRunner();
    ~HostRunner();

    // A fresh folder (removed with the runner).
    const std::string& dir() const { return m_dir; }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const;

    // Runs `program args...` (the host when program is empty) with XDG_DATA_HOME in the folder,
    // and reads back the trace named trace.jsonl when there is one.
    RunResult run(const std::vector<std::string>& args, const std::string& program = std::string()) const;

    static std::string hostProgram();
    // Whether a program is on PATH.
    static bool onPath(const std::string& program);

private:
    std::string m_dir;
};

// Records of one kind.
std::vector<nlohmann::json> ofKind(const std::vector<nlohmann::json>& trace, const std::string& kind);
// The first record of that kind whose field has that value, or null.
const nlohmann::json* find(const std::vector<nlohmann::json>& trace, const std::string& kind,
                           const std::string& field, const std::string& value);

}  // namespace hostrun
