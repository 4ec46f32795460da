/*
 * Loads skeleton files and publishes their armatures and animations by name, each entry tagged
 * with the key of the file that owns it. The direct path parses the file, loads its sheets and
 * pictures and registers the data in one call. The asynchronous path reads the skeleton and sheet
 * text at once, leaves the textures to TextureCache and queues a Pending, which completeReady
 * finishes in request order. Texture completions find the manager through s_instance and their
 * request by id, so they hold no pointer that could go stale. Lookups hand out shared pointers, so
 * data in use outlives its removal here.
 */
#include "engine/skeleton/ArmatureDataManager.h"

#include <algorithm>

#include "engine/base/HandOffQueue.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonReader.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

ArmatureDataManager* s_instance = nullptr;
// Ids stay unique across instances, so a completion meant for a destroyed instance finds nothing.
unsigned long s_nextId = 1;
// Marks a part that is a plain picture and belongs to no sheet; as the largest size_t it cannot
// clash with a sheet index.
constexpr std::size_t kPicture = static_cast<std::size_t>(-1);

// Keeps the trailing slash so a name can be appended directly: "a/b/hero.xml" gives "a/b/".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A file named by a skeleton file: beside it first, then as given (from the asset root).
std::string resolveBeside(const std::string& skeletonPath, const std::string& name) {
    if (FileUtils::isAbsolutePath(name)) return name;
    const std::string beside = directoryOf(skeletonPath) + name;
    // Without a directory both spellings are equal and the lookup is skipped. A file found nowhere
    // keeps its given name, and the failure shows up when it is loaded.
    if (beside != name && FileUtils::getInstance()->isFileExist(beside)) return beside;
    return name;
}

// The texture a sheet names: beside the sheet, else as given, else the sheet's name with ".png".
std::string sheetTexture(const std::string& plist, const std::string& xml) {
    SheetData sheet;
    std::string error;
    FileUtils* files = FileUtils::getInstance();
    // An unreadable sheet, one that names no texture, and one whose texture is in neither place
    // all fall through to the name below: "ui/hero.plist" gives "ui/hero.png", whether or not it
    // exists.
    if (readSpriteSheet(xml, sheet, error) && !sheet.textureFileName.empty()) {
        const std::string beside = directoryOf(plist) + sheet.textureFileName;
        if (files->isFileExist(beside)) return beside;
        if (files->isFileExist(sheet.textureFileName)) return sheet.textureFileName;
    }
    const std::size_t dot = plist.find_last_of('.');
    return (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
}

// Erases only entries the file still owns. If file A adds "hero" and file B adds it again, the
// entry belongs to B, and removing A leaves it alone.
template <typename Map>
void dropOwned(Map& map, const std::vector<std::string>& names, const std::string& key) {
    for (const std::string& name : names) {
        auto it = map.find(name);
        if (it != map.end() && it->second.file == key) map.erase(it);
    }
}

}  // namespace

struct ArmatureDataManager::Sheet {
    std::string plist;
    std::string xml;  // empty when the sheet could not be read
    RefPtr<Texture2D> texture;
};

// One asynchronous request, ready when partsLeft is 0. The target is retained until its callback
// has returned. A dropped request keeps its place in the queue and still calls back, but registers
// nothing.
struct ArmatureDataManager::Pending {
    unsigned long id = 0;
    std::string path;
    std::string key;
    RefPtr<Ref> target;
    AsyncCallback callback;
    std::shared_ptr<const SkeletonFileData> data;  // null when the file failed
    std::vector<Sheet> sheets;
    std::size_t partsLeft = 0;
    bool dropped = false;
};

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_instance) s_instance = new ArmatureDataManager();
    return s_instance;
}

void ArmatureDataManager::destroyInstance() {
    ArmatureDataManager* old = s_instance;
    // Cleared before the delete, so code that runs during destruction, such as the destructor of a
    // released target, does not reach the dying manager.
    s_instance = nullptr;
    delete old;
}

ArmatureDataManager::~ArmatureDataManager() = default;

// The full path makes different spellings of one file share a key; a path that does not resolve
// stands for itself.
std::string ArmatureDataManager::fileKey(const std::string& path) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

