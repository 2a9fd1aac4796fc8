#pragma once
// The build-setting options of `gameshell run`: `--set NAME=VALUE`, `--target`
// and `--list-settings`. Every value is checked against its setting's type and
// range before anything of the shell runs.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace gs {

// Applies the overrides, then the target; the first bad one ends it with a
// message naming the setting, its type and what it accepts.
std::optional<std::string> ApplySettingOptions(const std::vector<std::string>& sets, const std::string& target);

// Every setting with its type, default and current value, one per line.
void PrintSettings(std::FILE* out);

}  // namespace gs
