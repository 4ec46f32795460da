#pragma once

#include <map>
#include <string>
#include <sys/types.h>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

namespace desktop {

class Trace;

// Feeds the trace from the engine and the game: the audio record, the engine's settings store,
// the log, the notifications the game posts, the game's XML settings file, what the Java
// stand-ins received, and the scene on top.
//
// The hooks (audio, settings store, log, notifications) write as things happen; poll() writes
// what is read by looking (the top layer, the XML settings file, the stand-ins' record) and runs
// between frames on the engine thread.
class TraceTaps {
public:
    // Notifications the game posts; the notification centre has no hook for every post.
    static const char* const kNotificationNames[];

    explicit TraceTaps(Trace& trace);
    ~TraceTaps();
    TraceTaps(const TraceTaps&) = delete;
    TraceTaps& operator=(const TraceTaps&) = delete;

    // Installs the hooks and takes the XML settings file as it is now (nothing is reported for
    // values stored before the run).
    void install();
    // Whether poll() reads what the Java stand-ins recorded (only with a running VM).
    void setUseJava(bool useJava) { m_useJava = useJava; }
    void uninstall();

    void poll();
    // The top layer now, as the last scene record named it.
    const std::string& currentSceneName() const { return m_sceneName; }

private:
    void pollScene();
    void pollXmlStore();
    void pollJava();

    Trace& m_trace;
    bool m_installed = false;
    bool m_useJava = false;
    int m_logSink = 0;
    engine::RefPtr<engine::Ref> m_observer;     // the notification target
    engine::RefPtr<engine::Node> m_scene;       // held so a new scene never reuses its address
    engine::RefPtr<engine::Node> m_top;
    std::string m_sceneName;
    // The XML settings file as last read, and how it looked on disk then.
    std::string m_xmlPath;
    std::map<std::string, std::string> m_xmlValues;
    bool m_xmlRead = false;
    struct FileStamp {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        bool operator==(const FileStamp& o) const {
            return exists == o.exists && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
        }
    } m_xmlStamp;
};

}  // namespace desktop
