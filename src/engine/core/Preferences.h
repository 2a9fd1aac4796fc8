#pragma once
// Key-value preferences persisted as prefs.json in the writable data
// directory. Loaded on first use; Save writes the file (also done by every
// Set). Main thread.
#include <string>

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
};

}  // namespace gs
