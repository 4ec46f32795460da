#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace namespaceQZ {

// Static file operations on XML documents, and the key lookup and update under the root element
// that the settings file is built on.
//
// Keys are element names, written unchanged, also when they begin with a digit (the map's
// way-point key does); the reader accepts such names although the XML parser refuses them. A key
// that cannot be a name at all (it begins with "-" or ".", or holds a blank or punctuation) is
// written as <QZUserDefaultKey key="..."> instead, and the reader maps that element back to its key.
//
// Saves are atomic (a temporary file replaces the old one), so a crash leaves the old file or the
// new one. A set on a file that does not parse keeps that file aside as "<path>.damaged-N" and
// starts a fresh document, so later values persist.
class QZXML : public engine::Ref {
public:
    ~QZXML() override;

    // Saves the document; true when it was written.
    static bool createXMLFile(const char* path, tinyxml2::XMLDocument* document);
    // A new document that the caller deletes; never null. Without a root element when the file
    // is missing, empty or does not parse.
    static tinyxml2::XMLDocument* loadXMLFile(const char* path);
    // The same for the file's bytes.
    static tinyxml2::XMLDocument* parseXMLData(const std::string& bytes);
    static bool removeXMLFile(const char* path);
    static bool isXMLFileExist(const char* path);
    static bool backupXMLFile(const char* source, const char* destination);
    static bool copyFile(const char* source, const char* destination);
    static void addDefaultHeader(tinyxml2::XMLDocument* document);

    // The element of the key under the root, or null. When it loaded a document it hands it out
    // (with the root, or null when there is none) and the caller deletes it.
    static tinyxml2::XMLElement* getXMLNodeForKey(const char* path, const char* key,
                                                  tinyxml2::XMLElement** root,
                                                  tinyxml2::XMLDocument** document);
    static void setValueForKey(const char* path, const char* key, const char* value);

    // The key an element stands for.
    static std::string keyOfElement(const tinyxml2::XMLElement* element);
    // True when the key can be the element's name itself: ASCII letters, digits, bytes of 128 or
    // more, "_" and ":", with "-" and "." after the first character.
    static bool isPlainElementName(const char* key);

    static constexpr const char* kRootName = "QZUserDefaultRoot";
    static constexpr const char* kEscapedKeyElement = "QZUserDefaultKey";
    static constexpr const char* kEscapedKeyAttribute = "key";

protected:
    QZXML() = default;
};

}  // namespace namespaceQZ
