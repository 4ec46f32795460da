/*
 * Stores typed values as text in one XML file, using the inherited QZXML functions for file
 * access. The typed getters go through getValueForKey and convert the text, and the setters format
 * a text and hand it to setValueForKey. They all use the static path, which getInstance() prepares
 * before it returns the store.
 */
#include "libs/qel_extends/QZUserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/Value.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace namespaceQZ {

QZUserDefault* QZUserDefault::m_spUserDefault = nullptr;
std::string QZUserDefault::m_sFilePath;
bool QZUserDefault::m_sbIsFilePathInitialized = false;

namespace {

// Any double in full: "%f" of a large magnitude runs to hundreds of digits.
std::string formatDouble(double value) {
    // The first pass only measures. For 1.5 it returns 8, the buffer gets 9 characters to fit the
    // terminating null, and the resize drops that null again, leaving "1.500000".
    int n = std::snprintf(nullptr, 0, "%f", value);
    if (n <= 0) return "0.000000";
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), "%f", value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

void QZUserDefault::initXMLFilePath() {
    if (m_sbIsFilePathInitialized) return;
    m_sFilePath = engine::FileUtils::getInstance()->getWritablePath() + kFileName;
    m_sbIsFilePathInitialized = true;
}

const std::string& QZUserDefault::getXMLFilePath() {
    return m_sFilePath;
}

bool QZUserDefault::isXMLFileExist() {
    return QZXML::isXMLFileExist(m_sFilePath.c_str());
}

bool QZUserDefault::createXMLFile() {
    XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    addDefaultHeader(&document);
    // The document owns the new element and frees it when it goes out of scope.
    document.InsertEndChild(document.NewElement(kRootName));
    return QZXML::createXMLFile(m_sFilePath.c_str(), &document);
}

QZUserDefault* QZUserDefault::getInstance() {
    initXMLFilePath();
    // The null instance marks the first call, or the first after destroy(), so the clean-up is not
    // repeated at each use.
    if (!m_spUserDefault) engine::FileIO::removeLeftoverTemporaries(m_sFilePath);
    // Checked on each call, even when the instance exists, so a deleted file is replaced before
    // anyone reads or writes.
    if (!isXMLFileExist() && !createXMLFile()) return nullptr;
    if (!m_spUserDefault) m_spUserDefault = new QZUserDefault();
    return m_spUserDefault;
}

void QZUserDefault::destroy() {
    if (m_spUserDefault) m_spUserDefault->release();
    m_spUserDefault = nullptr;
    // The next instance builds its path again, from the writable folder of that moment.
    m_sFilePath.clear();
    m_sbIsFilePathInitialized = false;
    forgetUnreadableFiles();
}

bool QZUserDefault::reset() {
    // Lets reset() work before any getInstance(). The instance stays, and the next getInstance()
    // creates the file again.
    initXMLFilePath();
    return removeXMLFile(m_sFilePath.c_str());
}

bool QZUserDefault::getValueForKey(const char* key, std::string& text) {
    XMLElement* root = nullptr;
    XMLDocument* document = nullptr;
    XMLElement* node = getXMLNodeForKey(m_sFilePath.c_str(), key, &root, &document);
    bool found = false;
    // An element without a child counts as not found, which makes the getters return their
    // default.
    if (node && node->FirstChild()) {
        const char* value = node->FirstChild()->Value();
        // Copied because the characters belong to the document deleted below.
        text = value ? value : "";
        found = true;
    }
    // Runs on both outcomes; deleting null does nothing.
    delete document;
    return found;
}

bool QZUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    if (!getValueForKey(key, text)) return defaultValue;
    // A stored text other than "true", such as "1", gives false and not the default.
    return text == "true";
}

int QZUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!getValueForKey(key, text)) return defaultValue;
    return engine::Value::parseInt(text);
}

float QZUserDefault::getFloatForKey(const char* key, float defaultValue) {
    // Widening a float to double is exact, so the default comes back unchanged.
    return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

double QZUserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string text;
    if (!getValueForKey(key, text)) return defaultValue;
    return std::strtod(text.c_str(), nullptr);
}

std::string QZUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    if (!getValueForKey(key, text)) return defaultValue;
    return text;
}

void QZUserDefault::setBoolForKey(const char* key, bool value) {
    // Relies on setStringForKey to ignore a null key.
    setStringForKey(key, value ? std::string("true") : std::string("false"));
}

void QZUserDefault::setIntegerForKey(const char* key, int value) {
    if (!key) return;
    setValueForKey(m_sFilePath.c_str(), key, std::to_string(value).c_str());
}

void QZUserDefault::setFloatForKey(const char* key, float value) {
    setDoubleForKey(key, static_cast<double>(value));
}

void QZUserDefault::setDoubleForKey(const char* key, double value) {
    if (!key) return;
    // Six decimals limit small values: 0.0000004 is stored as "0.000000" and reads back as 0.
    setValueForKey(m_sFilePath.c_str(), key, formatDouble(value).c_str());
}

void QZUserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!key) return;
    setValueForKey(m_sFilePath.c_str(), key, value.c_str());
}

}  // namespace namespaceQZ
