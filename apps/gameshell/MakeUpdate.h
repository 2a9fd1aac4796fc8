#pragma once
// `gameshell make-update DIR ...`: packs a directory into an update pack (a
// zip whose first entry is DIR's version.txt, the other files in sorted order
// after it), prints its MD5, and adds or replaces its `pack` element in a
// patch list, signing the list (patcher.txt.sig, detached Ed25519) when given
// the publisher's secret key. The output is deterministic.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace gs {

class MakeUpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MakeUpdateOptions {
    std::string dir;
    std::int64_t versionCode = 0;
    std::string versionString;
    std::string type;    // "all" or "diff"
    std::string client;  // "all" or a client version text
    std::string out;     // the pack file to write
    std::string patcher;  // optional: the patch list to update
    std::string url;      // the packs' base address, for a new patch list (or to replace it)
    std::string path = ".";  // the pack's directory below url on the server
    std::string signKey;  // optional: a file holding the 64 hex digits of the Ed25519 secret seed
};

struct MakeUpdateReport {
    std::string md5;
    std::int64_t bytes = 0;
    std::string publicKey;  // when signed: the key to set as update.patch.publickey
};

// Throws MakeUpdateError for bad options or input (a directory without a
// version.txt whose code matches, links or special files in it, a patch
// list that is not one, a bad key); nothing is left half-written.
MakeUpdateReport MakeUpdate(const MakeUpdateOptions& options);

}  // namespace gs
