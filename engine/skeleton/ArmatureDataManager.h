#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Texture2D;

// The skeleton data loaded from ".ExportJson" files, by armature and animation name.
// Engine thread only.
//
// Data is shared: an armature holds its own reference, so removing a file (or loading it again)
// never changes an armature already built. A name that a later file also defines belongs to the
// later file; removing a file drops only the names it still owns.
class ArmatureDataManager {
public:
    using AsyncCallback = std::function<void(float progress)>;

    static ArmatureDataManager* getInstance();
    // Forgets every file and every pending load (their callbacks never run). Tests and shutdown.
    static void destroyInstance();

    // Reads the file and its sheets and pictures now. A missing or malformed file logs and
    // answers false (nothing is added).
    bool addArmatureFileInfo(const std::string& path);
    // The same in the background: the pictures decode on the texture cache's worker, and the
    // callback runs exactly once on the engine thread, at the start of a later frame, in request
    // order, whether the file loaded or not. `progress` is the share of the loads requested since
    // the queue was last empty that have completed (1 for the last one). `target` (may be null) is
    // retained until the callback has run. A file removed before its load completes is not added.
    void addArmatureFileInfoAsync(const std::string& path, Ref* target, AsyncCallback callback);
    // Drops the armature and animation names that the file added. Sheets stay in the sprite-frame
    // cache (other users may share them; removing unused frames frees them).
    void removeArmatureFileInfo(const std::string& path);

    // Null when no loaded file defines the name.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    std::shared_ptr<const AnimationData> getAnimationData(const std::string& name) const;
    bool isFileLoaded(const std::string& path) const;
    // Async loads requested and not yet reported.
    std::size_t pendingAsyncCount() const { return m_pending.size(); }

    ~ArmatureDataManager();

private:
    ArmatureDataManager() = default;
    struct Pending;
    struct Sheet;
    template <typename T>
    struct Owned {
        std::shared_ptr<const T> data;
        std::string file;  // key of the file that added it
    };

    std::string fileKey(const std::string& path) const;
    // Reads and checks the file, resolving the paths it names. Null (logged) on failure.
    std::shared_ptr<const SkeletonFileData> load(const std::string& path) const;
    void registerData(const std::string& key, const SkeletonFileData& data);
    // A picture of a pending load has decoded (texture null on failure); sheet is its sheet index or
    // npos for a plain picture.
    void onAsyncPart(unsigned long id, std::size_t sheet, Texture2D* texture);
    // Reports the finished loads at the front of the queue, in order.
    void completeReady();

    std::map<std::string, Owned<ArmatureData>> m_armatures;
    std::map<std::string, Owned<AnimationData>> m_animations;
    std::map<std::string, std::vector<std::string>> m_fileArmatures;  // file key → names it added
    std::map<std::string, std::vector<std::string>> m_fileAnimations;
    std::deque<std::unique_ptr<Pending>> m_pending;
    std::size_t m_batchTotal = 0;
    std::size_t m_batchDone = 0;
    bool m_completing = false;
};

}  // namespace engine
