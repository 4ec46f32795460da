/*
 * Turns JSON text into a tree of skeleton data, or into an error that names the place of the first
 * bad value. The text is parsed as a whole, then the file lists, armatures and animations are read
 * in that order, because an animation is checked against the armature of the same name. Each read
 * function records an error and returns false, and its callers pass that false straight up. A
 * missing optional key leaves the output as it was, so defaults come from the data types. One
 * Reader serves one read, since error and warnings gather in its fields.
 */
#include "engine/skeleton/SkeletonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

namespace engine {

namespace {

using Json = nlohmann::json;

// Upper limit for a key frame's number and for a movement's duration and durationTo. Event frames
// are held tighter, to the duration of their own movement.
constexpr int kMaxFrames = 1000000;
// 32 MiB, or 33554432 bytes. The limit is checked before parsing, so a larger text is refused
// without building a tree from it.
constexpr std::size_t kMaxTextSize = 32u * 1024u * 1024u;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Walks the JSON tree; the first error wins and stops the read.
class Reader {
public:
    SkeletonReadResult run(const char* text, std::size_t length);

private:
    // The result is always false, so a caller can report and leave in one return statement. The
    // stored text holds at least the ": ", so m_error is never empty after a failure.
    bool fail(const std::string& where, const std::string& why) {
        if (m_error.empty()) m_error = where + ": " + why;
        return false;
    }
    // Does not stop the read. Warnings reach the caller only when the read succeeds; after an
    // error they are dropped with the Reader.
    void warn(const std::string& where, const std::string& why) { m_warnings.push_back(where + ": " + why); }
    void checkKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known);

    bool readArray(const Json& parent, const char* key, const std::string& where, bool required, const Json*& out);
    bool readString(const Json& obj, const char* key, const std::string& where, bool required, std::string& out);
    bool readFloat(const Json& obj, const char* key, const std::string& where, float& out);
    // The optional present flag tells a key that was read from one that was missing. The value
    // alone cannot, since a missing key leaves the old value in out.
    bool readInt(const Json& obj, const char* key, const std::string& where, int lo, int hi, int& out,
                 bool* present = nullptr);
    bool readBool(const Json& obj, const char* key, const std::string& where, bool& out, bool* present = nullptr);
    bool readPathList(const Json& root, const char* key, std::vector<std::string>& out);

    bool readArmature(const Json& j, const std::string& where, ArmatureData& out);
    bool readBone(const Json& j, const std::string& where, BoneData& out);
    bool readDisplay(const Json& j, const std::string& where, DisplayData& out);
    bool orderBones(const std::string& where, ArmatureData& arm);
    // arm is null when no armature bears the animation's name. Checks that need the bones are then
    // left out, here and in readMovement.
    bool readAnimation(const Json& j, const std::string& where, const ArmatureData* arm, AnimationData& out);
    bool readMovement(const Json& j, const std::string& where, const ArmatureData* arm, MovementData& out);
    bool readTimeline(const Json& j, const std::string& where, const MovementData& mov, BoneTimeline& out);
    bool readKeyFrame(const Json& j, const std::string& where, KeyFrame& out);

    std::string m_error;
    std::vector<std::string> m_warnings;
};

// obj must be a JSON object, as an iterator over another type throws when asked for key(). That is
// why callers test is_object() first.
void Reader::checkKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) warn(where, "unknown key " + inQuotes(it.key()) + " skipped");
    }
}

// Success does not mean an array was found: a missing optional key returns true with out null, so
// callers of optional arrays must test the pointer. A found array is borrowed from the parsed tree
// and lives only as long as that tree.
bool Reader::readArray(const Json& parent, const char* key, const std::string& where, bool required,
                       const Json*& out) {
    out = nullptr;
    auto it = parent.find(key);
    if (it == parent.end()) return required ? fail(where, std::string("missing ") + inQuotes(key)) : true;
    if (!it->is_array()) return fail(where + "." + key, "must be an array");
    out = &*it;
    return true;
}

