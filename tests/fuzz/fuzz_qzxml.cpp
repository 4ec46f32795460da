// The settings-file reader over arbitrary file bytes: parse, then walk every key under the root.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/qel_extends/QZXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tinyxml2::XMLDocument* doc = namespaceQZ::QZXML::parseXMLData(bytes);
    std::size_t total = 0;
    if (tinyxml2::XMLElement* root = doc->RootElement()) {
        // Only direct children are walked, and text without a root element skips the loop.
        for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            total += namespaceQZ::QZXML::keyOfElement(e).size();
            // An element such as <a/> has no child, hence the null test before the value is
            // copied.
            if (e->FirstChild() && e->FirstChild()->Value()) total += std::string(e->FirstChild()->Value()).size();
        }
    }
    // The document owns its nodes, so root and e end here too.
    delete doc;
    return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
