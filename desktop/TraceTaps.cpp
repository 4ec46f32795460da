/*
 * Gathers events from the engine and the game and writes them to the Trace. install() registers
 * callbacks that write at the moment something happens, while poll() compares the scene and the
 * XML settings file with what it saw last and empties the Java call record. uninstall(), also run
 * by the destructor, takes the callbacks out again. They hold a plain pointer to the Trace, so the
 * Trace must outlive the installed taps.
 */
#include "desktop/TraceTaps.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <memory>

#include "desktop/SceneQuery.h"
#include "desktop/Trace.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "java/host/JavaHost.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "libs/qel_extends/QZXML.h"

namespace desktop {
namespace {

// A plain object to register notification observers under.
class Observer : public engine::Ref {};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// install() walks this list up to the null pointer, which must stay last.
const char* const TraceTaps::kNotificationNames[] = {
    "APPLICATION_ENTER_BACKGROUND", "APPLICATION_ENTER_FOREGROUND", "ALL_GAME_END", "REFREASH_UI", "SPLASH_SHOW",
    nullptr,
};

TraceTaps::TraceTaps(Trace& trace) : m_trace(trace) {}

TraceTaps::~TraceTaps() { uninstall(); }

void TraceTaps::install() {
    if (m_installed) return;
    m_installed = true;
    Trace* trace = &m_trace;
    engine::AudioEngine::setCallObserver([trace](const engine::AudioCall& call) {
        trace->write("sound", {{"operation", call.op}, {"file", call.file}});
    });
    engine::UserDefault::setWriteObserver([trace](const std::string& key, const std::string& value) {
        trace->write("store", {{"store", "UserDefault"}, {"key", key}, {"value", value}});
    });
    // The returned id is kept because uninstall() needs it to remove this sink.
    m_logSink = engine::Log::addSink([trace](const engine::LogLine& line) {
        Trace::Fields fields{{"text", line.text}};
        if (!line.tag.empty()) fields.emplace_back("tag", line.tag);
        trace->write("log", fields);
    });
    m_observer.reset(new Observer());
    m_observer->release();  // the RefPtr holds the only reference
    for (const char* const* name = kNotificationNames; *name; ++name) {
        // The callback captures its own copy of the name, which is what it later writes.
        std::string text = *name;
        engine::NotificationCenter::getInstance()->addObserver(
            m_observer.get(), [trace, text](engine::Ref*) { trace->write("notification", {{"name", text}}); }, text);
    }
    m_xmlPath = engine::FileUtils::getInstance()->getWritablePath() + namespaceQZ::QZUserDefault::kFileName;
    // Cleared on each install, so after an uninstall the file is taken as a new baseline and
    // changes made in between are not reported.
    m_xmlRead = false;
    pollXmlStore();  // the starting values, not reported
}

void TraceTaps::uninstall() {
    if (!m_installed) return;
    m_installed = false;
    engine::AudioEngine::setCallObserver(nullptr);
    engine::UserDefault::setWriteObserver(nullptr);
    engine::Log::removeSink(m_logSink);
    // The observer object is the key of its registrations, so they are removed before the
    // reference to it is dropped.
    engine::NotificationCenter::getInstance()->removeAllObservers(m_observer.get());
    m_observer.reset();
    m_scene.reset();
    m_top.reset();
}

void TraceTaps::poll() {
    if (!m_installed) return;
    pollScene();
    pollXmlStore();
    if (m_useJava) pollJava();
}

void TraceTaps::pollScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* top = topLayer(scene);
    // Compares objects, not class names: a new layer of the same class gives another record.
    if (scene == m_scene.get() && top == m_top.get()) return;
    m_scene.reset(scene);
    m_top.reset(top);
    // Without a top layer nothing is written and m_sceneName keeps the former name.
    if (!top) return;
    m_sceneName = className(top);
    m_trace.write("scene", {{"name", m_sceneName}});
}

void TraceTaps::pollXmlStore() {
    FileStamp stamp;
    struct stat info {};
    // If stat fails, the stamp keeps exists = false. A deleted file thus counts as a change and is
    // compared as an empty set of values.
    if (::stat(m_xmlPath.c_str(), &info) == 0) {
        stamp.exists = true;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.mtimeNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    }
    bool first = !m_xmlRead;
    // An unchanged stamp saves parsing the file again. The first read must go on regardless,
    // because a missing file has the same stamp as the initial m_xmlStamp.
    if (stamp == m_xmlStamp && !first) return;
    // Stored before parsing, so a file that cannot be parsed is not tried again until its stamp
    // changes. m_xmlValues stays as it was for the next comparison.
    m_xmlStamp = stamp;
    m_xmlRead = true;

    std::map<std::string, std::string> values;
    if (stamp.exists) {
        std::unique_ptr<tinyxml2::XMLDocument> document(namespaceQZ::QZXML::loadXMLFile(m_xmlPath.c_str()));
        tinyxml2::XMLElement* root = document ? document->RootElement() : nullptr;
        if (!root) return;  // being replaced or damaged: the store itself reports that
        for (tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const tinyxml2::XMLNode* text = e->FirstChild();
            const char* value = text ? text->Value() : nullptr;
            // An element without content counts as an empty value. emplace() keeps the first of
            // two elements with the same key.
            values.emplace(namespaceQZ::QZXML::keyOfElement(e), value ? value : "");
        }
    }
    if (!first) {
        // Old values a=1, b=2 and new values a=1, b=3, c=4 give records for b and c. The second
        // loop then reports keys that have gone, with an empty value.
        for (const auto& entry : values) {
            auto old = m_xmlValues.find(entry.first);
            if (old == m_xmlValues.end() || old->second != entry.second)
                m_trace.write("store", {{"store", "QZUserDefault"}, {"key", entry.first}, {"value", entry.second}});
        }
        for (const auto& entry : m_xmlValues)
            if (!values.count(entry.first))
                m_trace.write("store", {{"store", "QZUserDefault"}, {"key", entry.first}, {"value", ""}});
    }
    m_xmlValues = std::move(values);
}

void TraceTaps::pollJava() {
    std::vector<std::string> calls = javahost::calls();
    if (calls.empty()) return;
    // Everything the stand-ins record is asked for from this thread, so nothing comes between.
    javahost::clearCalls();
    for (const std::string& call : calls) {
        // "Component.method(arguments)"
        std::size_t dot = call.find('.');
        // "BannerAdsJni.show(top)" has its dot at 12 and its parenthesis at 17, which gives the
        // method "show" and the arguments "top". Cutting at the first parenthesis and the last
        // character keeps parentheses inside the arguments intact.
        std::size_t open = call.find('(', dot == std::string::npos ? 0 : dot);
        // An empty string has no dot, so the test ends before back() is reached.
        if (dot == std::string::npos || open == std::string::npos || call.back() != ')') continue;
        std::string component = call.substr(0, dot);
        std::string method = call.substr(dot + 1, open - dot - 1);
        std::string arguments = call.substr(open + 1, call.size() - open - 2);
        // Calls of other components leave no record, although they were cleared with the rest.
        if (component == "AnalyticsCenterJni") {
            m_trace.write("analytics", {{"operation", method}, {"label", arguments}});
        } else if (endsWith(component, "AdsJni")) {
            // Removing the six characters of "AdsJni" leaves the kind: "BannerAdsJni" becomes
            // "banner".
            Trace::Fields fields{{"operation", method},
                                 {"ad", lowercase(component.substr(0, component.size() - 6))}};
            if (!arguments.empty()) fields.emplace_back("arguments", arguments);
            m_trace.write("ads", fields);
        }
    }
}

}  // namespace desktop
