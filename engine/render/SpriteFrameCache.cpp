#include "engine/render/SpriteFrameCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/ResourcePath.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheetReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* s_instance = nullptr;

std::string replaceExtension(const std::string& path, const std::string& ext) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance = new SpriteFrameCache();
    return s_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

std::string SpriteFrameCache::resolve(const std::string& path) const {
    std::string full = resolveResourcePath(path);
    return full.empty() ? path : full;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string full = resolveResourcePath(plist);
    std::string xml;
    if (full.empty() || !readResourceFile(full, xml)) {
        log("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return;
    }
    SheetData data;
    std::string error;
    if (!readSpriteSheet(xml, data, error)) {
        log("SpriteFrameCache: sheet \"%s\" is damaged: %s", plist.c_str(), error.c_str());
        return;
    }
    // The texture the sheet names sits beside the sheet; an asset name is tried as given too.
    std::string texturePath;
    if (!data.textureFileName.empty()) {
        std::string beside = resourceDirectory(plist) + data.textureFileName;
        texturePath = !resolveResourcePath(beside).empty() ? beside : data.textureFileName;
    } else {
        texturePath = replaceExtension(plist, ".png");
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: texture \"%s\" of sheet \"%s\" not found", texturePath.c_str(), plist.c_str());
        return;
    }
    addFrames(data, texture, full);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: texture \"%s\" of sheet \"%s\" not found", textureFile.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: no texture for sheet \"%s\"", plist.c_str());
        return;
    }
    std::string full = resolveResourcePath(plist);
    std::string xml;
    if (full.empty() || !readResourceFile(full, xml)) {
        log("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return;
    }
    addFrames(xml, texture, full, plist);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& xml, Texture2D* texture,
                                                      const std::string& name) {
    if (!texture) {
        log("SpriteFrameCache: no texture for sheet \"%s\"", name.c_str());
        return;
    }
    addFrames(xml, texture, name, name);
}

void SpriteFrameCache::addFrames(const std::string& xml, Texture2D* texture, const std::string& sheetKey,
                                 const std::string& sheetName) {
    SheetData data;
    std::string error;
    if (!readSpriteSheet(xml, data, error)) {
        log("SpriteFrameCache: sheet \"%s\" is damaged: %s", sheetName.c_str(), error.c_str());
        return;
    }
    addFrames(data, texture, sheetKey);
}

void SpriteFrameCache::addFrames(const SheetData& data, Texture2D* texture, const std::string& sheetKey) {
    std::vector<std::string>& names = m_sheetFrames[sheetKey];
    for (const SheetFrame& f : data.frames) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        if (!frame) continue;
        addSpriteFrame(frame, f.name);
        m_frameSheet[f.name] = sheetKey;
        if (std::find(names.begin(), names.end(), f.name) == names.end()) names.push_back(f.name);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheetFrames.count(resolve(plist)) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames.emplace(name, frame);
    }
    m_frameSheet.erase(name);
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SpriteFrameCache: frame \"%s\" is not cached", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
    m_frameSheet.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& kv : m_frames) {
        if (kv.second->getReferenceCount() == 1) unused.push_back(kv.first);
    }
    for (const std::string& name : unused) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string key = resolve(plist);
    auto it = m_sheetFrames.find(key);
    if (it == m_sheetFrames.end()) return;
    for (const std::string& name : it->second) {
        auto owner = m_frameSheet.find(name);
        // A frame a later sheet (or a direct add) replaced is not this sheet's any more.
        if (owner != m_frameSheet.end() && owner->second == key) removeSpriteFrameByName(name);
    }
    m_sheetFrames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::vector<std::string> names;
    for (const auto& kv : m_frames) {
        if (kv.second->getTexture() == texture) names.push_back(kv.first);
    }
    for (const std::string& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& kv : m_frames) kv.second->release();
    m_frames.clear();
    m_frameSheet.clear();
    m_sheetFrames.clear();
}

}  // namespace engine
