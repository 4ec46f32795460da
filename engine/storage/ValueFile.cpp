/*
 * Parses property-list text with tinyxml2 and turns the element tree into nested values.
 * readValueFile finds the top container, then valueOf descends recursively and uses textOf and
 * numberOf for the leaves. Children are checked with known before each descent, so unknown
 * elements never reach valueOf.
 */
#include "engine/storage/ValueFile.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

using tinyxml2::XMLElement;

// GetText() gives null for an element without text, which would otherwise reach the number
// parsers.
const char* textOf(const XMLElement* e) {
    const char* text = e->GetText();
    return text ? text : "";
}

// An integer outside the range of int falls through to the double parse, so "3000000000" becomes a
// double. Text without a usable number gives the int 0.
Value numberOf(const char* text, bool integer) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    char* end = nullptr;
    errno = 0;
    if (integer) {
        const long long v = std::strtoll(text, &end, 10);
        if (end != text && errno != ERANGE && v >= INT_MIN && v <= INT_MAX) return Value(static_cast<int>(v));
    }
    errno = 0;
    const double d = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(d)) return Value(0);
    return Value(d);
}

// Must stay in step with valueOf, whose last branch treats every remaining name as text.
bool known(const char* name) {
    for (const char* k : {"dict", "array", "string", "date", "data", "integer", "real", "true", "false"})
        if (std::strcmp(name, k) == 0) return true;
    return false;
}

Value valueOf(const XMLElement* e, int depth) {
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        // The top has depth 0, so containers at depth 64 come back empty, which bounds the
        // recursion.
        if (depth >= kMaxValueFileDepth) return Value(map);
        for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) continue;
            const XMLElement* v = k->NextSiblingElement();
            // Only the key is skipped here. With keys a and b followed by one value, a is dropped
            // and b gets the value.
            if (!v || std::strcmp(v->Name(), "key") == 0 || !known(v->Name())) continue;
            map[textOf(k)] = valueOf(v, depth + 1);
            // Moves past the value, so the loop goes on with the element after it.
            k = v;
        }
        return Value(std::move(map));
    }
    if (std::strcmp(name, "array") == 0) {
        ValueVector list;
        if (depth >= kMaxValueFileDepth) return Value(list);
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            if (known(c->Name())) list.push_back(valueOf(c, depth + 1));
        return Value(std::move(list));
    }
    if (std::strcmp(name, "integer") == 0) return numberOf(textOf(e), true);
    if (std::strcmp(name, "real") == 0) return numberOf(textOf(e), false);
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    return Value(textOf(e));  // string, date, data
}

}  // namespace

Value readValueFile(const char* data, std::size_t length, std::string& error) {
    error.clear();
    tinyxml2::XMLDocument doc;
    if (!data || length == 0 || doc.Parse(data, length) != tinyxml2::XML_SUCCESS) {
        error = "not a well-formed property list";
        return Value();
    }
    const XMLElement* top = doc.RootElement();
    // Only the first element inside the plist is considered.
    if (top && std::strcmp(top->Name(), "plist") == 0) top = top->FirstChildElement();
    if (!top || (std::strcmp(top->Name(), "dict") != 0 && std::strcmp(top->Name(), "array") != 0)) {
        error = "no dict or array at the top";
        return Value();
    }
    return valueOf(top, 0);
}

}  // namespace engine
