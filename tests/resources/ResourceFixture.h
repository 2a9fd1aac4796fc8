/*
 * Gives the resource tests an isolated world, with helpers that write packs and helpers that look
 * at the outcome. SetUp points the application at temp directories and redirects the console
 * before it resets the managers, so a manager started by a test sees only that test's files and
 * its messages land in mConsole. Tests write packs with Pack, Text, Script-like wrappers or
 * Manifest, load through RM, and then check Count and Lines. A manifest written inside a test
 * needs another manager reset before it takes effect.
 */
#pragma once
// A package and a writable data directory in a temp dir, fresh managers, and
// a captured log.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "resources/ResourceManager.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"

class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::ResetForTests();
        gs::BuildSettings::ResetForTests();
        gs::Application::SetAssetsDir((mTmp.path() / "assets").string());
        gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
        // Installed before the managers are reset so that their messages are caught too. The sink
        // holds this, so TearDown must put the old one back before the fixture dies.
        mOldSink = gs::Console::SetSink([this](gs::ConsoleChannel, std::string_view text) { mConsole += text; });
        gs::LogManager::ResetForTests();
        gs::ResourceManager::ResetForTests();
    }
    void TearDown() override {
        // Reset while the sink is still in place, so anything logged on the way down goes to
        // mConsole.
        gs::ResourceManager::ResetForTests();
        gs::Console::SetSink(mOldSink);
    }

    std::string Inner(const std::string& rel) const { return (mTmp.path() / "assets/resources" / rel).string(); }
    // The writable directory, whose packs take precedence over those under Inner.
    std::string Outer(const std::string& rel) const { return (mTmp.path() / "data/resources" / rel).string(); }

    void Pack(const std::string& file, std::vector<gs::PackEntry> entries) { gs::AssetPack::WriteFile(file, entries); }
    void Text(const std::string& file, const std::string& name, const std::string& body = "x") {
        Pack(file, {{gs::PackKind::Text, name, body}});
    }
    // Maps each pack path to the packs it depends on directly, for example a to b and b to
    // nothing.
    void Manifest(const std::string& file, const std::map<std::string, std::vector<std::string>>& deps) {
        nlohmann::json j;
        j["packs"] = deps;
        Pack(file, {{gs::PackKind::Manifest, "AssetBundleManifest", j.dump()}});
    }
    gs::ResourceManager& RM() { return gs::ResourceManager::GetInstance(); }
    // Returns 0 when there is no record, so a test that must tell that apart from a record looks
    // at GetGameAsset.
    int Count(const std::string& path) {
        auto a = RM().GetGameAsset(path);
        return a ? a->mRefUseCnt : 0;
    }
    // Counts occurrences of the text, not lines: two hits on one line give 2, and since the search
    // resumes one character on, overlapping hits count as well.
    int Lines(const std::string& needle) const {
        int n = 0;
        for (std::size_t at = mConsole.find(needle); at != std::string::npos; at = mConsole.find(needle, at + 1)) ++n;
        return n;
    }

    gs::test::TempDir mTmp;
    std::string mConsole;
    gs::Console::Sink mOldSink;
};
