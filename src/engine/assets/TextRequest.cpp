/*
 * Reads a whole file, or a pack the mounted source tree makes, for a request the world tracks.
 * Step finishes in a single call, leaving the bytes in `mText` or a message in `mError`.
 */
#include "engine/assets/TextRequest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/SourceTree.h"
#include "engine/core/World.h"

namespace gs {

std::shared_ptr<TextRequest> TextRequest::Get(std::string address) {
    auto req = std::make_shared<TextRequest>(std::move(address));
    World::Main().Track(req);
    return req;
}

std::string TextRequest::PathOf(const std::string& address) {
    static constexpr std::string_view kFile = "file://";
    if (address.rfind(kFile, 0) == 0) return address.substr(kFile.size());  // keeps the third "/"
    return address;
}

bool TextRequest::Step() {
    std::string path = PathOf(mAddress);
    if (SourceTree::Covers(path)) {
        std::string error;
        auto found = SourceTree::Find(path, error);
        // A covered path that the tree does not hold is an error; the disk is not tried instead.
        if (!found) {
            mError = "cannot read " + mAddress + ": " + error;
            return true;
        }
        if (found->pack) {
            mText = std::move(*found->pack);
            return true;
        }
        path = found->file.string();
    }
    // A directory would read as empty text, a pipe would block the frame.
    std::error_code ec;
    // A path that does not exist passes this test and fails at the open below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        mError = "cannot read " + mAddress + ": not a file";
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        mError = "cannot open " + mAddress;
        return true;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Tests only for a read error, so an empty file succeeds with empty text.
    if (in.bad()) {
        mError = "cannot read " + mAddress;
        return true;
    }
    mText = ss.str();
    return true;
}

}  // namespace gs
