#pragma once
// What the device says about itself, for a headless desktop host.
#include <string>

namespace gs {

class SystemInfo {
public:
    // The build setting device.model.
    static std::string deviceModel();
    // The build setting device.id when it is set; else an id made once per
    // writable data directory and kept there (file "device-id"), so that it
    // stays the same from run to run. 32 lower-case hex digits.
    static std::string deviceUniqueIdentifier();
    // The kernel's name and release ("Linux 6.1.0-18-amd64").
    static std::string operatingSystem();
    // Logical processors (at least 1).
    static int processorCount();
    // Physical memory in megabytes (0 when unknown).
    static int systemMemorySize();
};

}  // namespace gs
