#include "libs/qel_extends/QZXML.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace namespaceQZ {
namespace {

bool isNameStartChar(unsigned char c) {
    return c >= 128 || std::isalpha(c) || c == ':' || c == '_';
}
bool isNameChar(unsigned char c) {
    return isNameStartChar(c) || std::isdigit(c) || c == '.' || c == '-';
}
// A key may stand as the element's name when it begins with a digit too (the file format allows
// it; the XML parser does not, which parseXMLData works around).
bool isKeyNameStartChar(unsigned char c) {
    return isNameStartChar(c) || std::isdigit(c);
}

// Tags whose names begin with a digit, "-" or "." (which the XML parser refuses) are rewritten
// into the escaped-key form. Raw "<" only stands in markup, so this touches nothing else.
std::string rewriteBareKeyNames(const std::string& text, bool& changed) {
    changed = false;
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '<') {
            out += c;
            ++i;
            continue;
        }
        bool closing = i + 1 < text.size() && text[i + 1] == '/';
        std::size_t nameStart = i + (closing ? 2 : 1);
        if (nameStart >= text.size()) {
            out.append(text, i, std::string::npos);
            break;
        }
        unsigned char first = static_cast<unsigned char>(text[nameStart]);
        if (isNameStartChar(first) || !isNameChar(first)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < text.size() && isNameChar(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
        if (closing) {
            out += "</";
            out += QZXML::kEscapedKeyElement;
        } else {
            out += "<";
            out += QZXML::kEscapedKeyElement;
            out += " ";
            out += QZXML::kEscapedKeyAttribute;
            out += "=\"";
            out.append(text, nameStart, nameEnd - nameStart);
            out += "\"";
        }
        changed = true;
        i = nameEnd;
    }
    return out;
}

XMLDocument* newDocument() {
    return new XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE);
}

// Elements that reading rewrote into the escaped form get their key back as their name.
void restoreBareKeyNames(XMLElement* root) {
    for (XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), QZXML::kEscapedKeyElement) != 0) continue;
        const char* key = e->Attribute(QZXML::kEscapedKeyAttribute);
        if (!key || !QZXML::isPlainElementName(key)) continue;
        const std::string name = key;
        e->DeleteAttribute(QZXML::kEscapedKeyAttribute);
        e->SetName(name.c_str());
    }
}

void keepDamagedFileAside(const char* path) {
    auto* fu = engine::FileUtils::getInstance();
    if (!fu->isFileExist(path)) return;
    std::string aside;
    for (int n = 1; n <= 1000; ++n) {
        aside = std::string(path) + ".damaged-" + std::to_string(n);
        if (!fu->isFileExist(aside)) break;
    }
    if (fu->renameFile(path, aside)) {
        engine::log("%s could not be read; kept as %s and started afresh", path, aside.c_str());
    } else {
        engine::log("%s could not be read and could not be kept aside", path);
    }
}

}  // namespace

QZXML::~QZXML() = default;

bool QZXML::isPlainElementName(const char* key) {
    if (!key || !*key) return false;
    if (!isKeyNameStartChar(static_cast<unsigned char>(key[0]))) return false;
    for (const char* p = key + 1; *p; ++p) {
        if (!isNameChar(static_cast<unsigned char>(*p))) return false;
    }
    // The escaped form's own element name is reserved for it.
    return std::strcmp(key, kEscapedKeyElement) != 0;
}

std::string QZXML::keyOfElement(const XMLElement* element) {
    if (!element) return std::string();
    if (std::strcmp(element->Name(), kEscapedKeyElement) == 0) {
        const char* key = element->Attribute(kEscapedKeyAttribute);
        return key ? key : "";
    }
    return element->Name();
}

bool QZXML::createXMLFile(const char* path, XMLDocument* document) {
    if (!document) {
        ENGINE_ASSERT(false, "XMLDocument point is NULL!");
        return false;
    }
    if (!path) return false;
    tinyxml2::XMLPrinter printer;  // indented
    document->Print(&printer);
    return engine::FileUtils::getInstance()->writeStringToFile(std::string(printer.CStr()), path);
}

XMLDocument* QZXML::loadXMLFile(const char* path) {
    std::vector<unsigned char> bytes;
    if (path) bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        engine::log("can not read xml file");
        return newDocument();
    }
    return parseXMLData(std::string(bytes.begin(), bytes.end()));
}

XMLDocument* QZXML::parseXMLData(const std::string& text) {
    XMLDocument* document = newDocument();
    if (text.empty()) return document;
    if (document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        bool changed = false;
        std::string rewritten = rewriteBareKeyNames(text, changed);
        if (changed) {
            XMLDocument* retry = newDocument();
            if (retry->Parse(rewritten.data(), rewritten.size()) == tinyxml2::XML_SUCCESS) {
                delete document;
                return retry;
            }
            delete retry;
        }
    }
    return document;
}

bool QZXML::removeXMLFile(const char* path) {
    if (!path || std::remove(path) != 0) {
        engine::log("Error deleting file");
        return false;
    }
    return true;
}

bool QZXML::isXMLFileExist(const char* path) {
    if (!path) return false;
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool QZXML::backupXMLFile(const char* source, const char* destination) {
    if (!isXMLFileExist(source)) {
        engine::log("the source file is NOT exist!");
        return false;
    }
    return copyFile(source, destination);
}

bool QZXML::copyFile(const char* source, const char* destination) {
    if (!source || !destination) return false;
    FILE* in = std::fopen(source, "rb");
    if (!in) return false;
    FILE* out = std::fopen(destination, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buf[8192];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

void QZXML::addDefaultHeader(XMLDocument* document) {
    if (!document) return;
    document->InsertFirstChild(document->NewDeclaration());
}

XMLElement* QZXML::getXMLNodeForKey(const char* path, const char* key, XMLElement** root,
                                    XMLDocument** document) {
    if (root) *root = nullptr;
    if (document) *document = nullptr;
    if (!key) return nullptr;
    XMLDocument* doc = loadXMLFile(path);
    if (document) {
        *document = doc;
    }
    XMLElement* rootElement = doc->RootElement();
    if (root) *root = rootElement;
    XMLElement* found = nullptr;
    if (!rootElement) {
        engine::log("read root node error");
    } else {
        for (XMLElement* e = rootElement->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (keyOfElement(e) == key) {
                found = e;
                break;
            }
        }
    }
    if (!document) delete doc;  // nobody to hand it to
    return document ? found : nullptr;
}

void QZXML::setValueForKey(const char* path, const char* key, const char* value) {
    if (!path || !key || !value) return;
    XMLElement* root = nullptr;
    XMLDocument* doc = nullptr;
    XMLElement* node = getXMLNodeForKey(path, key, &root, &doc);
    if (!root) {
        keepDamagedFileAside(path);
        delete doc;
        doc = newDocument();
        addDefaultHeader(doc);
        root = doc->NewElement(kRootName);
        doc->InsertEndChild(root);
        node = nullptr;
    }
    restoreBareKeyNames(root);
    if (node) {
        node->SetText(value);  // replaces the first text child, or adds one
    } else {
        XMLElement* element;
        if (isPlainElementName(key)) {
            element = doc->NewElement(key);
        } else {
            element = doc->NewElement(kEscapedKeyElement);
            element->SetAttribute(kEscapedKeyAttribute, key);
        }
        element->InsertEndChild(doc->NewText(value));
        root->InsertEndChild(element);
    }
    if (!createXMLFile(path, doc)) engine::log("can not write xml file %s", path);
    delete doc;
}

}  // namespace namespaceQZ