std::shared_ptr<const SkeletonFileData> ArmatureDataManager::load(const std::string& path) const {
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        log("Armature file \"%s\" not found", path.c_str());
        return nullptr;
    }
    const std::string text = files->getStringFromFile(path);
    SkeletonReadResult read = readSkeletonFile(text);
    if (!read.data) {
        log("Armature file \"%s\" is malformed: %s", path.c_str(), read.error.c_str());
        return nullptr;
    }
    // Warnings do not stop the load; only a result without data does.
    for (const std::string& w : read.warnings) log("Armature file \"%s\": %s", path.c_str(), w.c_str());

    auto data = std::make_shared<SkeletonFileData>(*read.data);
    for (std::string& s : data->sheets) s = resolveBeside(path, s);
    for (std::string& p : data->pictures) p = resolveBeside(path, p);
    // The copy of the file data shares its armatures through pointers to const, so an armature
    // whose picture names change must be cloned first. Those without pictures stay shared. Display
    // names go through the same lookup as data->pictures, so both refer to the same file.
    for (auto& armature : data->armatures) {
        bool named = false;
        for (const BoneData& b : armature->bones) {
            for (const DisplayData& d : b.displays) named = named || d.kind == DisplayData::Kind::Picture;
        }
        if (!named) continue;
        auto copy = std::make_shared<ArmatureData>(*armature);
        for (BoneData& b : copy->bones) {
            for (DisplayData& d : b.displays) {
                if (d.kind == DisplayData::Kind::Picture) d.name = resolveBeside(path, d.name);
            }
        }
        armature = copy;
    }
    return data;
}

void ArmatureDataManager::registerData(const std::string& key, const SkeletonFileData& data) {
    // Loading a file again replaces what it added before.
    dropOwned(m_armatures, m_fileArmatures[key], key);
    dropOwned(m_animations, m_fileAnimations[key], key);
    // Indexing creates the entry even for a file without armatures, and isFileLoaded relies on
    // that.
    std::vector<std::string>& armatureNames = m_fileArmatures[key];
    std::vector<std::string>& animationNames = m_fileAnimations[key];
    armatureNames.clear();
    animationNames.clear();
    for (const auto& a : data.armatures) {
        // A name already taken by another file is overwritten and changes owner: the last file
        // loaded wins.
        m_armatures[a->name] = {a, key};
        armatureNames.push_back(a->name);
    }
    for (const auto& a : data.animations) {
        m_animations[a->name] = {a, key};
        animationNames.push_back(a->name);
    }
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    std::shared_ptr<const SkeletonFileData> data = load(path);
    if (!data) return false;
    // Failures of sheets and pictures do not affect the result, which reports only whether the
    // skeleton file itself was read.
    for (const std::string& sheet : data->sheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    for (const std::string& picture : data->pictures) TextureCache::getInstance()->addImage(picture);
    registerData(fileKey(path), *data);
    return true;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& path, Ref* target, AsyncCallback callback) {
    auto pending = std::make_unique<Pending>();
    Pending* p = pending.get();
    p->id = s_nextId++;
    p->path = path;
    p->key = fileKey(path);
    p->target = RefPtr<Ref>(target);
    p->callback = std::move(callback);
    // A failed load still queues the request, with no parts to wait for, so the callback runs in
    // any case.
    p->data = load(path);
    if (p->data) {
        FileUtils* files = FileUtils::getInstance();
        for (const std::string& plist : p->data->sheets) {
            Sheet sheet;
            sheet.plist = plist;
            sheet.xml = files->getStringFromFile(plist);
            if (sheet.xml.empty()) log("Armature file \"%s\": sheet \"%s\" not found", path.c_str(), plist.c_str());
            p->sheets.push_back(std::move(sheet));
        }
    }
    // Progress counts from the last time the queue was empty: three requests made together report
    // 1/3, 2/3 and 1. A request made from the last callback starts a new batch, as its own entry
    // has already left the queue.
    if (m_pending.empty()) m_batchTotal = m_batchDone = 0;
    ++m_batchTotal;
    m_pending.push_back(std::move(pending));

    // Count every part before requesting any, in case a completion comes back early.
    std::vector<std::pair<std::string, std::size_t>> parts;
    for (std::size_t i = 0; i < p->sheets.size(); ++i) {
        if (!p->sheets[i].xml.empty()) parts.emplace_back(sheetTexture(p->sheets[i].plist, p->sheets[i].xml), i);
    }
    if (p->data) {
        for (const std::string& picture : p->data->pictures) parts.emplace_back(picture, kPicture);
    }
    p->partsLeft = parts.size();
    // The completions carry only the id, because the request and even the manager may be gone by
    // the time a texture arrives.
    const unsigned long id = p->id;
    for (const auto& part : parts) {
        const std::size_t sheet = part.second;
        TextureCache::getInstance()->addImageAsync(part.first, [id, sheet](Texture2D* texture) {
            if (s_instance) s_instance->onAsyncPart(id, sheet, texture);
        });
    }
    if (parts.empty()) {
        // With nothing to wait for, completion is posted instead of called, so the callback does
        // not run inside this method.
        HandOffQueue::getInstance()->post([] {
            if (s_instance) s_instance->completeReady();
        });
    }
}

void ArmatureDataManager::onAsyncPart(unsigned long id, std::size_t sheet, Texture2D* texture) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [id](const std::unique_ptr<Pending>& p) { return p->id == id; });
    if (it == m_pending.end()) return;
    Pending& p = **it;
    if (sheet != kPicture && sheet < p.sheets.size()) p.sheets[sheet].texture = RefPtr<Texture2D>(texture);
    // A texture that failed to load counts as well; otherwise its request would block those queued
    // behind it.
    if (p.partsLeft > 0) --p.partsLeft;
    completeReady();
}

