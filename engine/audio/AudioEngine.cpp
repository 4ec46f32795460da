/*
 * Keeps one process-wide record of what the game asked of its sound and, when a backend is
 * installed, plays it too. A typical operation locks the shared state, updates it, looks up the
 * sound file, tells the backend and then hands a description of the call to record(), which stores
 * it, unlocks and runs the observer. The playing and paused answers come from this state and not
 * from the backend, so they are the same with or without sound. The mutex is not recursive, so
 * code that holds it must not call a public method that locks.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Paused can be reached from Playing alone, so a resume after a stop starts nothing.
enum class MusicState { Stopped, Playing, Paused };

// Bounds that keep a long session's memory flat; far above what a test or a scene uses.
constexpr std::size_t kMaxCalls = 100000;
constexpr std::size_t kMaxEffects = 1024;

struct Effect {
    bool loop = false;
    bool paused = false;
};

// All the state behind the static methods; every field is read and written under the mutex.
struct AudioState {
    std::mutex mutex;
    // A deque, so that the oldest call can be dropped cheaply from the front.
    std::deque<AudioCall> calls;
    std::function<void(const AudioCall&)> observer;
    std::map<unsigned, Effect> effects;  // by id, oldest first
    std::set<std::string> preloaded;
    // The id the next effect gets; it must not be 0, which means that nothing played.
    unsigned nextId = 1;
    float effectsVolume = 1.f;
    float musicVolume = 1.f;
    // The name as the game gave it, not the resolved path; it outlives a stop that does not
    // release the data.
    std::string music;
    MusicState musicState = MusicState::Stopped;
    std::set<std::string> reportedMissing;
    std::unique_ptr<AudioBackend> backend;
};

AudioState& state() {
    // Built on first use, which C++ makes thread-safe, so calls made during static initialization
    // find it ready.
    static AudioState s;
    return s;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Records the call; the observer runs outside the lock so that it may call back in.
void record(std::unique_lock<std::mutex>& lock, AudioCall call) {
    AudioState& s = state();
    // Stored as a copy because the observer below gets the same call after the lock is gone, when
    // the stored one may already have been dropped or cleared.
    s.calls.push_back(call);
    if (s.calls.size() > kMaxCalls) s.calls.pop_front();
    // Copied while locked, so another thread may replace the observer while this copy runs.
    auto observer = s.observer;
    // The caller's lock is released here, so record() has to be its last use of the shared state.
    lock.unlock();
    if (observer) observer(call);
}

AudioCall makeCall(const char* op, const std::string& file = std::string(), bool loop = false,
                   unsigned id = 0, float value = 0.f) {
    AudioCall c;
    c.op = op;
    c.file = file;
    c.loop = loop;
    c.id = id;
    c.value = value;
    return c;
}

// The file for a named sound, under the lock; a missing one is logged the first time.
std::string findSound(AudioState& s, const std::string& name) {
    if (name.empty()) return std::string();
    // Safe to call with the mutex held, since soundFilePath takes no lock on this state.
    std::string path = AudioEngine::soundFilePath(name);
    // insert().second is true only when the name was not in the set yet, which limits the log to
    // one line per name until reset().
    if (path.empty() && s.reportedMissing.insert(name).second)
        log("audio: no sound file for \"%s\"; it plays nothing", name.c_str());
    return path;
}

}  // namespace

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    unsigned id = 0;
    // An empty name skips the bookkeeping and keeps id 0, but the call is still recorded below.
    if (!file.empty()) {
        id = s.nextId++;
        // Unsigned overflow wraps to 0, so the counter steps over it and continues at 1.
        if (s.nextId == 0) s.nextId = 1;
        // Makes room before the insert, so the map never exceeds kMaxEffects entries.
        if (s.effects.size() >= kMaxEffects) {
            // Headless one-shot effects never end by themselves: forget the oldest one.
            auto old = std::find_if(s.effects.begin(), s.effects.end(),
                                    [](const auto& e) { return !e.second.loop; });
            // With nothing but looping effects tracked, the oldest of those goes instead. Only the
            // bookkeeping is dropped; the backend gets no stop for it.
            s.effects.erase(old != s.effects.end() ? old : s.effects.begin());
        }
        s.effects[id] = Effect{loop, false};
    }
    AudioCall call = makeCall("playEffect", file, loop, id, gain);
    call.path = findSound(s, file);
    // The id is handed out even when no file was found, so callers see the same result for a
    // missing sound; only the backend is left out.
    if (s.backend && !call.path.empty()) s.backend->playEffect(id, call.path, loop, gain);
    record(lock, std::move(call));
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // An unknown or already stopped id erases nothing, yet the call still goes to the backend and
    // the record.
    s.effects.erase(id);
    if (s.backend) s.backend->stopEffect(id);
    record(lock, makeCall("stopEffect", std::string(), false, id));
}

void AudioEngine::pauseEffect(unsigned id) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    auto it = s.effects.find(id);
    // An id that is not tracked is left alone; looking it up with [] would create an effect that
    // never played.
    if (it != s.effects.end()) it->second.paused = true;
    if (s.backend) s.backend->pauseEffect(id);
    record(lock, makeCall("pauseEffect", std::string(), false, id));
}

void AudioEngine::resumeEffect(unsigned id) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    auto it = s.effects.find(id);
    if (it != s.effects.end()) it->second.paused = false;
    if (s.backend) s.backend->resumeEffect(id);
    record(lock, makeCall("resumeEffect", std::string(), false, id));
}

void AudioEngine::stopAllEffects() {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // nextId keeps counting, so an id from before the stop does not come to mean a new effect.
    s.effects.clear();
    if (s.backend) s.backend->stopAllEffects();
    record(lock, makeCall("stopAllEffects"));
}

void AudioEngine::pauseAllEffects() {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (auto& e : s.effects) e.second.paused = true;
    if (s.backend) s.backend->pauseAllEffects();
    record(lock, makeCall("pauseAllEffects"));
}

void AudioEngine::resumeAllEffects() {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (auto& e : s.effects) e.second.paused = false;
    if (s.backend) s.backend->resumeAllEffects();
    record(lock, makeCall("resumeAllEffects"));
}

void AudioEngine::preloadEffect(const std::string& file) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // The set holds the names as given, which is also what unloadEffect erases by.
    if (!file.empty()) s.preloaded.insert(file);
    AudioCall call = makeCall("preloadEffect", file);
    call.path = findSound(s, file);
    if (s.backend && !call.path.empty()) s.backend->preloadEffect(call.path);
    record(lock, std::move(call));
}

void AudioEngine::unloadEffect(const std::string& file) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.preloaded.erase(file);
    if (s.backend) {
        // Uses soundFilePath and not findSound, so unloading a missing sound logs nothing.
        std::string path = AudioEngine::soundFilePath(file);
        if (!path.empty()) s.backend->unloadEffect(path);
    }
    record(lock, makeCall("unloadEffect", file));
}

void AudioEngine::setEffectsVolume(float volume) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Clamped before it is stored, so the state, the backend and the record agree: 1.5 becomes 1
    // in all three.
    s.effectsVolume = clamp01(volume);
    if (s.backend) s.backend->setEffectsVolume(s.effectsVolume);
    record(lock, makeCall("setEffectsVolume", std::string(), false, 0, s.effectsVolume));
}

float AudioEngine::getEffectsVolume() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().effectsVolume;
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().effects.find(id);
    // A looping and a one-shot effect count alike: tracked and not paused is playing.
    return it != state().effects.end() && !it->second.paused;
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // An empty name leaves the current track and its state as they were.
    if (!file.empty()) {
        s.music = file;
        // Set before the file is looked up, so a track without a file still counts as playing.
        s.musicState = MusicState::Playing;
    }
    AudioCall call = makeCall("playMusic", file, loop);
    call.path = findSound(s, file);
    if (s.backend && !file.empty()) {
        // A track that cannot play leaves the channel silent, as the state says it changed.
        if (call.path.empty())
            s.backend->stopMusic(false);
        else
            s.backend->playMusic(call.path, loop);
    }
    record(lock, std::move(call));
}

void AudioEngine::stopMusic(bool releaseData) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Without releaseData the name stays, so getCurrentMusic() still returns the stopped track.
    s.musicState = MusicState::Stopped;
    if (releaseData) s.music.clear();
    if (s.backend) s.backend->stopMusic(releaseData);
    record(lock, makeCall("stopMusic", std::string(), false, 0, releaseData ? 1.f : 0.f));
}

void AudioEngine::pauseMusic() {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Pausing stopped music must not make it Paused, or a later resume would report it as playing.
    if (s.musicState == MusicState::Playing) s.musicState = MusicState::Paused;
    if (s.backend) s.backend->pauseMusic();
    // Records the current track's name, since the caller passes none.
    record(lock, makeCall("pauseMusic", s.music));
}

void AudioEngine::resumeMusic() {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.musicState == MusicState::Paused) s.musicState = MusicState::Playing;
    if (s.backend) s.backend->resumeMusic();
    record(lock, makeCall("resumeMusic", s.music));
}

void AudioEngine::preloadMusic(const std::string& file) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    AudioCall call = makeCall("preloadMusic", file);
    call.path = findSound(s, file);
    if (s.backend && !call.path.empty()) s.backend->preloadMusic(call.path);
    record(lock, std::move(call));
}

bool AudioEngine::isMusicPlaying() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().musicState == MusicState::Playing;
}

std::string AudioEngine::getCurrentMusic() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().music;
}

void AudioEngine::setMusicVolume(float volume) {
    AudioState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.musicVolume = clamp01(volume);
    if (s.backend) s.backend->setMusicVolume(s.musicVolume);
    record(lock, makeCall("setMusicVolume", std::string(), false, 0, s.musicVolume));
}

float AudioEngine::getMusicVolume() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().musicVolume;
}

std::vector<AudioCall> AudioEngine::calls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // A copy, so the caller can walk it while new calls come in.
    return std::vector<AudioCall>(state().calls.begin(), state().calls.end());
}

void AudioEngine::clearCalls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().calls.clear();
}

void AudioEngine::setCallObserver(std::function<void(const AudioCall&)> observer) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().observer = std::move(observer);
}

void AudioEngine::reset() {
    // Nothing is recorded here and the observer is not called; the observer itself stays
    // installed.
    AudioState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
    s.effects.clear();
    s.preloaded.clear();
    s.nextId = 1;
    s.effectsVolume = 1.f;
    s.musicVolume = 1.f;
    s.music.clear();
    s.musicState = MusicState::Stopped;
    s.reportedMissing.clear();
    // The backend is brought to the same start state, or old sounds would go on under a state that
    // says nothing plays.
    if (s.backend) {
        s.backend->stopAllEffects();
        s.backend->stopMusic(true);
        s.backend->setEffectsVolume(1.f);
        s.backend->setMusicVolume(1.f);
    }
}

std::string AudioEngine::soundFilePath(const std::string& name) {
    if (name.empty()) return std::string();
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (!path.empty()) return path;
    std::size_t slash = name.find_last_of('/');
    std::size_t dot = name.find_last_of('.');
    // A dot counts as an extension only after the last slash: "sfx/hit.mp3" gives "sfx/hit", while
    // "v1.2/hit" stays whole instead of being cut to "v1".
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? name.substr(0, dot)
                           : name;
    // The order matters when both exist: for "sfx/hit.mp3" the file "sfx/hit.wav" wins over
    // "sfx/hit.ogg".
    for (const char* ext : {".wav", ".ogg"}) {
        path = files->fullPathForFilename(stem + ext);
        if (!path.empty()) return path;
    }
    return std::string();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.backend = std::move(backend);
    if (s.backend) {
        // Volumes may have been set while no backend was there, so a new one has to catch up.
        s.backend->setEffectsVolume(s.effectsVolume);
        s.backend->setMusicVolume(s.musicVolume);
    }
}

bool AudioEngine::hasBackend() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().backend != nullptr;
}

}  // namespace engine
