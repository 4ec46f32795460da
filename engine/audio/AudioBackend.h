#pragma once

#include <string>

namespace engine {

// What makes the sound the audio engine records. The engine hands it resolved file paths (never
// empty) and its own effect ids; the backend keeps no record and reports nothing back, so the
// engine behaves the same with a backend or without one. Calls arrive one at a time.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playEffect(unsigned id, const std::string& path, bool loop, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
