#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture2D;

// Textures by key (the resolved file path). Engine thread only, except the decoding worker.
//
// Async loads: the picture is decoded on a worker thread; the completion runs on the engine
// thread from the HandOffQueue at the start of a frame, in request order, exactly once per
// request whether it succeeded or not (a null texture on failure). The callback, and whatever
// it captures (callers capture a RefPtr to stay alive), is kept until it has run and then
// destroyed on the engine thread.
class TextureCache {
public:
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();
    // Drops every texture and pending request (their callbacks never run). Tests and shutdown.
    static void destroyInstance();

    // Loads synchronously, or returns the cached texture. A missing or damaged picture logs once
    // per path and returns null.
    Texture2D* addImage(const std::string& path);
    // Wraps an already decoded image under `key` (returns the cached texture when the key exists).
    Texture2D* addImage(Image* image, const std::string& key);
    void addImageAsync(const std::string& path, Callback callback);
    // Forgets the callbacks of pending requests for `path` (the load still completes into the cache).
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();

    // The cached texture for a path as given or resolved; null when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;
    bool reloadTexture(const std::string& path);

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Frees the textures nobody else holds (sprites, frames and render textures retain theirs).
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }
    std::string getCachedTextureInfo() const;

    // Deterministic mode: no thread; each async request decodes when made and completes at the
    // next frame's hand-off.
    void setSynchronousForTests(bool synchronous);
    bool isSynchronousForTests() const { return m_synchronous; }
    // Blocks until the worker has decoded every queued request and handed it off (the completions
    // themselves still run at the next hand-off drain). Host and tests only.
    void waitForAsyncDecodes();
    // Requests made and not yet completed.
    std::size_t pendingAsyncCount() const { return m_requests.size(); }

    ~TextureCache();

private:
    TextureCache();
    struct Request;
    struct Decoded;
    struct Worker;

    std::string resolve(const std::string& path) const;
    Texture2D* insert(const std::string& key, Texture2D* texture);
    void logMissingOnce(const std::string& path, const std::string& why);
    void onDecoded(unsigned long id, std::shared_ptr<Decoded> decoded);
    // Posts a hand-off that completes what is ready (no-op once this cache is gone).
    void postCompletion();
    // Runs the completions of finished requests at the front of the queue, in order.
    void completeReady();
    void startWorker();

    std::map<std::string, Texture2D*> m_textures;  // retained
    std::deque<std::unique_ptr<Request>> m_requests;
    std::vector<std::string> m_loggedMissing;
    unsigned long m_nextRequestId = 1;
    bool m_synchronous = false;
    bool m_completing = false;
    std::unique_ptr<Worker> m_worker;
    // Hand-offs hold a weak reference: they do nothing after the cache is destroyed.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
