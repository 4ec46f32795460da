#include "libs/qel_extends/QZXML.h"

#include <tinyxml2.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace namespaceQZ {
namespace {

// Writes what a reader would not give back as written as character references: a carriage
// return (a parser turns it into a line feed), a value of white space only (read as no text) and
// the white space of an attribute (the escaped form's key).
class StorePrinter : public tinyxml2::XMLPrinter {
public:
    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        bool blank = *value != '\0';
        for (const char* c = value; *c; ++c) blank = blank && std::isspace(static_cast<unsigned char>(*c));
        if (text.CData() || (!blank && !std::strchr(value, '\r'))) return XMLPrinter::Visit(text);
        PushText("");  // seals the element and keeps the closing tag on the text's line
        writeEscaped(value, blank ? " \t\n\v\f\r" : "\r");
        return true;
    }

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
        bool plain = true;
        for (const tinyxml2::XMLAttribute* a = attribute; a; a = a->Next())
            plain = plain && !std::strpbrk(a->Value(), "\t\n\r");
        if (plain) return XMLPrinter::VisitEnter(element, attribute);
        const tinyxml2::XMLElement* parent = element.Parent() ? element.Parent()->ToElement() : nullptr;
        OpenElement(element.Name(), parent ? CompactMode(*parent) : false);
        for (; attribute; attribute = attribute->Next()) {
            Putc(' ');
            Write(attribute->Name());
            Write("=\"");
            writeEscaped(attribute->Value(), "\t\n\r");
            Putc('"');
        }
        return true;
    }

private:
    // The markup characters as entities, those of `asReferences` as "&#N;", the rest as they are.
    void writeEscaped(const char* value, const char* asReferences) {
        for (const char* c = value; *c; ++c) {
            if (*c == '&') Write("&amp;");
            else if (*c == '<') Write("&lt;");
            else if (*c == '>') Write("&gt;");
            else if (*c == '"') Write("&quot;");
            else if (std::strchr(asReferences, *c))
                Write(("&#" + std::to_string(static_cast<unsigned char>(*c)) + ";").c_str());
            else Write(c, 1);
        }
    }
};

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

// Files that exist but did not read in this run: never written over, their sets held here.
std::set<std::string> s_unreadable;
std::map<std::string, std::map<std::string, std::string>> s_held;

bool isHeld(const std::string& path) { return s_unreadable.count(path) != 0; }

// The file's bytes, tried twice. A file that is there but does not read is marked for the run.
engine::FileIO::ReadResult readStoreFile(const char* path, std::string& bytes) {
    using engine::FileIO;
    bytes.clear();
    std::string full = path;
    if (!engine::FileUtils::isAbsolutePath(full)) {
        full = engine::FileUtils::getInstance()->fullPathForFilename(full);
        if (full.empty()) return FileIO::ReadResult::Missing;
    }
    FileIO::ReadResult read = FileIO::readFile(full, bytes);
    if (read == FileIO::ReadResult::Failed) read = FileIO::readFile(full, bytes);
    if (read == FileIO::ReadResult::Failed) QZXML::markUnreadable(path, errno);
    return read;
}

XMLDocument* freshDocument() {
    XMLDocument* doc = newDocument();
    QZXML::addDefaultHeader(doc);
    doc->InsertEndChild(doc->NewElement(QZXML::kRootName));
    return doc;
}

XMLElement* findKey(XMLElement* root, const char* key) {
    for (XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        if (QZXML::keyOfElement(e) == key) return e;
    return nullptr;
}

void setKey(XMLDocument* doc, XMLElement* root, const char* key, const char* value) {
    if (XMLElement* node = findKey(root, key)) {
        node->SetText(value);  // replaces the first text child, or adds one
        return;
    }
    XMLElement* element;
    if (QZXML::isPlainElementName(key)) {
        element = doc->NewElement(key);
    } else {
        element = doc->NewElement(QZXML::kEscapedKeyElement);
        element->SetAttribute(QZXML::kEscapedKeyAttribute, key);
    }
    element->InsertEndChild(doc->NewText(value));
    root->InsertEndChild(element);
}

// The values held for an unreadable file, laid over what did read.
XMLDocument* withHeldValues(const char* path, XMLDocument* doc) {
    auto held = s_held.find(path);
    if (held == s_held.end()) return doc;
    if (!doc->RootElement()) {
        delete doc;
        doc = freshDocument();
    }
    restoreBareKeyNames(doc->RootElement());
    for (const auto& kv : held->second) setKey(doc, doc->RootElement(), kv.first.c_str(), kv.second.c_str());
    return doc;
}

// A document of the declaration and the root around the given children.
std::string storeText(const std::string& children) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + QZXML::kRootName + ">" + children + "</" +
           QZXML::kRootName + ">";
}

