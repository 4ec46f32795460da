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
// new one. A file that does not parse reads as the key elements that stand whole in it; a set
// writes those with the new value, and then keeps a copy of the damaged bytes as
// "<path>.damaged-N".
// A file that is there but cannot be opened or read (twice) is never written in this run: sets
// are held in memory and gets see them. Only "no such file" counts as absent.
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
    // (with its root) and the caller deletes it.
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

    // The file exists but did not read: logged once, and not written again in this run.
    static void markUnreadable(const char* path, int error);

protected:
    QZXML() = default;
    // A new run: files are tried again and held values dropped.
    static void forgetUnreadableFiles();
};

}  // namespace namespaceQZ
