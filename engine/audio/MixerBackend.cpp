/*
 * Turns effect and music requests into SDL_mixer calls. Effects are found again through a table
 * that maps each mixer channel to the effect id last started on it, and music uses a single track
 * slot. Loaded effect chunks are cached by path, and paths that failed are remembered so that they
 * are not tried again. The public overrides take the mutex, while the private helpers expect it to
 * be held already.
 */
#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;

// Maps 0..1 to SDL_mixer's 0..128 scale, so 0.5 gives 64; values outside are clamped.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); running silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        log("audio: the mixer did not open (%s); running silent", Mix_GetError());
        // A failed open undoes the steps before it, in reverse order.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    int channels = Mix_AllocateChannels(kChannels);
    // Sized by the channels really allocated, as both tables are indexed by channel number; id 0
    // marks a channel not used yet.
    backend->m_channelIds.assign(static_cast<std::size_t>(std::max(channels, 0)), 0u);
    backend->m_channelGains.assign(backend->m_channelIds.size(), 1.f);
    log("audio: mixer open, %d channels", channels);
    return backend;
}

MixerBackend::~MixerBackend() {
    // Playback stops first because channels and the music still point at the data freed below, and
    // the mixer closes only after that data is gone.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    freeMusic();
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunk(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    // The set of failures is shared with music(), so a path that failed in one is refused by the
    // other as well.
    if (m_failed.count(path)) return nullptr;
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) {
        m_failed.insert(path);
        log("audio: cannot read the sound \"%s\" (%s); it plays nothing", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks[path] = loaded;
    return loaded;
}

Mix_Music* MixerBackend::music(const std::string& path) {
    // The same track again reuses the loaded data and does not interrupt it here.
    if (m_music && m_musicPath == path) return m_music;
    if (m_failed.count(path)) return nullptr;
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        m_failed.insert(path);
        log("audio: cannot read the music \"%s\" (%s); it plays nothing", path.c_str(), Mix_GetError());
        return nullptr;
    }
    // The old track goes only once the new one has loaded, so a failed load leaves the slot
    // untouched.
    Mix_HaltMusic();
    freeMusic();
    m_music = loaded;
    m_musicPath = path;
    return loaded;
}

void MixerBackend::freeMusic() {
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicPath.clear();
}

int MixerBackend::channelOf(unsigned id) const {
    // Unused channels hold id 0, so searching for 0 would match one of them.
    if (id == 0) return -1;
    // An id stays in the table after its sound ends, hence the Mix_Playing check; a paused channel
    // still counts as playing, so it can be resumed.
    for (std::size_t c = 0; c < m_channelIds.size(); ++c)
        if (m_channelIds[c] == id) return Mix_Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
    return -1;
}

void MixerBackend::applyChannelVolume(int channel) {
    // The two factors multiply: volume 0.5 with gain 0.5 is 0.25, or 32 of 128.
    Mix_Volume(channel, mixVolume(m_effectsVolume * m_channelGains[static_cast<std::size_t>(channel)]));
}

void MixerBackend::playEffect(unsigned id, const std::string& path, bool loop, float gain) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_Chunk* sound = chunk(path);
    if (!sound) return;
    // Channel -1 takes the first free one; the loop argument counts repeats, so 0 plays once and
    // -1 repeats without end.
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= m_channelIds.size()) return;  // all channels busy
    // Replaces the id of an earlier effect, which from now on is no longer found.
    m_channelIds[static_cast<std::size_t>(channel)] = id;
    m_channelGains[static_cast<std::size_t>(channel)] = gain;
    // A channel keeps its volume between sounds, so the previous effect's level must be
    // overwritten.
    applyChannelVolume(channel);
}

void MixerBackend::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerBackend::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void MixerBackend::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void MixerBackend::stopAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_HaltChannel(-1);
}

void MixerBackend::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_Pause(-1);
}

void MixerBackend::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_Resume(-1);
}

void MixerBackend::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    chunk(path);
}

void MixerBackend::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) return;
    // A chunk may not be freed while a channel plays it.
    for (std::size_t c = 0; c < m_channelIds.size(); ++c)
        if (Mix_GetChunk(static_cast<int>(c)) == it->second) Mix_HaltChannel(static_cast<int>(c));
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void MixerBackend::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effectsVolume = volume;
    // Every channel is recomputed from its own gain, so sounds already running change too.
    for (std::size_t c = 0; c < m_channelIds.size(); ++c) applyChannelVolume(static_cast<int>(c));
}

void MixerBackend::playMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_Music* track = music(path);
    if (!track) {
        // The earlier track must not play on when the requested one cannot be loaded.
        Mix_HaltMusic();
        return;
    }
    // Here 1 is a number of plays, unlike the repeat count of Mix_PlayChannel; -1 loops without
    // end.
    Mix_PlayMusic(track, loop ? -1 : 1);
}

void MixerBackend::stopMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_HaltMusic();
    // Freed only after the halt; otherwise it stays in the slot and the next play of the same path
    // needs no load.
    if (releaseData) freeMusic();
}

void MixerBackend::pauseMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_PauseMusic();
}

void MixerBackend::resumeMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_ResumeMusic();
}

void MixerBackend::preloadMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The one track slot: preloading never interrupts the track that plays.
    if (!Mix_PlayingMusic()) music(path);
}

void MixerBackend::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Mix_VolumeMusic(mixVolume(volume));
}

}  // namespace engine
