#pragma once
// Key-value preferences persisted as prefs.json in the writable data
// directory. Loaded on first use; Save writes the file (also done by every
// Set). Any bytes are kept as they were set. A file that cannot be read as
// preferences is moved aside (prefs.json.damaged) and they start empty.
// Main thread.
#include <functional>
#include <string>
#include <string_view>

namespace gs {

class Preferences {
public:
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets what was loaded (tests, or after the data directory changed).
    static void Reload();

    // Where a damaged file or a failed write is reported, one line each: the
    // engine console unless a host sets another (nullptr restores it).
    using ErrorSink = std::function<void(std::string_view)>;
    static void SetErrorSink(ErrorSink sink);
};

}  // namespace gs