// An empty string is refused only for required keys. An optional one may be empty, which is how a
// bone with "parent": "" counts as a root in orderBones.
bool Reader::readString(const Json& obj, const char* key, const std::string& where, bool required,
                        std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? fail(where, std::string("missing ") + inQuotes(key)) : true;
    if (!it->is_string()) return fail(where + "." + key, "must be a string");
    out = it->get_ref<const std::string&>();
    if (required && out.empty()) return fail(where + "." + key, "must not be empty");
    return true;
}

bool Reader::readFloat(const Json& obj, const char* key, const std::string& where, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return fail(where + "." + key, "must be a number");
    const double v = it->get<double>();
    // The limit is applied to the double, before the value is narrowed to float. Both signs are
    // covered: -2e9 fails just as 2e9 does.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return fail(where + "." + key, "out of range");
    out = static_cast<float>(v);
    return true;
}

bool Reader::readInt(const Json& obj, const char* key, const std::string& where, int lo, int hi, int& out,
                     bool* present) {
    // Cleared before any exit, so the flag is true only after a value was really stored, whatever
    // the caller had in it.
    if (present) *present = false;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // The JSON number must be written as an integer: 5 passes, while 5.0 is parsed as floating
    // point and is refused.
    if (!it->is_number_integer()) return fail(where + "." + key, "must be a whole number");
    // Unsigned values above INT64_MAX read as negative here and fail the range check as well.
    const long long v = it->is_number_unsigned() && it->get<unsigned long long>() > 0x7fffffffull
                            ? static_cast<long long>(hi) + 1
                            : it->get<long long>();
    // A large unsigned value was replaced by hi + 1 above, so it always fails here. For opacity,
    // with the range 0 to 255, the input 4294967296 becomes 256 and is refused instead of wrapping
    // to 0.
    if (v < lo || v > hi) {
        return fail(where + "." + key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    out = static_cast<int>(v);
    if (present) *present = true;
    return true;
}

bool Reader::readBool(const Json& obj, const char* key, const std::string& where, bool& out, bool* present) {
    if (present) *present = false;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return fail(where + "." + key, "must be true or false");
    out = it->get<bool>();
    if (present) *present = true;
    return true;
}

bool Reader::readPathList(const Json& root, const char* key, std::vector<std::string>& out) {
    const Json* list = nullptr;
    if (!readArray(root, key, "file", false, list)) return false;
    // The list is optional; without the key the output stays empty and the read goes on.
    if (!list) return true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        // The type test must come first, because get_ref throws on a value that is not a string.
        // File names are only checked for being non-empty strings; repeated names are kept, in
        // file order.
        if (!e.is_string() || e.get_ref<const std::string&>().empty()) {
            return fail(where, "must be a file name");
        }
        out.push_back(e.get<std::string>());
    }
    return true;
}

bool Reader::readDisplay(const Json& j, const std::string& where, DisplayData& out) {
    if (!j.is_object()) return fail(where, "must be an object");
    checkKeys(j, where,
              {"frame", "file", "x", "y", "anchorX", "anchorY", "scaleX", "scaleY", "rotation", "opacity"});
    // The two keys exclude each other because both fill the same name field and kind tells how to
    // read it. With neither key, kind and name keep their defaults and the placement values are
    // still read.
    const bool hasFrame = j.contains("frame");
    const bool hasFile = j.contains("file");
    if (hasFrame && hasFile) return fail(where, "has both \"frame\" and \"file\"");
    if (hasFrame) {
        out.kind = DisplayData::Kind::SpriteFrame;
        if (!readString(j, "frame", where, true, out.name)) return false;
    } else if (hasFile) {
        out.kind = DisplayData::Kind::Picture;
        if (!readString(j, "file", where, true, out.name)) return false;
    }
    return readFloat(j, "x", where, out.position.x) && readFloat(j, "y", where, out.position.y) &&
           readFloat(j, "anchorX", where, out.anchor.x) && readFloat(j, "anchorY", where, out.anchor.y) &&
           readFloat(j, "scaleX", where, out.scaleX) && readFloat(j, "scaleY", where, out.scaleY) &&
           readFloat(j, "rotation", where, out.rotation) && readInt(j, "opacity", where, 0, 255, out.opacity);
}

bool Reader::readBone(const Json& j, const std::string& where, BoneData& out) {
    if (!j.is_object()) return fail(where, "must be an object");
    checkKeys(j, where, {"name", "parent", "z", "x", "y", "scaleX", "scaleY", "rotation", "displays",
                         "displayIndex"});
    if (!readString(j, "name", where, true, out.name) || !readString(j, "parent", where, false, out.parent) ||
        !readInt(j, "z", where, -1000000, 1000000, out.z) || !readFloat(j, "x", where, out.position.x) ||
        !readFloat(j, "y", where, out.position.y) || !readFloat(j, "scaleX", where, out.scaleX) ||
        !readFloat(j, "scaleY", where, out.scaleY) || !readFloat(j, "rotation", where, out.rotation)) {
        return false;
    }
    // Displays are read before displayIndex, because their number sets the range that the index
    // may have.
    const Json* displays = nullptr;
    if (!readArray(j, "displays", where, false, displays)) return false;
    if (displays) {
        for (std::size_t i = 0; i < displays->size(); ++i) {
            out.displays.emplace_back();
            if (!readDisplay((*displays)[i], where + ".displays[" + std::to_string(i) + "]", out.displays.back())) {
                return false;
            }
        }
    }
    // The default used when the key is missing: the first display, or -1 for a bone that has none.
    out.displayIndex = out.displays.empty() ? -1 : 0;
    // With three displays the accepted range is -1 to 2. With none, the upper limit is 0 - 1 = -1,
    // so -1 is the one value accepted.
    return readInt(j, "displayIndex", where, -1, static_cast<int>(out.displays.size()) - 1, out.displayIndex);
}

// Parents first, keeping file order otherwise; rejects unknown parents and cycles.
bool Reader::orderBones(const std::string& where, ArmatureData& arm) {
    // Maps each name to its place in the file. Names must be unique because parents, timelines and
    // events refer to bones by name.
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < arm.bones.size(); ++i) {
        const BoneData& b = arm.bones[i];
        const std::string at = where + ".bones[" + std::to_string(i) + "]";
        if (!byName.emplace(b.name, i).second) return fail(at, "duplicate bone name " + inQuotes(b.name));
    }
    // A separate pass after all names are known, so a bone may name a parent that comes later in
    // the file. It also means that a bone left unplaced further down can only be due to a cycle,
    // not to a missing parent.
    for (std::size_t i = 0; i < arm.bones.size(); ++i) {
        const BoneData& b = arm.bones[i];
        if (!b.parent.empty() && !byName.count(b.parent)) {
            return fail(where + ".bones[" + std::to_string(i) + "].parent", "no bone named " + inQuotes(b.parent));
        }
    }
    // The result is built aside, and arm.bones stays as it was until the end, because placed is
    // indexed by file position and the error text still needs the names.
    std::vector<BoneData> ordered;
    std::vector<bool> placed(arm.bones.size(), false);
    std::set<std::string> placedNames;
    ordered.reserve(arm.bones.size());
    // Each pass places every bone whose parent is placed; a pass that places none means a cycle.
    while (ordered.size() < arm.bones.size()) {
        bool progress = false;
        // A parent placed earlier in the same pass already counts. With hand (parent arm), head
        // and arm in the file, the first pass places head and arm and the second places hand,
        // giving head, arm, hand. A chain written child first needs one pass per bone.
        for (std::size_t i = 0; i < arm.bones.size(); ++i) {
            if (placed[i]) continue;
            const BoneData& b = arm.bones[i];
            if (b.parent.empty() || placedNames.count(b.parent)) {
                placed[i] = true;
                placedNames.insert(b.name);
                ordered.push_back(b);
                progress = true;
            }
        }
        // Without this stop the outer loop would never end on a cycle, for example a bone that
        // names itself as parent. At least one bone is still unplaced here, so the loop below
        // always returns.
        if (!progress) {
            for (std::size_t i = 0; i < arm.bones.size(); ++i) {
                if (!placed[i]) return fail(where, "bone " + inQuotes(arm.bones[i].name) + " is its own ancestor");
            }
        }
    }
    arm.bones = std::move(ordered);
    return true;
}