void ArmatureDataManager::completeReady() {
    // A callback may request or remove files; the loop below picks up whatever is ready next.
    if (m_completing) return;
    m_completing = true;
    // Only the front is examined, so a request that is ready early waits for the ones made before
    // it.
    while (!m_pending.empty() && m_pending.front()->partsLeft == 0) {
        std::unique_ptr<Pending> p = std::move(m_pending.front());
        // The entry leaves the queue before its callback, which may then add requests or remove
        // files without touching it.
        m_pending.pop_front();
        if (p->data && !p->dropped) {
            for (const Sheet& sheet : p->sheets) {
                if (sheet.xml.empty()) continue;
                if (sheet.texture) {
                    SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(sheet.xml, sheet.texture.get(),
                                                                                    sheet.plist);
                } else {
                    log("Armature file \"%s\": the texture of sheet \"%s\" did not load", p->path.c_str(),
                        sheet.plist.c_str());
                }
            }
            // Registered even when a sheet's texture is missing, and before the callback, which
            // can therefore create the armatures.
            registerData(p->key, *p->data);
        }
        ++m_batchDone;
        const float progress =
            m_batchTotal ? static_cast<float>(m_batchDone) / static_cast<float>(m_batchTotal) : 1.f;
        if (p->callback) p->callback(progress);
        // The target is released here, after its callback.
        p.reset();
        // this may already be deleted here, so no member can be touched, not even m_completing.
        // The comparison also holds when the callback has created a new manager.
        if (s_instance != this) return;  // destroyed by the callback
    }
    m_completing = false;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    const std::string key = fileKey(path);
    // Requests still loading are only marked, so their callbacks and the progress count stay
    // complete.
    for (auto& p : m_pending) {
        if (p->key == key) p->dropped = true;
    }
    auto a = m_fileArmatures.find(key);
    if (a != m_fileArmatures.end()) {
        // Sprite frames and textures stay in their caches; only the skeleton data is removed.
        dropOwned(m_armatures, a->second, key);
        m_fileArmatures.erase(a);
    }
    auto n = m_fileAnimations.find(key);
    if (n != m_fileAnimations.end()) {
        dropOwned(m_animations, n->second, key);
        m_fileAnimations.erase(n);
    }
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second.data;
}

std::shared_ptr<const AnimationData> ArmatureDataManager::getAnimationData(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second.data;
}

// A file still loading asynchronously does not count until completeReady has registered it.
bool ArmatureDataManager::isFileLoaded(const std::string& path) const {
    auto it = m_fileArmatures.find(fileKey(path));
    return it != m_fileArmatures.end();
}

}  // namespace engine
