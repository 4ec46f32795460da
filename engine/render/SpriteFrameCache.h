#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;
class Texture2D;
struct SheetData;

// Sprite frames by name. A sheet added later replaces cached frames of the same name.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds the frames of a ".plist" sheet with the texture its metadata names (looked up beside
    // the plist, else as given; else the plist's name with ".png"). A missing or damaged sheet
    // or texture logs and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Sheet text already read (the name is used for removeSpriteFramesFromFile and logs).
    void addSpriteFramesWithFileContent(const std::string& xml, Texture2D* texture, const std::string& name = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Retained by the cache; replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (and a log line) when not cached.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Null without logging.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Frees the frames nobody else holds (a sprite showing a frame retains it).
    void removeUnusedSpriteFrames();
    // Removes the frames the sheet lists (those still bound to that sheet).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return m_frames.size(); }

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;
    std::string resolve(const std::string& path) const;
    // Parses and adds; logs under `sheetName` when the text is not a sheet.
    void addFrames(const std::string& xml, Texture2D* texture, const std::string& sheetKey,
                   const std::string& sheetName);
    void addFrames(const SheetData& data, Texture2D* texture, const std::string& sheetKey);

    std::map<std::string, SpriteFrame*> m_frames;                 // retained
    std::map<std::string, std::string> m_frameSheet;              // frame name → sheet key
    std::map<std::string, std::vector<std::string>> m_sheetFrames;  // sheet key → frame names
};

}  // namespace engine