bool Reader::readArmature(const Json& j, const std::string& where, ArmatureData& out) {
    if (!j.is_object()) return fail(where, "must be an object");
    checkKeys(j, where, {"name", "bones"});
    if (!readString(j, "name", where, true, out.name)) return false;
    const Json* bones = nullptr;
    if (!readArray(j, "bones", where, true, bones)) return false;
    for (std::size_t i = 0; i < bones->size(); ++i) {
        // The bone is added first and filled in place. After a failure a half-read bone stays in
        // the list, which does no harm because run then returns no data.
        out.bones.emplace_back();
        if (!readBone((*bones)[i], where + ".bones[" + std::to_string(i) + "]", out.bones.back())) return false;
    }
    // Must come after the last bone is read, as it needs the full set of names. An empty bones
    // array passes and gives an armature without bones.
    return orderBones(where, out);
}

bool Reader::readKeyFrame(const Json& j, const std::string& where, KeyFrame& out) {
    if (!j.is_object()) return fail(where, "must be an object");
    checkKeys(j, where, {"frame", "tween", "x", "y", "scaleX", "scaleY", "rotation", "opacity", "displayIndex",
                         "visible"});
    // Needs its own test, because readInt takes a missing key as success and would leave the
    // default frame number.
    if (!j.contains("frame")) return fail(where, "missing \"frame\"");
    // Opacity, displayIndex and visible carry a flag, so a key frame that leaves them out can be
    // told from one that sets the default value. The upper limit for displayIndex is only a coarse
    // one; readMovement compares it with the bone's real number of displays.
    return readInt(j, "frame", where, 0, kMaxFrames, out.frame) && readBool(j, "tween", where, out.tween) &&
           readFloat(j, "x", where, out.position.x) && readFloat(j, "y", where, out.position.y) &&
           readFloat(j, "scaleX", where, out.scaleX) && readFloat(j, "scaleY", where, out.scaleY) &&
           readFloat(j, "rotation", where, out.rotation) &&
           readInt(j, "opacity", where, 0, 255, out.opacity, &out.hasOpacity) &&
           readInt(j, "displayIndex", where, -1, 1000000, out.displayIndex, &out.hasDisplayIndex) &&
           readBool(j, "visible", where, out.visible, &out.hasVisible);
}

