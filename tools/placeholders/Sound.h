#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/placeholders/Generator.h"
#include "tools/placeholders/Manifest.h"

namespace placeholders {

constexpr int kSoundRate = 22050;  // samples a second, mono, 16 bits

// Mono 16-bit samples as a RIFF WAVE file.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int rate);

// The samples of a sound shaped by its name: effects by the words in the file name (a chime for
// done and success, a click for buttons, a sweep for pop-ups, falling tones for failures, soft
// noise for wet and cloth sounds, a buzz for machines, otherwise a two-tone blip pitched by the
// name); a voice without words a soft tone; music a quiet eight-second loop. Deterministic.
std::vector<std::int16_t> synthesize(const SoundSpec& sound);

// Speaks the words with espeak-ng (the program at `espeak`), run without a shell. The WAVE bytes,
// or empty (with the reason) when it cannot.
std::vector<std::uint8_t> speak(const std::string& espeak, const std::string& words, std::string& reason);

// Every sound the manifests list: voices with words spoken when `espeak` is given (else, and when
// speaking fails, a tone), the others synthesized. A path listed twice keeps its first entry.
std::vector<Output> generateSounds(const std::vector<Manifest>& manifests, const std::string& espeak,
                                   std::vector<Diagnostic>& diagnostics);

}  // namespace placeholders
