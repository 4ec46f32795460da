#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Plays the audio engine's calls through SDL_mixer: effects on mixer channels (each effect id on
// the channel it was given, until that channel plays another effect), one music track. Sound
// files are loaded on first use and kept; a file that cannot be loaded is logged once and plays
// nothing.
class MixerBackend : public AudioBackend {
public:
    // Opens the audio device; null (logged) when there is none.
    static std::unique_ptr<MixerBackend> open();
    ~MixerBackend() override;

    void playEffect(unsigned id, const std::string& path, bool loop, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadMusic(const std::string& path) override;
    void setMusicVolume(float volume) override;

private:
    MixerBackend() = default;
    Mix_Chunk* chunk(const std::string& path);
    Mix_Music* music(const std::string& path);
    // The channel playing that effect id, or -1.
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);
    void freeMusic();

    std::mutex m_mutex;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::set<std::string> m_failed;
    std::vector<unsigned> m_channelIds;  // effect id per channel, 0 when none
    std::vector<float> m_channelGains;
    float m_effectsVolume = 1.f;
    Mix_Music* m_music = nullptr;
    std::string m_musicPath;
};

}  // namespace engine
