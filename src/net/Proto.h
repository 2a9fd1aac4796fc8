#pragma once
// Proto: a small message holder for the scripts, a command number and a map
// of script values. No shell code reads one; the script glue decides what a
// Value holds (std::any keeps this layer free of the scripting runtime).
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Net {

class Proto {
public:
    using Value = std::any;
    using List = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;

    // Cmd 0 and a new empty map.
    Proto() : data(std::make_shared<Dictionary>()) {}
    // Stores both; the map is shared, not copied.
    Proto(uint16_t c, std::shared_ptr<Dictionary> d) : cmd(c), data(std::move(d)) {}

    uint16_t Cmd() const { return cmd; }
    void Cmd(uint16_t c) { cmd = c; }
    const std::shared_ptr<Dictionary>& Data() const { return data; }
    void Data(std::shared_ptr<Dictionary> d) { data = std::move(d); }

    // A new empty list of values.
    static std::shared_ptr<List> getNewList() { return std::make_shared<List>(); }
    // A new empty map from text to values.
    static std::shared_ptr<Dictionary> getNewDictionary() { return std::make_shared<Dictionary>(); }

private:
    uint16_t cmd = 0;
    std::shared_ptr<Dictionary> data;
};

}  // namespace Net
