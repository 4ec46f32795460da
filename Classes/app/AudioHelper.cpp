/*
 * Plays effects and music through the audio engine and adds two things of its own: one repeating
 * loop sound and a queue of sounds played in turn. Loop and queue each run on a scheduler timer
 * bound to this object, so stopping them means removing the timer as well. The volumes are read
 * from storage when the instance is made on first use and written back when they change.
 */
#include "app/AudioHelper.h"

#include "app/DataHelper.h"
#include "app/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "libs/UiSound.h"

using engine::AudioEngine;

AudioHelper* AudioHelper::s_instance = nullptr;

namespace {

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// The toolkit's widgets play their effects through this facade.
[[maybe_unused]] const bool kWidgetsUseFacade = [] {
    // Runs during static initialisation and only hands over a function; the helper itself is not
    // made until a widget plays an effect.
    namespaceQZ::setEffectPlayer(
        [](const std::string& file) { AudioHelper::getInstance()->playSound(file, false); });
    return true;
}();

// A stored volume outside 0 to 1 reads as the nearest end (one that is no number as 1), logged.
float storedVolume(const char* key) {
    const float v = DataHelper::getInstance()->getFloat(key, 1.0f);
    if (v >= 0.f && v <= 1.f) return v;
    const float clamped = v < 0.f ? 0.f : 1.f;
    engine::log("stored value %g of %s is outside 0 to 1; %g is used", static_cast<double>(v), key,
                static_cast<double>(clamped));
    return clamped;
}

}  // namespace

AudioHelper* AudioHelper::getInstance() {
    if (!s_instance) s_instance = new AudioHelper();
    return s_instance;
}

void AudioHelper::destroy() {
    AudioHelper* old = s_instance;
    // Cleared before the release, so getInstance() can't hand out an object that is being
    // destroyed.
    s_instance = nullptr;
    if (old) old->release();
}

AudioHelper::AudioHelper() {
    m_fMusicVolume = storedVolume(StoredKeys::kMusicVolume);
    m_fSoundVolume = storedVolume(StoredKeys::kEffectsVolume);
    AudioEngine::setMusicVolume(m_fMusicVolume);
    AudioEngine::setEffectsVolume(m_fSoundVolume);
}

AudioHelper::~AudioHelper() {
    DataHelper::getInstance()->setFloat(StoredKeys::kMusicVolume, m_fMusicVolume);
    DataHelper::getInstance()->setFloat(StoredKeys::kEffectsVolume, m_fSoundVolume);
    // The timers' closures hold this object's address and must not outlive it.
    if (auto* s = scheduler()) s->unscheduleAllForTarget(this);
}