bool Reader::readTimeline(const Json& j, const std::string& where, const MovementData& mov, BoneTimeline& out) {
    if (!j.is_object()) return fail(where, "must be an object");
    checkKeys(j, where, {"name", "frames"});
    if (!readString(j, "name", where, true, out.bone)) return false;
    const Json* frames = nullptr;
    if (!readArray(j, "frames", where, true, frames)) return false;
    // A timeline that is kept therefore has at least one key frame.
    if (frames->empty()) return fail(where + ".frames", "must not be empty");
    for (std::size_t i = 0; i < frames->size(); ++i) {
        const std::string at = where + ".frames[" + std::to_string(i) + "]";
        out.frames.emplace_back();
        if (!readKeyFrame((*frames)[i], at, out.frames.back())) return false;
        // A key frame exactly at the duration is allowed: with duration 30, frame 30 passes and
        // frame 31 rejects the file.
        if (out.frames.back().frame > mov.duration) {
            return fail(at + ".frame", "beyond the duration " + std::to_string(mov.duration));
        }
    }
    // The file may list key frames in any order; later code gets them by rising frame number.
    std::stable_sort(out.frames.begin(), out.frames.end(),
                     [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
    // After sorting, equal numbers are neighbours, so one comparison with the previous entry finds
    // every duplicate. Frames 5, 0, 5 become 0, 5, 5 and fail at frame 5.
    for (std::size_t i = 1; i < out.frames.size(); ++i) {
        if (out.frames[i].frame == out.frames[i - 1].frame) {
            return fail(where + ".frames", "two key frames at frame " + std::to_string(out.frames[i].frame));
        }
    }
    return true;
}

bool Reader::readMovement(const Json& j, const std::string& where, const ArmatureData* arm, MovementData& out) {
    if (!j.is_object()) return fail(where, "must be an object");
    checkKeys(j, where, {"name", "duration", "frameRate", "loop", "durationTo", "bones", "events"});
    if (!readString(j, "name", where, true, out.name)) return false;
    if (!j.contains("duration")) return fail(where, "missing \"duration\"");
    // The duration has to be read before the bones and events, as both are checked against it.
    if (!readInt(j, "duration", where, 0, kMaxFrames, out.duration) ||
        !readFloat(j, "frameRate", where, out.frameRate) || !readBool(j, "loop", where, out.loop) ||
        !readInt(j, "durationTo", where, 0, kMaxFrames, out.durationTo)) {
        return false;
    }
    // Tested after the read, so the default is held to the same range as a value from the file.
    // Zero is refused, while fractions such as 0.5 pass.
    if (!(out.frameRate > 0.f) || out.frameRate > 1000.f) {
        return fail(where + ".frameRate", "must be above 0 and at most 1000");
    }
    const Json* bones = nullptr;
    if (!readArray(j, "bones", where, false, bones)) return false;
    std::set<std::string> seen;
    for (std::size_t i = 0; bones && i < bones->size(); ++i) {
        const std::string at = where + ".bones[" + std::to_string(i) + "]";
        BoneTimeline t;
        if (!readTimeline((*bones)[i], at, out, t)) return false;
        // This comes before the bone lookup, so two timelines for the same unknown bone also
        // reject the file, although a single one would only be skipped with a warning.
        if (!seen.insert(t.bone).second) return fail(at, "second timeline for bone " + inQuotes(t.bone));
        // The -1 of a missing armature must not be taken for an unknown bone, so the tests below
        // ask for arm as well. Without an armature all timelines are kept and their display
        // indices go unchecked.
        const int boneIndex = arm ? arm->indexOfBone(t.bone) : -1;
        if (arm && boneIndex < 0) {
            warn(at, "no bone named " + inQuotes(t.bone) + "; timeline skipped");
            continue;
        }
        if (arm) {
            // The index must be below the bone's number of displays: with two displays, 0 and 1
            // pass and 2 rejects the file. -1 passes too, even for a bone without displays.
            const int count = static_cast<int>(arm->bones[static_cast<std::size_t>(boneIndex)].displays.size());
            for (const KeyFrame& k : t.frames) {
                if (k.hasDisplayIndex && k.displayIndex >= count) {
                    return fail(at, "display index " + std::to_string(k.displayIndex) + " at frame " +
                                        std::to_string(k.frame) + " but the bone has " + std::to_string(count) +
                                        " displays");
                }
            }
        }
        // t is moved from here, so its name must not be used after this line; seen holds its own
        // copy.
        out.timelines.push_back(std::move(t));
    }
    const Json* events = nullptr;
    if (!readArray(j, "events", where, false, events)) return false;
    for (std::size_t i = 0; events && i < events->size(); ++i) {
        const std::string at = where + ".events[" + std::to_string(i) + "]";
        const Json& e = (*events)[i];
        if (!e.is_object()) return fail(at, "must be an object");
        checkKeys(e, at, {"frame", "bone", "name"});
        FrameEventData ev;
        if (!e.contains("frame")) return fail(at, "missing \"frame\"");
        // The movement's duration is the upper limit, so an event may fall on the last frame but
        // not after it.
        if (!readInt(e, "frame", at, 0, out.duration, ev.frame) || !readString(e, "bone", at, true, ev.bone) ||
            !readString(e, "name", at, true, ev.name)) {
            return false;
        }
        // As with timelines, an unknown bone costs only this entry, and without an armature every
        // bone name is accepted.
        if (arm && arm->indexOfBone(ev.bone) < 0) {
            warn(at, "no bone named " + inQuotes(ev.bone) + "; event skipped");
            continue;
        }
        out.events.push_back(std::move(ev));
    }
    // Several events may share a frame, unlike key frames. The stable sort keeps those in file
    // order.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    return true;
}

bool Reader::readAnimation(const Json& j, const std::string& where, const ArmatureData* arm, AnimationData& out) {
    const Json* movements = nullptr;
    if (!readArray(j, "movements", where, true, movements)) return false;
    for (std::size_t i = 0; i < movements->size(); ++i) {
        const std::string at = where + ".movements[" + std::to_string(i) + "]";
        out.movements.emplace_back();
        if (!readMovement((*movements)[i], at, arm, out.movements.back())) return false;
        // The new movement is already in the list, so a lookup by its name has to give its own
        // index i. Another index means that the name is taken.
        if (out.indexOfMovement(out.movements.back().name) != static_cast<int>(i)) {
            return fail(at, "duplicate movement name " + inQuotes(out.movements.back().name));
        }
    }
    return true;
}

SkeletonReadResult Reader::run(const char* text, std::size_t length) {
    SkeletonReadResult result;
    if (!text || length == 0) {
        result.error = "empty file";
        return result;
    }
    if (length > kMaxTextSize) {
        result.error = "file too large";
        return result;
    }
    // The last argument turns parse exceptions off, so broken text yields a discarded value, which
    // is tested next. root must outlive all reading, as the array pointers below point into it.
    const Json root = Json::parse(text, text + length, nullptr, false);
    if (root.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    auto data = std::make_shared<SkeletonFileData>();
    // From here on ok guards every step: after the first failure the remaining reads are skipped
    // and control falls through to the error return.
    bool ok = root.is_object() || fail("file", "must be a JSON object");
    if (ok) checkKeys(root, "file", {"sheets", "pictures", "armatures", "animations"});
    ok = ok && readPathList(root, "sheets", data->sheets) && readPathList(root, "pictures", data->pictures);

    const Json* armatures = nullptr;
    ok = ok && readArray(root, "armatures", "file", true, armatures);
    std::map<std::string, std::shared_ptr<const ArmatureData>> armByName;
    // armatures is non-null whenever ok holds, because the key was read as required. The loop
    // tests ok first for that reason.
    for (std::size_t i = 0; ok && i < armatures->size(); ++i) {
        const std::string where = "armatures[" + std::to_string(i) + "]";
        auto arm = std::make_shared<ArmatureData>();
        ok = readArmature((*armatures)[i], where, *arm);
        // The map and the result share one armature object. The map serves the duplicate check
        // here and the lookup by name for the animations below.
        if (ok && !armByName.emplace(arm->name, arm).second) ok = fail(where, "duplicate armature name " + inQuotes(arm->name));
        if (ok) data->armatures.push_back(arm);
    }

    const Json* animations = nullptr;
    ok = ok && readArray(root, "animations", "file", false, animations);
    std::set<std::string> animNames;
    for (std::size_t i = 0; ok && animations && i < animations->size(); ++i) {
        const std::string where = "animations[" + std::to_string(i) + "]";
        const Json& j = (*animations)[i];
        auto anim = std::make_shared<AnimationData>();
        ok = j.is_object() || fail(where, "must be an object");
        if (ok) checkKeys(j, where, {"name", "movements"});
        ok = ok && readString(j, "name", where, true, anim->name);
        if (ok && !animNames.insert(anim->name).second) ok = fail(where, "duplicate animation name " + inQuotes(anim->name));
        if (!ok) break;
        // An armature is optional for an animation. Without one of the same name the animation is
        // still kept, but its bone names cannot be checked.
        auto arm = armByName.find(anim->name);
        ok = readAnimation(j, where, arm == armByName.end() ? nullptr : arm->second.get(), *anim);
        if (ok) data->animations.push_back(anim);
    }

    if (!ok) {
        result.error = m_error;
        return result;
    }
    // Reached only when everything was read, so a caller gets either the complete data or none.
    result.data = data;
    result.warnings = std::move(m_warnings);
    return result;
}

}  // namespace

SkeletonReadResult readSkeletonFile(const char* text, std::size_t length) {
    // A new Reader for each call, so no error or warning carries over from an earlier read.
    Reader reader;
    try {
        return reader.run(text, length);
    } catch (const std::exception& e) {
        // Only allocation failures can get here; every type is checked before it is read.
        SkeletonReadResult result;
        result.error = std::string("unreadable: ") + e.what();
        return result;
    }
}

SkeletonReadResult readSkeletonFile(const std::string& text) { return readSkeletonFile(text.data(), text.size()); }

}  // namespace engine
