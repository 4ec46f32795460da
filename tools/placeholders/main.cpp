// Makes the placeholder pictures, sprite sheets and bitmap fonts that the manifests list.
//
//   placeholders --out DIR [--font FILE.ttf] [--espeak PROGRAM] [--threads N] [--strict]
//   [MANIFEST_OR_FOLDER...]
//
// With --espeak, voices that have words are spoken by that program (espeak-ng); without it they
// are tones.
//
// A folder stands for every "*.manifest" file in it, in name order. Problems are printed and the
// entry skipped; with --strict they also make the exit status 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tools/placeholders/Generator.h"
#include "tools/placeholders/Sound.h"

namespace fs = std::filesystem;
using namespace placeholders;

namespace {

// Returns the exit status so that main can end with "return usage()". 2 marks a bad command line,
// apart from the 1 that main gives for failed writing or for problems under --strict.
int usage() {
    std::fprintf(
        stderr,
        "usage: placeholders --out DIR [--font FILE.ttf] [--espeak PROGRAM] [--threads N] [--strict] "
        "MANIFEST...\n");
    return 2;
}

}  // namespace

// Works in stages that share one diagnostics list: options, then manifest paths, parsed manifests,
// outputs in memory, and files on disk. A problem in one manifest is added to the list and the run
// goes on, so one bad path does not stop the others.
int main(int argc, char** argv) {
    std::string outDir, fontPath, espeak;
    bool strict = false;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound: 0 gives
    // 1 and 16 gives 4. The cap of 4 holds for this default only, not for --threads.
    int threads = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last fails its "i + 1 < argc" test, falls through
        // to the '-' check and ends in usage.
        if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (arg == "--font" && i + 1 < argc)
            fontPath = argv[++i];
        else if (arg == "--espeak" && i + 1 < argc)
            espeak = argv[++i];
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--strict")
            strict = true;
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            inputs.push_back(arg);
    }
    if (outDir.empty()) return usage();

    std::vector<Diagnostic> diagnostics;
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        // With an error code, is_directory gives false for a missing path instead of throwing. The
        // path then goes into files as it is and is reported when opening it fails.
        std::error_code ec;
        if (fs::is_directory(input, ec)) {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(input, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".manifest")
                    found.push_back(entry.path().string());
            // Directory iteration has no fixed order. Sorting keeps runs repeatable, which matters
            // because the first entry wins when a sound path is listed twice. Inputs themselves
            // stay in command-line order.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(input);
        }
    }

    std::vector<Manifest> manifests;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            diagnostics.push_back({file, 0, "cannot read the manifest"});
            continue;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        manifests.emplace_back();
        parseManifest(text, fs::path(file).filename().string(), manifests.back(), diagnostics);
    }

    std::unique_ptr<Font> font;
    if (!fontPath.empty()) {
        font = Font::load(fontPath);
        if (!font) diagnostics.push_back({fontPath, 0, "cannot load the font; pictures get no labels"});
    }

    std::vector<Output> outputs = generate(manifests, font.get(), threads, diagnostics);
    std::vector<Output> sounds = generateSounds(manifests, espeak, diagnostics);
    outputs.insert(outputs.end(), std::make_move_iterator(sounds.begin()),
                   std::make_move_iterator(sounds.end()));
    // Must come before the loop that prints, since writing can add diagnostics too.
    bool written = writeOutputs(outDir, outputs, diagnostics);
    for (const Diagnostic& d : diagnostics)
        std::fprintf(stderr, "placeholders: warning: %s\n", d.text().c_str());
    std::printf("placeholders: %zu files from %zu manifests in %s\n", outputs.size(), manifests.size(),
                outDir.c_str());
    // A failed write gives 1 even without --strict.
    if (!written) return 1;
    return strict && !diagnostics.empty() ? 1 : 0;
}
