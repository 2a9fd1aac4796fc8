/*
 * Reads the XML of a patch list into a Patcher, copying each pack's attributes and refusing the
 * whole list at the first fault. Names and paths are checked here, before a pack joins the list,
 * so code that later builds file names and addresses from a parsed list gets values that passed
 * these checks. Both slash and backslash count as separators throughout.
 */
#include "update/Patcher.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "update/Version.h"

namespace gs {

namespace {

// The colon test catches drive prefixes such as "C:", and with them a name like "a:b".
bool Absolute(std::string_view p) {
    return !p.empty() && (p.front() == '/' || p.front() == '\\' || (p.size() > 1 && p[1] == ':'));
}

// Compares whole segments: "v5/../x" is split into "v5", ".." and "x" and is caught at the second,
// while "v5..x" is one segment and passes.
bool HasDotDotSegment(std::string_view p) {
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = p.size();
        if (p.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// The name becomes temp/<name>: it must stay one plain file name there.
void CheckName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos || Absolute(name))
        throw std::runtime_error("patch list: pack name \"" + name + "\" is not a plain file name");
}

// Looser than CheckName: an empty path and one with several segments, such as "v5/full", both
// pass.
void CheckPath(const std::string& path) {
    if (Absolute(path) || HasDotDotSegment(path) || path.find('\0') != std::string::npos)
        throw std::runtime_error("patch list: pack path \"" + path + "\" is absolute or has a \"..\" segment");
}

}  // namespace

Patcher Patcher::Parse(std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok)
        throw std::runtime_error(std::string("patch list is not well-formed XML: ") + ok.description() +
                                 " at offset " + std::to_string(ok.offset));
    pugi::xml_node packs = doc.document_element();
    if (std::string_view(packs.name()) != "packs") throw std::runtime_error("patch list has no <packs> element");
    // A missing attribute throws, but an empty value is returned as it is; refusing that is left
    // to the checks on the single fields. The value is copied because pugixml's text goes away
    // with the document.
    auto attr = [](const pugi::xml_node& n, const char* name, const std::string& where) {
        pugi::xml_attribute a = n.attribute(name);
        if (!a) throw std::runtime_error("patch list: " + where + " lacks the attribute " + name);
        return std::string(a.value());
    };
    Patcher out;
    out.PackUrl = attr(packs, "url", "<packs>");
    int index = 0;
    // Elements with other names are skipped, and a list without packs is valid and gives an empty
    // PackList. Packs keep the order of the document.
    for (pugi::xml_node n : packs.children("pack")) {
        // Counts from 1, so an error about the first pack says "pack 1".
        std::string where = "pack " + std::to_string(++index);
        Pack p;
        p.Type = attr(n, "type", where);
        p.Name = attr(n, "name", where);
        p.Path = attr(n, "path", where);
        p.VersionCode = Version::ParseCode(attr(n, "versioncode", where), "patch list: " + where + "'s versioncode");
        p.VersionString = attr(n, "versionstring", where);
        p.Md5 = attr(n, "md5", where);
        p.Client = attr(n, "client", where);
        CheckName(p.Name);
        CheckPath(p.Path);
        out.PackList.push_back(std::move(p));
    }
    return out;
}

}  // namespace gs
