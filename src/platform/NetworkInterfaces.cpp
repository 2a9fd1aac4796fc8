/*
 * Collects interface hardware addresses through getifaddrs, unless a test has set its own lister.
 */
#include "platform/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace gs {

namespace {
NetworkInterfaces::Lister& TestLister() {
    static NetworkInterfaces::Lister lister;
    return lister;
}
}  // namespace

void NetworkInterfaces::SetListerForTests(Lister lister) { TestLister() = std::move(lister); }

std::vector<NetworkInterfaces::HardwareAddress> NetworkInterfaces::HardwareAddresses() {
    if (TestLister()) return TestLister()();
    std::vector<HardwareAddress> out;
    ifaddrs* list = nullptr;
    // A failed call gives an empty list.
    if (getifaddrs(&list) != 0) return out;
    // The system lists an interface once per address, so keeping one family avoids repeats.
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // The link-layer entry of each interface carries its hardware address.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
        sockaddr_ll ll;
        std::memcpy(&ll, it->ifa_addr, sizeof ll);
        // The length is capped at the field's 8 bytes: an Ethernet address gives 6, and a reported
        // 20 gives 8.
        HardwareAddress addr(ll.sll_addr, ll.sll_addr + std::min<std::size_t>(ll.sll_halen, sizeof ll.sll_addr));
        // The emptied entry is still added, so the interface keeps its place in the list.
        if (std::all_of(addr.begin(), addr.end(), [](std::uint8_t b) { return b == 0; })) addr.clear();
        out.push_back(std::move(addr));
    }
    freeifaddrs(list);
    return out;
}

}  // namespace gs
