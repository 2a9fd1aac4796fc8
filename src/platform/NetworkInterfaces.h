#pragma once
// The device's network interfaces as the system lists them.
#include <cstdint>
#include <functional>
#include <vector>

namespace gs {

class NetworkInterfaces {
public:
    using HardwareAddress = std::vector<std::uint8_t>;
    using Lister = std::function<std::vector<HardwareAddress>()>;

    // The hardware address of every interface, in the system's order; an
    // interface without one (or with an all-zero one, like loopback) gives
    // an empty entry.
    static std::vector<HardwareAddress> HardwareAddresses();

    // Replaces the system's list (tests); an empty lister restores it.
    static void SetListerForTests(Lister lister);
};

}  // namespace gs
