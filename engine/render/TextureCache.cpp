#include "engine/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/base/HandOffQueue.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ResourcePath.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

TextureCache* s_instance = nullptr;

}  // namespace

struct TextureCache::Decoded {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    std::string error;
    bool ok = false;
};

struct TextureCache::Request {
    unsigned long id = 0;
    std::string path;  // as asked
    std::string key;   // resolved path; empty when the file is missing
    Callback callback;
    bool ready = false;
    RefPtr<Texture2D> texture;          // set when the texture was already cached
    std::shared_ptr<Decoded> decoded;  // set by the decoder
};

// One decoding thread, fed in request order; results reach the engine thread as hand-offs.
struct TextureCache::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::pair<unsigned long, std::string>> jobs;
    bool busy = false;
    bool stop = false;
    std::thread thread;

    void run(std::weak_ptr<int> alive) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (stop) return;
            auto job = jobs.front();
            jobs.pop_front();
            busy = true;
            lock.unlock();
            auto decoded = std::make_shared<Decoded>();
            decoded->ok = Image::decodeFile(job.second, decoded->rgba, decoded->width, decoded->height, decoded->error);
            unsigned long id = job.first;
            HandOffQueue::getInstance()->post([alive, id, decoded] {
                if (alive.lock() && s_instance) s_instance->onDecoded(id, decoded);
            });
            lock.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

TextureCache* TextureCache::getInstance() {
    if (!s_instance) s_instance = new TextureCache();
    return s_instance;
}

void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    m_alive.reset();
    if (m_worker) {
        {
            std::lock_guard<std::mutex> lock(m_worker->mutex);
            m_worker->stop = true;
        }
        m_worker->wake.notify_all();
        m_worker->thread.join();
    }
    m_requests.clear();
    removeAllTextures();
    if (s_instance == this) s_instance = nullptr;
}

std::string TextureCache::resolve(const std::string& path) const { return resolveResourcePath(path); }

void TextureCache::logMissingOnce(const std::string& path, const std::string& why) {
    if (std::find(m_loggedMissing.begin(), m_loggedMissing.end(), path) != m_loggedMissing.end()) return;
    m_loggedMissing.push_back(path);
    log("TextureCache: cannot load picture \"%s\": %s", path.c_str(), why.c_str());
}

Texture2D* TextureCache::insert(const std::string& key, Texture2D* texture) {
    texture->setPath(key);
    texture->retain();
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        m_textures.emplace(key, texture);
    }
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = resolve(path);
    if (key.empty()) {
        logMissingOnce(path, "file not found");
        return nullptr;
    }
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    Decoded d;
    if (!Image::decodeFile(key, d.rgba, d.width, d.height, d.error)) {
        logMissingOnce(path, d.error);
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithData(d.rgba.data(), d.width, d.height)) {
        delete texture;
        logMissingOnce(path, "invalid picture");
        return nullptr;
    }
    insert(key, texture);
    texture->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    insert(key, texture);
    texture->release();
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    auto req = std::make_unique<Request>();
    req->id = m_nextRequestId++;
    req->path = path;
    req->key = resolve(path);
    req->callback = std::move(callback);
    if (req->key.empty()) {
        logMissingOnce(path, "file not found");
        req->ready = true;
    } else if (Texture2D* cached = getTextureForKey(req->key)) {
        req->texture = cached;
        req->ready = true;
    } else if (m_synchronous) {
        auto d = std::make_shared<Decoded>();
        d->ok = Image::decodeFile(req->key, d->rgba, d->width, d->height, d->error);
        req->decoded = d;
        req->ready = true;
    }
    bool ready = req->ready;
    unsigned long id = req->id;
    std::string key = req->key;
    m_requests.push_back(std::move(req));
    if (ready) {
        postCompletion();
        return;
    }
    startWorker();
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        m_worker->jobs.emplace_back(id, key);
    }
    m_worker->wake.notify_one();
}

