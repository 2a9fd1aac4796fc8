#pragma once
// Progress of one extraction: files counted beforehand and files written.
#include <string>
#include <vector>

namespace gs {

struct ProcessItem {
    ProcessItem() = default;
    explicit ProcessItem(double needHandleCount) : NeedHandleCount(needHandleCount) {}

    double NeedHandleCount = 0;
    double HadHandleCount = 0;
    // Kept for the record's shape; nothing fills it.
    std::vector<std::string> HandledFiles;
};

}  // namespace gs