unsigned int AudioHelper::playSound(std::string file, bool loop) {
    // With the volume at 0 nothing is started and the id is 0, which stopSounds() takes as no
    // sound.
    if (!(m_fSoundVolume > 0.f)) return 0;
    return AudioEngine::playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void AudioHelper::preloadSound(const std::string& file) { AudioEngine::preloadEffect(file); }
void AudioHelper::unloadSound(const std::string& file) { AudioEngine::unloadEffect(file); }
void AudioHelper::stopSound(unsigned int soundId) { AudioEngine::stopEffect(soundId); }
void AudioHelper::pauseSound(unsigned int soundId) { AudioEngine::pauseEffect(soundId); }
void AudioHelper::resumeSound(unsigned int soundId) { AudioEngine::resumeEffect(soundId); }

// Stopping the engine's effects is not enough: the timers of the queue and the loop would soon
// start new ones.
void AudioHelper::stopAllSound() {
    AudioEngine::stopAllEffects();
    stopSounds();
    stopLoopSound();
}

// Asking for the piece that is already playing changes nothing, so it is not restarted when a
// scene asks for it again. At volume 0 the request is noted, but whatever plays is stopped.
void AudioHelper::playMusic(std::string file, bool loop) {
    m_sRequestedMusic = file;
    if (!(m_fMusicVolume > 0.f)) {
        if (AudioEngine::isMusicPlaying()) AudioEngine::stopMusic(false);
        return;
    }
    if (m_sCurrentMusic == m_sRequestedMusic && AudioEngine::isMusicPlaying()) return;
    if (m_sCurrentMusic != m_sRequestedMusic) {
        m_sCurrentMusic = m_sRequestedMusic;
        if (AudioEngine::isMusicPlaying()) AudioEngine::stopMusic(false);
    }
    AudioEngine::playMusic(m_sRequestedMusic, loop);
}

// Both names are forgotten, so a later request for the same file starts it afresh.
void AudioHelper::stopMusic() {
    m_sCurrentMusic.clear();
    m_sRequestedMusic.clear();
    AudioEngine::stopMusic(false);
}

void AudioHelper::preloadMusic(const std::string& file) { AudioEngine::preloadMusic(file); }

// Going down to 0 stops the music. Raising the volume again does not start it; that takes another
// playMusic().
void AudioHelper::changeMusicVolume(float volume) {
    if (volume == m_fMusicVolume) return;
    m_fMusicVolume = volume;
    AudioEngine::setMusicVolume(volume);
    if (!(volume > 0.f) && AudioEngine::isMusicPlaying()) AudioEngine::stopMusic(false);
    DataHelper::getInstance()->setFloat(StoredKeys::kMusicVolume, volume);
}

void AudioHelper::changeSoundVolume(float volume) {
    if (volume == m_fSoundVolume) return;
    m_fSoundVolume = volume;
    AudioEngine::setEffectsVolume(volume);
    DataHelper::getInstance()->setFloat(StoredKeys::kEffectsVolume, volume);
}

void AudioHelper::reset() {
    changeMusicVolume(1.0f);
    changeSoundVolume(1.0f);
}

// With no loop active the file sounds at once and then count more times, so a count of 3 gives
// four plays. Replacing another file's loop skips the first play, and the same count gives three,
// from the first tick on. For the file already looping only the count is renewed.
void AudioHelper::playLoopSound(const std::string& file, float interval, int count) {
    if (m_bLoopActive && file == m_sLoopFile) {
        m_iLoopRepeatsLeft = count;
        m_bLoopPaused = false;
        return;  // the running timer keeps its phase
    }
    if (m_bLoopActive) {
        stopLoopSound();  // ends the old loop; what already sounds goes on
    } else {
        playSound(file, false);
    }
    // Set after stopLoopSound(), which resets these same fields.
    m_iLoopRepeatsLeft = count;
    m_sLoopFile = file;
    m_bLoopActive = true;
    m_bLoopPaused = false;
    if (auto* s = scheduler()) {
        s->schedule([this](float dt) { onLoopTick(dt); }, this, interval, engine::Scheduler::REPEAT_FOREVER, 0.f,
                    false, kLoopKey);
    }
}

// Paused ticks use up no repeats. When the count reaches 0 the timer goes on silently and the loop
// still counts as active, so a renewed count is heard from the next tick.
void AudioHelper::onLoopTick(float) {
    if (m_bLoopPaused) return;
    if (m_iLoopRepeatsLeft > 0) {
        --m_iLoopRepeatsLeft;
        playSound(m_sLoopFile, false);
    }
}

void AudioHelper::stopLoopSound() {
    m_iLoopRepeatsLeft = 0;
    m_bLoopActive = false;
    m_bLoopPaused = false;
    m_sLoopFile.clear();
    if (auto* s = scheduler()) s->unschedule(kLoopKey, this);
}

void AudioHelper::resumeLoopSound() { m_bLoopPaused = false; }

// New entries join the end of a running queue. An empty list given while nothing runs goes
// straight to the end callback.
void AudioHelper::playSounds(const std::vector<_SoundEffect>& sounds) {
    m_soundQueue.insert(m_soundQueue.end(), sounds.begin(), sounds.end());
    if (!m_bQueueRunning) doPlaySounds();
}

// Plays one entry and sets a timer for the next call. Two entries with delays 1 and 2 sound at 0 s
// and 1 s, and the end callback comes at 3 s, after the last delay.
void AudioHelper::doPlaySounds() {
    engine::Scheduler* s = scheduler();
    if (m_soundQueue.empty()) {
        m_bQueueRunning = false;
        if (s) s->unschedule(kSequenceKey, this);
        if (m_soundsEndCallback) {
            // Cleared before it runs, so that it runs once and may set the next one.
            std::function<void()> callback = std::move(m_soundsEndCallback);
            m_soundsEndCallback = nullptr;
            callback();
        }
        return;
    }
    m_bQueueRunning = true;
    _SoundEffect entry = m_soundQueue.front();
    m_soundQueue.pop_front();
    // An entry without a file is a plain pause of its delay.
    if (!entry.file.empty()) m_uCurrentQueuedSoundId = playSound(entry.file, false);
    if (s) {
        s->schedule(
            [this](float) {
                AudioHelper* self = this;  // the closure goes with its timer
                // Removed first so that doPlaySounds() can schedule the next entry under the same
                // key.
                scheduler()->unschedule(kSequenceKey, self);
                self->doPlaySounds();
            },
            this, entry.delay, 0, 0.f, false, kSequenceKey);
    }
}

// The end callback is neither run nor dropped here; it stays set for the end of a later queue.
void AudioHelper::stopSounds() {
    if (m_uCurrentQueuedSoundId != 0) AudioEngine::stopEffect(m_uCurrentQueuedSoundId);
    m_soundQueue.clear();
    m_bQueueRunning = false;
    if (auto* s = scheduler()) s->unschedule(kSequenceKey, this);
}

void AudioHelper::setSoundsEndCallback(const std::function<void()>& callback) { m_soundsEndCallback = callback; }
