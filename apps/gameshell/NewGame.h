#pragma once
// `gameshell new DIR`: a new game's source tree that runs at once with
// `gameshell run --source DIR` and packs with `gameshell pack DIR OUT`.
#include <stdexcept>
#include <string>
#include <vector>

namespace gs {

class NewGameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the tree into `dir` (made when missing; refused when it holds
// anything). Returns the files written, relative to `dir`, sorted.
std::vector<std::string> NewGame(const std::string& dir);

}  // namespace gs
