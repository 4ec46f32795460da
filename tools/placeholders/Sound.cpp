/*
 * Makes the WAV bytes for each sound listed in the manifests, in memory. generateSounds asks an
 * external speech program for voices that have words, and falls back to synthesis when there is no
 * speech to use. Synthesis adds tones and noise into a Track, which becomes 16-bit samples for
 * encodeWav. Pitch and other variation come from a hash of the sound's name, not from a random
 * source, so the same name gives the same synthesised sound on each run.
 */
#include "tools/placeholders/Sound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

// POSIX leaves this declaration to the program; speak passes it on so that the child inherits the
// environment.
extern char** environ;

namespace placeholders {
namespace {

constexpr double kPi = 3.14159265358979323846;

// 32-bit FNV-1a, relying on unsigned wrap-around. Unlike std::hash, its result is fixed by the
// bytes alone; changing it would change the pitch of the generated sounds.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Cuts at the last slash so that folder names cannot match a keyword: "Sounds/Public/Done.mp3"
// becomes "done.mp3". The extension stays.
std::string lowerBaseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base;
}

bool hasAny(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

// Samples in -1..1, added note by note, then scaled to 16 bits.
class Track {
public:
    // The length is fixed here; tone and noise drop whatever would run past the end.
    explicit Track(double seconds) : m_mix(static_cast<std::size_t>(seconds * kSoundRate), 0.0) {}

    // A tone from `start` for `length` seconds, frequency gliding from f0 to f1, with a short
    // attack and an exponential fade; `shape` 0 sine, 1 square-ish, 2 saw.
    void tone(double start, double length, double f0, double f1, double gain, int shape = 0,
              double decay = 4.0) {
        // `start` must not be negative, as it is converted to an unsigned index, and `length` must
        // be above 0, as the glide and the envelope divide by it.
        std::size_t from = static_cast<std::size_t>(start * kSoundRate);
        std::size_t count = static_cast<std::size_t>(length * kSoundRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && from + i < m_mix.size(); ++i) {
            double t = static_cast<double>(i) / kSoundRate;
            double f = f0 + (f1 - f0) * (t / length);
            // Phase is accumulated step by step, so the wave stays continuous while the frequency
            // glides; sin(2 * pi * f * t) with a changing f would give the wrong pitch.
            phase += 2.0 * kPi * f / kSoundRate;
            double v = std::sin(phase);
            if (shape == 1) v = std::tanh(4.0 * v);
            // The fraction of the current cycle, stretched to -1..1: 1.25 cycles gives 0.25 and so
            // -0.5.
            if (shape == 2) v = std::fmod(phase / (2.0 * kPi), 1.0) * 2.0 - 1.0;
            m_mix[from + i] += v * gain * envelope(t, length, decay);
        }
    }

    // Noise through a one-pole low-pass (`smooth` 0..1: higher is duller).
    void noise(double start, double length, double gain, double smooth, std::uint32_t seed,
               double decay = 3.0) {
        std::size_t from = static_cast<std::size_t>(start * kSoundRate);
        std::size_t count = static_cast<std::size_t>(length * kSoundRate);
        double low = 0.0;
        // The xorshift steps below would stay at 0 forever from a zero state, so the lowest bit is
        // forced on. Seeds 6 and 7 therefore give the same noise.
        std::uint32_t state = seed | 1u;
        for (std::size_t i = 0; i < count && from + i < m_mix.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            double white = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
            // At `smooth` 0 the white noise passes unchanged; at 0.85 only 15% of each new value
            // gets in; at 1 nothing would.
            low = smooth * low + (1.0 - smooth) * white;
            double t = static_cast<double>(i) / kSoundRate;
            m_mix[from + i] += low * gain * envelope(t, length, decay);
        }
    }

    // Overlapping notes can add up beyond 1, so the mix is clamped before the conversion: 1.3
    // becomes 32000, which still fits 16 bits.
    std::vector<std::int16_t> samples() const {
        std::vector<std::int16_t> out(m_mix.size());
        for (std::size_t i = 0; i < m_mix.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(m_mix[i], -1.0, 1.0) * 32000.0));
        return out;
    }

private:
    // Three factors multiplied: a 5 ms rise, an exponential fall that reaches exp(-decay) at the
    // end, and a 10 ms ramp to zero. With decay 4 the fall alone would still leave about 2%, hence
    // the ramp.
    static double envelope(double t, double length, double decay) {
        const double attack = 0.005;
        double rise = std::min(1.0, t / attack);
        double fall = std::exp(-decay * t / length);
        double tail = std::min(1.0, (length - t) / 0.01);  // no click at the end
        return rise * fall * std::max(0.0, tail);
    }

    std::vector<double> m_mix;
};

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz.
double midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Keywords are tested in order and the first group that matches wins: a name holding both "button"
// and "pop" gets the click. The hash takes the full name, so equal file names in different folders
// can differ in pitch.
std::vector<std::int16_t> effect(const std::string& name) {
    const std::string base = lowerBaseName(name);
    const std::uint32_t h = hashOf(name);
    // Seven steps, from 1.0 to 1.36.
    const double pitch = 1.0 + (h % 7) * 0.06;  // each name a little higher or lower
    if (hasAny(base, {"done", "complete", "levelup", "success", "correct", "coinend", "zing", "aaa"})) {
        Track t(0.7);
        // A major chord played upwards to the octave, from root 72 to 76. Each note starts 0.08 s
        // after the last, and they end between 0.60 and 0.69 s, inside the track.
        const int root = 72 + static_cast<int>(h % 5);
        t.tone(0.00, 0.60, midi(root) * 1.0, midi(root), 0.30);
        t.tone(0.08, 0.55, midi(root + 4), midi(root + 4), 0.28);
        t.tone(0.16, 0.50, midi(root + 7), midi(root + 7), 0.26);
        t.tone(0.24, 0.45, midi(root + 12), midi(root + 12), 0.20);
        return t.samples();
    }
    if (hasAny(base, {"button", "click", "mouse"})) {
        Track t(0.06);
        t.tone(0.0, 0.05, 1800.0 * pitch, 1200.0 * pitch, 0.5, 0, 6.0);
        t.noise(0.0, 0.02, 0.25, 0.3, h, 8.0);
        return t.samples();
    }
    if (hasAny(base, {"pop", "plunger"})) {
        Track t(0.18);
        // Looked at only once "pop" or "plunger" has matched: with "close" in the name the glide
        // falls from 900 to 300 instead of rising.
        bool down = hasAny(base, {"close"});
        t.tone(0.0, 0.16, (down ? 900.0 : 300.0) * pitch, (down ? 300.0 : 900.0) * pitch, 0.5, 0, 3.0);
        return t.samples();
    }
    if (hasAny(base, {"wrong", "lose", "gameover", "hurt", "bomb", "breaking"})) {
        Track t(0.6);
        t.tone(0.0, 0.25, 392.0 * pitch, 370.0 * pitch, 0.35, 1, 2.0);
        t.tone(0.25, 0.35, 294.0 * pitch, 262.0 * pitch, 0.35, 1, 2.0);
        if (hasAny(base, {"bomb"})) t.noise(0.0, 0.5, 0.5, 0.85, h, 4.0);
        return t.samples();
    }
    if (hasAny(base, {"squirt", "swab", "blood", "water", "slime", "blanket", "bandage", "squish", "suture",
                      "wet"})) {
        Track t(0.4);
        // The hash sets the dullness between 0.60 and 0.89, and also seeds the noise.
        t.noise(0.0, 0.38, 0.6, 0.6 + (h % 30) / 100.0, h, 2.5);
        return t.samples();
    }
    if (hasAny(base,
               {"buzz", "electr", "drill", "mechine", "defibri", "light", "xray", "plane", "technology"})) {
        Track t(0.5);
        // A saw with a quieter square-ish tone an octave above; decay 1 keeps the buzz nearly
        // steady.
        t.tone(0.0, 0.48, 110.0 * pitch, 120.0 * pitch, 0.25, 2, 1.0);
        t.tone(0.0, 0.48, 220.0 * pitch, 240.0 * pitch, 0.15, 1, 1.0);
        return t.samples();
    }
    Track t(0.3);
    // The fallback for names without a keyword: a base of 300 to 1199 Hz, then a note at 1.5 times
    // that.
    const double f = 300.0 + (h % 900);
    t.tone(0.00, 0.12, f, f, 0.4, 0, 3.0);
    t.tone(0.12, 0.16, f * 1.5, f * 1.5, 0.35, 0, 3.0);
    return t.samples();
}

// Stands in for a voice without speech: a note from 64 to 71, with a weaker tone at 1.5 times its
// frequency that fades sooner.
std::vector<std::int16_t> softTone(const std::string& name) {
    Track t(0.8);
    const double f = midi(64 + static_cast<int>(hashOf(name) % 8));
    t.tone(0.0, 0.75, f, f, 0.25, 0, 2.0);
    t.tone(0.0, 0.75, f * 1.5, f * 1.5, 0.10, 0, 2.5);
    return t.samples();
}

// Four bars of a gentle arpeggio, quiet, ending where it began so that it loops.
std::vector<std::int16_t> music(const std::string& name) {
    // Four bars of eight steps at 0.25 s make 8 seconds.
    const double beat = 0.25;
    const int bars = 4, steps = 8;
    Track t(bars * steps * beat);
    // Moves the whole piece up by 0 to 4 semitones, so the chords keep their relation to each
    // other.
    const int shift = static_cast<int>(hashOf(name) % 5);
    const int chords[bars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int b = 0; b < bars; ++b) {
        // One bass note under the whole bar, an octave below the chord's first note.
        t.tone(b * steps * beat, steps * beat, midi(chords[b][0] - 12 + shift),
               midi(chords[b][0] - 12 + shift), 0.06, 0, 1.5);
        for (int s = 0; s < steps; ++s) {
            // Steps run through the chord, with the middle three an octave up: before the shift,
            // bar one is 60 64 67 72 76 79 60 64.
            int note = chords[b][s % 3] + (s >= 3 && s < 6 ? 12 : 0) + shift;
            const double start = (b * steps + s) * beat;
            // Notes last 1.8 steps and so overlap the next one. The last starts at 7.75 s and is
            // shortened from 0.45 to 0.25 s, so its fade finishes inside the track instead of
            // being cut at the loop point.
            t.tone(start, std::min(beat * 1.8, bars * steps * beat - start), midi(note), midi(note), 0.07, 0,
                   3.0);
        }
    }
    return t.samples();
}

// Low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 is written as 34
// 12.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<std::uint8_t> out;
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + bytes);
    for (char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    // This size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the data.
    put32(out, 36 + bytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, at 2 bytes per mono sample. This, the 2-byte frame and the 16 bits below
    // must change together if the sample format does.
    put32(out, static_cast<std::uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    put32(out, bytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// The words of a voice are not used here: generateSounds has already tried speech, or had no words
// or no program for it.
std::vector<std::int16_t> synthesize(const SoundSpec& sound) {
    switch (sound.kind) {
        case SoundKind::Music:
            return music(sound.name);
        case SoundKind::Voice:
            return softTone(sound.name);
        case SoundKind::Effect:
        default:
            return effect(sound.name);
    }
}

// Returns the WAV bytes, or nothing with `reason` set. The program writes to a temporary file,
// which is read back after it exits.
std::vector<std::uint8_t> speak(const std::string& espeak, const std::string& words, std::string& reason) {
    // A writable array, because mkstemp replaces the X characters with the name it creates.
    char path[] = "/tmp/placeholders-voice-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        reason = "cannot make a temporary file";
        return {};
    }
    // Only the reserved name is needed, since the child opens the file by path.
    close(fd);
    // Arguments go to the program as they are: the words cannot become options or commands.
    std::vector<std::string> args{espeak, "-v", "en", "-s", "150", "-w", path, "--", words};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must not change or go away before the
    // spawn call. The list must end in a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    std::vector<std::uint8_t> bytes;
    // No shell is involved and PATH is not searched, so `espeak` has to be a path to the program
    // itself.
    if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        reason = "cannot start " + espeak;
    } else {
        int status = 0;
        // A signal can interrupt the wait, so it is retried. Reading before the child has ended
        // could give a partial file.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            reason = espeak + " failed";
        } else {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // 44 bytes is just a plain WAV header, so a file of that size or less holds no
            // samples.
            if (bytes.size() <= 44) {
                reason = espeak + " wrote no sound";
                bytes.clear();
            }
        }
    }
    // Reached after success and failure alike, so the temporary file is not left behind.
    std::remove(path);
    return bytes;
}

std::vector<Output> generateSounds(const std::vector<Manifest>& manifests, const std::string& espeak,
                                   std::vector<Diagnostic>& diagnostics) {
    std::vector<Output> outputs;
    // Shared by all manifests: the first sound to claim a path is made, and a later one is
    // reported against its own manifest and skipped.
    std::set<std::string> seen;
    for (const Manifest& manifest : manifests) {
        for (const SoundSpec& sound : manifest.sounds) {
            if (!seen.insert(sound.path).second) {
                diagnostics.push_back(
                    {manifest.source, sound.line, "sound \"" + sound.path + "\" is made twice"});
                continue;
            }
            Output out;
            out.path = sound.path;
            // With no program given or no words, the voice becomes a tone without a diagnostic;
            // only a failed attempt at speech is reported.
            if (sound.kind == SoundKind::Voice && !sound.words.empty() && !espeak.empty()) {
                std::string reason;
                out.bytes = speak(espeak, sound.words, reason);
                if (out.bytes.empty())
                    diagnostics.push_back(
                        {manifest.source, sound.line, reason + "; \"" + sound.name + "\" is a tone"});
            }
            // Empty bytes mean that speech was not tried or failed, so each sound that gets this
            // far still yields an output.
            if (out.bytes.empty()) out.bytes = encodeWav(synthesize(sound), kSoundRate);
            outputs.push_back(std::move(out));
        }
    }
    return outputs;
}

}  // namespace placeholders
