#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

// One entry of a queued sound sequence: the effect (an empty file is a pure pause) and the
// seconds from its start to the start of the next entry.
struct _SoundEffect {
    _SoundEffect(const std::string& f, float d) : file(f), delay(d) {}

    std::string file;
    float delay;
};

// The sound facade of the scenes: one music track, effects, a timed loop sound and a queued
// sequence of effects. No effect plays while the effects volume is 0; muted music never starts.
// The two volumes are read from DataHelper when the facade is created and stored when it is
// destroyed (and at each change). Engine thread only; timers run on the director's scheduler.
class AudioHelper : public engine::Ref {
public:
    static AudioHelper* getInstance();
    // Deletes the instance (storing both volumes); the next getInstance() makes a new one.
    static void destroy();

    // The engine's effect id, or 0 (nothing played) while the effects volume is not above 0.
    unsigned int playSound(std::string file, bool loop = false);
    void preloadSound(const std::string& file);
    void unloadSound(const std::string& file);
    void stopSound(unsigned int soundId);
    void pauseSound(unsigned int soundId);
    void resumeSound(unsigned int soundId);
    // Every effect, the sequence and the loop sound; not the music.
    void stopAllSound();

    // A playing track of the same file is not restarted; another track is stopped first.
    void playMusic(std::string file, bool loop = true);
    // Stops the music, keeping its data loaded.
    void stopMusic();
    void preloadMusic(const std::string& file);
    void changeMusicVolume(float volume);
    void changeSoundVolume(float volume);
    // Both volumes back to 1.
    void reset();
    float getMusicVolume() const { return m_fMusicVolume; }
    float getSoundVolume() const { return m_fSoundVolume; }

    // Plays file now (unless a loop of it runs already), then again every interval seconds while
    // repeats are left; each call sets the repeats left to count. Another file's loop is ended
    // and the new file waits for its first tick.
    void playLoopSound(const std::string& file, float interval, int count);
    void stopLoopSound();
    void resumeLoopSound();

    // Appends the entries; an idle sequence starts at once.
    void playSounds(const std::vector<_SoundEffect>& sounds);
    // One step of the sequence.
    void doPlaySounds();
    // Stops the effect the sequence played last and empties the sequence; the end callback stays.
    void stopSounds();
    // Runs once, when the next sequence runs empty.
    void setSoundsEndCallback(const std::function<void()>& callback);

    static constexpr const char* kLoopKey = "QZAudioHelper::playLoopSound";
    static constexpr const char* kSequenceKey = "QZAudioHelper::doPlaySounds";

private:
    AudioHelper();
    ~AudioHelper() override;
    void onLoopTick(float dt);

    float m_fMusicVolume = 1.f;
    float m_fSoundVolume = 1.f;
    std::string m_sCurrentMusic;
    std::string m_sRequestedMusic;
    std::string m_sLoopFile;
    bool m_bLoopPaused = false;
    bool m_bLoopActive = false;
    int m_iLoopRepeatsLeft = 0;
    std::list<_SoundEffect> m_soundQueue;
    bool m_bQueueRunning = false;
    unsigned int m_uCurrentQueuedSoundId = 0;
    std::function<void()> m_soundsEndCallback;

    static AudioHelper* s_instance;
};
