#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;

// One call made to the audio engine, as recorded.
//   op:    the operation's name, as the functions below are named ("playEffect", "stopMusic", ...)
//   file:  the file it names, if any
//   loop:  the loop flag of playEffect / playMusic
//   id:    the effect id it returned (playEffect) or was given (stop/pause/resumeEffect)
//   value: gain for playEffect, the volume for set*Volume, 1 for stopMusic(releaseData = true)
//   path:  the sound file found for `file` (see soundFilePath), empty when there is none
struct AudioCall {
    std::string op;
    std::string file;
    std::string path;
    bool loop = false;
    unsigned id = 0;
    float value = 0.f;
};

// The audio engine. Every call is recorded (and passed to the observer) so that tests and the
// desktop trace can read what the game asked for. Without a backend (headless runs, tests)
// nothing sounds; with one (the window host's mixer) the calls are also played. Either way a
// missing file behaves exactly like a present one and nothing fails: the file is looked up, a
// missing one is logged once, and the backend is not asked to play it.
//
// Effects get fresh ids from 1 upward; 0 is never an effect id, so callers can keep 0 for
// "nothing played". An empty file name plays nothing and returns 0 (still recorded).
// The music channel keeps one current track: playing, paused or stopped.
class AudioEngine {
public:
    // Effects.
    static unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                               float gain = 1.f);
    static void stopEffect(unsigned id);
    static void pauseEffect(unsigned id);
    static void resumeEffect(unsigned id);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void preloadEffect(const std::string& file);
    static void unloadEffect(const std::string& file);
    // Clamped to 0..1.
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();
    // True between playEffect and its stop or pause (headless effects never end by themselves;
    // only the latest 1024 are tracked).
    static bool isEffectPlaying(unsigned id);

    // Music.
    static void playMusic(const std::string& file, bool loop = true);
    // releaseData false keeps the track loaded for a later play.
    static void stopMusic(bool releaseData = false);
    static void pauseMusic();
    static void resumeMusic();
    static void preloadMusic(const std::string& file);
    // False while paused or stopped.
    static bool isMusicPlaying();
    // The track last started (empty before any).
    static std::string getCurrentMusic();
    static void setMusicVolume(float volume);
    static float getMusicVolume();

    // The record of every call since the start or the last clearCalls() (the latest 100000).
    static std::vector<AudioCall> calls();
    static void clearCalls();
    // Called for every recorded call, after it took effect, on the caller's thread.
    static void setCallObserver(std::function<void(const AudioCall&)> observer);

    // Back to the start state: no effects, no music, volumes 1, ids from 1, empty record, missing
    // files logged again. The backend stays.
    static void reset();

    // The file that plays for a sound name: the name itself when the asset pack has it, else the
    // same name with ".wav", then ".ogg", in place of its extension (the generated placeholder
    // sounds stand in for the ".mp3" files the game names). Empty when none exists.
    static std::string soundFilePath(const std::string& name);

    // Installs the backend that plays the calls (null: silent). It is given the current volumes
    // at once; music and effects already running are not replayed.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static bool hasBackend();
};

}  // namespace engine
