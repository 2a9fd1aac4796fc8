/*
 * Turns version XML into a Version, throwing at the first fault found. Parse reads the elements
 * and hands the code's text to ParseCode, which accepts a number only if it fills the trimmed
 * text.
 */
#include "update/Version.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace gs {

std::int64_t Version::ParseCode(std::string_view text, std::string_view what) {
    // isspace is undefined for negative char values, hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars accepts a minus but no plus. "12a" stops p at "a", short of end; a value beyond
    // 64 bits sets ec.
    if (text.empty() || ec != std::errc() || p != end)
        throw std::runtime_error(std::string(what) + " is not a 64-bit integer: \"" + std::string(text) + "\"");
    return v;
}

Version Version::Parse(std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok)
        throw std::runtime_error(std::string("version file is not well-formed XML: ") + ok.description() +
                                 " at offset " + std::to_string(ok.offset));
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "root") throw std::runtime_error("version file has no <root> element");
    // A present but empty element yields "", which passes for the two strings but makes ParseCode
    // throw.
    auto text = [&](const char* name) {
        pugi::xml_node n = root.child(name);
        if (!n) throw std::runtime_error(std::string("version file lacks <") + name + ">");
        return std::string(n.text().get());
    };
    Version v;
    v.PatcherUrl = text("patcherurl");
    v.VersionCode = ParseCode(text("versioncode"), "version file's <versioncode>");
    v.VersionString = text("versionstring");
    return v;
}

}  // namespace gs
