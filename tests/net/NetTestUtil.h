#pragma once
// Small helpers for the network tests: byte literals and Octets views.
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "net/Octets.h"

namespace gs::test {

using Bytes = std::vector<uint8_t>;

inline Authc::Octets Oct(const Bytes& b) { return Authc::Octets(b.data(), static_cast<int32_t>(b.size())); }
inline Authc::Octets Oct(std::string_view s) {
    return Authc::Octets(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int32_t>(s.size()));
}
// The valid bytes of o.
inline Bytes Valid(const Authc::Octets& o) {
    return o.Length() > 0 ? Bytes(o.Buffer(), o.Buffer() + o.Length()) : Bytes();
}
inline std::string Text(const Authc::Octets& o) {
    return o.Length() > 0 ? std::string(reinterpret_cast<const char*>(o.Buffer()), static_cast<size_t>(o.Length()))
                          : std::string();
}

// True when the hosts file names localhost, so that resolving it never asks a
// name server (a bare system may have no hosts file at all).
inline bool LocalhostInHostsFile() {
    std::ifstream hosts("/etc/hosts");
    for (std::string line; std::getline(hosts, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string address, name;
        words >> address;
        while (words >> name)
            if (name == "localhost" && (address == "127.0.0.1" || address == "::1")) return true;
    }
    return false;
}

}  // namespace gs::test
