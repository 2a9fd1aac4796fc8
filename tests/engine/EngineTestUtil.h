#pragma once
// Helpers for the engine tests: a component that writes every lifecycle call
// it receives into one journal, and a fixture with a fresh fixed-step world.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/SceneDocument.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"

namespace gs::test {

// Lines "tag:Step", in call order, from every Probe.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline std::vector<std::string> TakeJournal() {
    auto out = std::move(Journal());
    Journal().clear();
    return out;
}

// Records its lifecycle calls; hooks let a test act from inside a step.
// Document fields: "tag" (string), "target" (an object reference) and
// "destroyIn" (a step name: that step destroys the target, or this object
// when there is none, at once).
class Probe : public Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    std::string_view TypeName() const override { return kTypeName; }

    Probe() = default;
    explicit Probe(std::string t) : tag(std::move(t)) {}

    std::string tag;
    GameObject* target = nullptr;
    std::string destroyIn;
    unsigned steps = kUpdate | kLateUpdate | kGUI;
    UpdateRunner* runner = nullptr;
    std::function<void(Probe&)> onAwake, onStart, onUpdate;

    std::string Tag() const { return tag.empty() ? gameObject()->GetName() : tag; }

    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override {
        ReadField(fields, "tag", tag);
        if (fields.contains("target")) target = refs.Resolve(fields["target"]);
        ReadField(fields, "destroyIn", destroyIn);
    }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    unsigned Steps() const override { return steps; }
    UpdateRunner* Runner() const override { return runner; }

private:
    void Note(const char* step) {
        Journal().push_back(Tag() + ":" + step);
        if (destroyIn == step) World::Main().DestroyImmediate(target ? target : gameObject());
    }
};

// True when `first` and `second` are both in `lines`, in that order.
inline bool InOrder(const std::vector<std::string>& lines, const std::string& first, const std::string& second) {
    auto a = std::find(lines.begin(), lines.end(), first);
    auto b = std::find(lines.begin(), lines.end(), second);
    return a != lines.end() && b != lines.end() && a < b;
}

// How many lines start with `prefix`.
inline long CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// A second component type, for lookups by type.
class Marker : public Component {
public:
    static constexpr std::string_view kTypeName = "Marker";
    std::string_view TypeName() const override { return kTypeName; }
};

// A fresh world and journal per test; Probe and Marker are known to documents.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::ResetForTests();
        ComponentRegistry::Register<Probe>();
        ComponentRegistry::Register<Marker>();
        TakeJournal();
    }
    void TearDown() override {
        World::ResetForTests();
        Journal().clear();
    }
    // A fresh world (for tables of cases within one test).
    static void Fresh() {
        World::ResetForTests();
        TakeJournal();
    }
    static World& W() { return World::Main(); }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) W().Tick();
    }
};

// Captures console output while it lives.
class ConsoleCapture {
public:
    ConsoleCapture() {
        mOld = Console::SetSink([this](ConsoleChannel ch, std::string_view text) {
            (ch == ConsoleChannel::Info ? info : errors).emplace_back(text);
        });
    }
    ~ConsoleCapture() { Console::SetSink(std::move(mOld)); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<std::string> info;
    std::vector<std::string> errors;  // warnings and errors

private:
    Console::Sink mOld;
};

}  // namespace gs::test