// The key elements that stand whole in a damaged file ("<key>text</key>", also in the escaped
// form) and parse on their own, in file order, under a fresh root.
XMLDocument* salvage(const std::string& bytes, int& count) {
    std::string kept;
    count = 0;
    std::size_t i = 0;
    while ((i = bytes.find('<', i)) != std::string::npos) {
        const std::size_t open = i++;
        std::size_t nameEnd = open + 1;
        while (nameEnd < bytes.size() && isNameChar(static_cast<unsigned char>(bytes[nameEnd]))) ++nameEnd;
        if (nameEnd == open + 1) continue;
        const std::string name = bytes.substr(open + 1, nameEnd - open - 1);
        const std::size_t tagEnd = bytes.find('>', nameEnd);
        if (name == QZXML::kRootName || tagEnd == std::string::npos || bytes.find('<', nameEnd) < tagEnd) continue;
        const std::size_t textEnd = bytes.find('<', tagEnd);
        const std::string close = "</" + name + ">";
        if (textEnd == std::string::npos || textEnd == tagEnd + 1 ||
            bytes.compare(textEnd, close.size(), close) != 0)
            continue;
        const std::string piece = bytes.substr(open, textEnd + close.size() - open);
        XMLDocument* alone = QZXML::parseXMLData(storeText(piece));
        if (alone->RootElement()) {
            kept += piece;
            kept += '\n';
            ++count;
        }
        delete alone;
        i = textEnd + close.size();
    }
    XMLDocument* doc = QZXML::parseXMLData(storeText(kept));
    if (!doc->RootElement()) {  // cannot happen: every piece parsed
        delete doc;
        count = 0;
        return freshDocument();
    }
    restoreBareKeyNames(doc->RootElement());
    return doc;
}

void keepDamagedCopy(const char* path, const std::string& bytes, int recovered) {
    auto* fu = engine::FileUtils::getInstance();
    std::string aside;
    for (int n = 1; n <= 1000; ++n) {
        aside = std::string(path) + ".damaged-" + std::to_string(n);
        if (!fu->isFileExist(aside)) break;
    }
    if (engine::FileIO::writeFile(aside, bytes.data(), bytes.size())) {
        engine::log("%s could not be read; %d value(s) recovered, the damaged file kept as %s", path, recovered,
                    aside.c_str());
    } else {
        engine::log("%s could not be read; %d value(s) recovered, the damaged file could not be kept", path,
                    recovered);
    }
}

// The store's document: what reads of the file, the intact keys of a damaged file (`damaged`
// set, `bytes` its content), an empty root for a missing one; with the held values laid over.
XMLDocument* loadStore(const char* path, std::string& bytes, bool& damaged, int& recovered) {
    const engine::FileIO::ReadResult read = readStoreFile(path, bytes);
    if (bytes.empty()) engine::log("can not read xml file");
    XMLDocument* doc = QZXML::parseXMLData(bytes);
    damaged = false;
    recovered = 0;
    if (!doc->RootElement()) {
        engine::log("read root node error");
        delete doc;
        damaged = read == engine::FileIO::ReadResult::Read && !bytes.empty();
        doc = damaged ? salvage(bytes, recovered) : freshDocument();
    }
    return withHeldValues(path, doc);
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
    StorePrinter printer;  // indented
    document->Print(&printer);
    return engine::FileUtils::getInstance()->writeStringToFile(std::string(printer.CStr()), path);
}

XMLDocument* QZXML::loadXMLFile(const char* path) {
    std::string bytes;
    if (path) readStoreFile(path, bytes);
    if (bytes.empty()) {
        engine::log("can not read xml file");
        return newDocument();
    }
    return parseXMLData(bytes);
}

void QZXML::markUnreadable(const char* path, int error) {
    if (!path || !s_unreadable.insert(path).second) return;
    engine::log("progress in %s could not be read (%s); it will not be overwritten in this run", path,
                std::strerror(error));
}

void QZXML::forgetUnreadableFiles() {
    s_unreadable.clear();
    s_held.clear();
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = engine::FileIO::open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno == ENOENT) return false;
    }
    // It is there, only not readable now: it must not be taken for absent and written over.
    markUnreadable(path, errno);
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
    if (!key || !path) return nullptr;
    std::string bytes;
    bool damaged = false;
    int recovered = 0;
    XMLDocument* doc = loadStore(path, bytes, damaged, recovered);
    if (!document) {
        delete doc;  // nobody to hand it to
        return nullptr;
    }
    *document = doc;
    XMLElement* rootElement = doc->RootElement();
    if (root) *root = rootElement;
    return findKey(rootElement, key);
}

void QZXML::setValueForKey(const char* path, const char* key, const char* value) {
    if (!path || !key || !value) return;
    std::string bytes;
    bool damaged = false;
    int recovered = 0;
    XMLDocument* doc = loadStore(path, bytes, damaged, recovered);
    if (isHeld(path)) {
        s_held[path][key] = value;  // this run only: the file is left as it is
        delete doc;
        return;
    }
    XMLElement* root = doc->RootElement();
    restoreBareKeyNames(root);
    setKey(doc, root, key, value);
    if (!createXMLFile(path, doc)) {
        engine::log("can not write xml file %s", path);
    } else if (damaged) {
        // The values are safe in the new file before the damaged one is copied aside.
        keepDamagedCopy(path, bytes, recovered);
    }
    delete doc;
}

}  // namespace namespaceQZ