void TextureCache::startWorker() {
    if (m_worker) return;
    m_worker = std::make_unique<Worker>();
    Worker* w = m_worker.get();
    std::weak_ptr<int> alive = m_alive;
    w->thread = std::thread([w, alive] { w->run(alive); });
}

void TextureCache::postCompletion() {
    std::weak_ptr<int> alive = m_alive;
    HandOffQueue::getInstance()->post([alive] {
        if (alive.lock() && s_instance) s_instance->completeReady();
    });
}

void TextureCache::onDecoded(unsigned long id, std::shared_ptr<Decoded> decoded) {
    for (auto& req : m_requests) {
        if (req->id == id) {
            req->decoded = std::move(decoded);
            req->ready = true;
            break;
        }
    }
    completeReady();
}

void TextureCache::completeReady() {
    if (m_completing) return;  // a completion that loads again: the outer loop carries on
    m_completing = true;
    while (!m_requests.empty() && m_requests.front()->ready) {
        std::unique_ptr<Request> req = std::move(m_requests.front());
        m_requests.pop_front();
        RefPtr<Texture2D> texture = req->texture;
        if (!texture && !req->key.empty()) {
            texture = getTextureForKey(req->key);
            if (!texture && req->decoded) {
                if (req->decoded->ok) {
                    auto* t = new Texture2D();
                    if (t->initWithData(req->decoded->rgba.data(), req->decoded->width, req->decoded->height)) {
                        insert(req->key, t);
                        texture = t;
                    }
                    t->release();
                } else {
                    logMissingOnce(req->path, req->decoded->error);
                }
            }
        }
        Callback callback = std::move(req->callback);
        req.reset();
        if (callback) callback(texture.get());
        // The callback and what it captured are released here, on the engine thread.
    }
    m_completing = false;
}

void TextureCache::unbindImageAsync(const std::string& path) {
    std::string key = resolve(path);
    for (auto& req : m_requests) {
        if (req->path == path || (!key.empty() && req->key == key)) req->callback = nullptr;
    }
}

void TextureCache::unbindAllImageAsync() {
    for (auto& req : m_requests) req->callback = nullptr;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    std::string full = resolve(key);
    if (full.empty()) return nullptr;
    it = m_textures.find(full);
    return it == m_textures.end() ? nullptr : it->second;
}

bool TextureCache::reloadTexture(const std::string& path) {
    std::string key = resolve(path);
    Texture2D* texture = key.empty() ? nullptr : getTextureForKey(key);
    if (!texture) return addImage(path) != nullptr;
    Decoded d;
    if (!Image::decodeFile(key, d.rgba, d.width, d.height, d.error)) {
        log("TextureCache: cannot reload \"%s\": %s", path.c_str(), d.error.c_str());
        return false;
    }
    Texture2D fresh;
    if (!fresh.initWithData(d.rgba.data(), d.width, d.height)) return false;
    texture->updateWithPremultipliedData(fresh.getPremultipliedData(), d.width, d.height);
    return true;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end()) it = m_textures.find(resolve(key));
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& kv : m_textures) kv.second->release();
    m_textures.clear();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::ostringstream out;
    std::size_t bytes = 0;
    for (const auto& kv : m_textures) {
        const Texture2D* t = kv.second;
        std::size_t b = std::size_t(t->getPixelsWide()) * std::size_t(t->getPixelsHigh()) * 4;
        bytes += b;
        out << "\"" << kv.first << "\" rc=" << t->getReferenceCount() << " " << t->getPixelsWide() << "x"
            << t->getPixelsHigh() << " " << b / 1024 << " KB\n";
    }
    out << m_textures.size() << " textures, " << bytes / 1024 << " KB\n";
    return out.str();
}

void TextureCache::setSynchronousForTests(bool synchronous) { m_synchronous = synchronous; }

void TextureCache::waitForAsyncDecodes() {
    if (!m_worker) return;
    std::unique_lock<std::mutex> lock(m_worker->mutex);
    m_worker->idle.wait(lock, [this] { return m_worker->jobs.empty() && !m_worker->busy; });
}

}  // namespace engine
