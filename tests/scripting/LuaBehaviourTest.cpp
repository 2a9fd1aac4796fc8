/*
 * Drives script components from the outside and compares what their Lua functions recorded with an
 * expected string. A test writes a script pack, binds it to a game object, then steps frames or
 * sends pointer input at chosen positions. The scripts append to global tables such as calls,
 * order or clicks, and Eval joins these into one line, so a single comparison checks both which
 * callbacks ran and their order. Awake runs inside the bind, so any object a script looks up there
 * must be created first. Two derived fixtures bind one script in SetUp for long presses and for UI
 * events; the other tests bring their own.
 */
#include "LuaBehaviourFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/SceneDocument.h"
#include "resources/ResourceBehaviour.h"

namespace {

// Adds nothing to the fixture. Tests under this name install their own scripts, so nothing is
// bound when a test body starts.
class LuaBehaviourTest : public LuaBehaviourFixture {};

// The binding depends on the chunk's result: a table binds, anything else leaves the module nil.
// The console message is narrower than that: it comes for a chunk that ran without returning a
// value and for one that raised, but not for a number, an empty source or an absent script.
TEST_F(LuaBehaviourTest, WhatTheChunkReturnsDecidesTheBinding) {
    struct Case {
        const char* path;
        const char* source;  // nullptr: no script at all
        bool bound;
        bool message;
    };
    // Each row has its own path, because the path is part of the message being counted and selects
    // the pack to load.
    const Case cases[] = {
        {"ui/table.txt", "return {}", true, false},
        {"ui/number.txt", "return 42", false, false},
        {"ui/nothing.txt", "x = 1", false, true},
        {"ui/raises.txt", "error('chunk boom')", false, true},
        {"ui/empty.txt", "", false, false},
        {"ui/missing.txt", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Emptied per case so that the count below covers this bind alone.
        mConsole.clear();
        if (c.source) Script(c.path, c.source);
        auto* b = Bind(gs::World::Main().CreateGameObject("Holder"), c.path);
        EXPECT_EQ(!b->GetLuaModule().IsNil(), c.bound);
        EXPECT_EQ(Count(std::string("Lua脚本没有返回Table对象：") + c.path), c.message ? 1 : 0) << mConsole;
        // Without a module every step and binding does nothing.
        b->OnClick(b->gameObject(), {}, {});
        // OnClick adds an EventTrigger to its target when a module is bound. The component's
        // presence therefore shows whether the call above did anything.
        EXPECT_EQ(b->gameObject()->GetComponent<gs::EventTrigger>() != nullptr, c.bound);
    }
    // The message is the engine console's alone; the chunk's error is logged.
    EXPECT_EQ(GameLog().find("Lua脚本"), std::string::npos);
    // Read after the loop, so the log holds the output of all the cases; the text itself comes
    // from ui/raises.txt.
    EXPECT_NE(GameLog().find("chunk boom"), std::string::npos);
}

// Fixes the order in which the component fills the module: injections in document order, then
// module, then gameObject, all before Awake. The returned table is an empty proxy. Because values
// are stored in a separate table, its keys stay absent and __newindex fires again even for a name
// assigned twice.
TEST_F(LuaBehaviourTest, InjectionsThenModuleThenGameObject) {
    // Every assignment to the module goes through __newindex, in order.
    Script("ui/dlg.txt", R"(
        local store, order = {}, {}
        assigned = order
        function store.Awake(self)
            awakeSaw = self.ok.name .. "," .. self.gameObject.name .. "," .. tostring(self.module:GetLuaModule() == self)
        end
        return setmetatable({}, {__index = store, __newindex = function(_, k, v) order[#order + 1] = k; store[k] = v end})
    )");
    // One injection deliberately takes the name gameObject, and another has a null value. The
    // first must be overwritten later; the second is still assigned, as nil.
    auto doc = nlohmann::json::parse(R"({"name": "Dlg", "rect": true,
        "components": [{"type": "LuaBehaviour", "fields": {"mLuaScript": "ui/dlg.txt", "mInjections": [
            {"name": "ok", "value": {"ref": "Ok"}},
            {"name": "gameObject", "value": {"ref": "Ok"}},
            {"name": "gone", "value": null}]}}],
        "children": [{"name": "Ok", "rect": true}]})");
    gs::SceneDocument::InstantiateTemplate(doc);
    // gameObject is listed twice: first the injection pointing at Ok, last the component's own
    // object.
    EXPECT_EQ(Eval("table.concat(assigned, ' ')"), "ok gameObject gone module gameObject");
    // The later assignment wins, so Awake sees Dlg as its gameObject while ok still names the
    // child. The final true means GetLuaModule hands back the very table that Awake received as
    // self.
    EXPECT_EQ(Eval("awakeSaw"), "Ok,Dlg,true");
}

// Four malformed field sets, each of which must raise SceneDocumentError: injections given as an
// object instead of an array, an entry without a name, a reference to an object the template
// lacks, and a field name the component does not know.
TEST_F(LuaBehaviourTest, BadInjectionFieldsAreRefused) {
    const char* bad[] = {
        R"({"mInjections": {"name": "x"}})",
        R"({"mInjections": [{"value": null}]})",
        R"({"mInjections": [{"name": "x", "value": {"ref": "Nowhere"}}]})",
        R"({"mLuaScriptAsset": "ui/x.txt"})",
    };
    for (const char* fields : bad) {
        SCOPED_TRACE(fields);
        auto doc = nlohmann::json::parse(R"({"name": "T", "components": [{"type": "LuaBehaviour"}]})");
        doc["components"][0]["fields"] = nlohmann::json::parse(fields);
        EXPECT_THROW(gs::SceneDocument::InstantiateTemplate(doc), gs::SceneDocumentError);
    }
    // A refused template leaves no half-built object behind; checked once, after all four
    // attempts.
    EXPECT_EQ(gs::World::Main().Find("T"), nullptr);
}

// Follows one module through its whole life, then checks that nothing keeps its table alive. The
// weak-valued table held can observe the module without being a reference that prevents its
// collection.
TEST_F(LuaBehaviourTest, LifecycleStepsReachTheModuleAndDestroyReleasesIt) {
    Script("ui/life.txt", R"(
        calls = {}
        local M = {}
        local function note(s) calls[#calls + 1] = s end
        function M:Awake()
            note("Awake")
            -- a binding whose data is the module: destruction must let go of it too
            self.module:OnClick(self.gameObject, function() end, self)
        end
        function M:OnEnable() note("OnEnable") end
        function M:Start() note("Start") end
        function M:Update(ms) note(string.format("Update %.2f", ms)) end
        function M:OnDisable() note("OnDisable") end
        function M:OnDestroy() note("OnDestroy") end
        held = setmetatable({M}, {__mode = "v"})
        return M
    )");
    auto* go = gs::World::Main().CreateGameObject("Holder");
    auto* b = Bind(go, "ui/life.txt");
    ASSERT_FALSE(b->GetLuaModule().IsNil());
    // The first frame runs Start and then Update, the second just Update. At 60 frames a second a
    // step is 1000 / 60 = 16.67 ms, the number the script formats.
    Frames(2);
    // Toggling calls OnDisable and OnEnable again, but Start is not repeated: the expected list
    // holds it once.
    go->SetActive(false);
    go->SetActive(true);
    // Destroy is deferred. The object still gets one Update in the next frame before OnDisable and
    // OnDestroy, and the second frame adds nothing.
    gs::World::Main().Destroy(go);
    Frames(2);
    EXPECT_EQ(Eval("table.concat(calls, ',')"),
              "Awake,OnEnable,Start,Update 16.67,Update 16.67,OnDisable,OnEnable,Update 16.67,OnDisable,OnDestroy");

    // CleanUp has to come before the full collection. held[1] becomes nil only if no strong
    // reference remains, including the one from the OnClick binding that had the module as its
    // data.
    gs::LuaManager::GetInstance().CleanUp();
    lua_gc(L(), LUA_GCCOLLECT);
    EXPECT_EQ(Eval("held[1]"), "nil");
}

// An error in a module function is reported once and does not switch the component off. Start
// fails and is not retried; the first Update fails after storing n = 1, and the next two frames
// still bring the count to 3.
TEST_F(LuaBehaviourTest, ErrorsInModuleFunctionsAreLoggedAndTheComponentGoesOn) {
    Script("ui/faulty.txt", R"(
        local M = {n = 0}
        function M:Start() error("start boom") end
        function M:Update(ms)
            self.n = self.n + 1
            updates = self.n
            if self.n == 1 then error("update boom") end
        end
        return M
    )");
    Bind(gs::World::Main().CreateGameObject("Holder"), "ui/faulty.txt");
    Frames(3);
    EXPECT_EQ(Eval("updates"), "3");
    EXPECT_EQ(Count("start boom"), 1);
    EXPECT_EQ(Count("update boom"), 1);
    EXPECT_NE(GameLog().find("update boom"), std::string::npos);
}

// A frame's script updates run many at a time: still in list order around
// other components, each only when due at its turn, a failure costs only
// its own update, and a component that watches long presses still checks
// them before its update.
TEST_F(LuaBehaviourTest, AFrameOfManyScriptComponentsKeepsTheOneByOneRules) {
    // A C++ component placed between scripted ones. It appends to the same Lua table, which makes
    // its position in the frame comparable with theirs.
    struct Native : gs::Component {
        unsigned Steps() const override { return kUpdate; }
        void Update() override { gs::lua::RunChunk(gs::LuaManager::GetInstance().Env(), "order[#order + 1] = 'native'", "=native"); }
    };
    // Three disturbances in one script: B raises after recording its name, C deactivates E before
    // E's turn comes, and D watches the box for a long press.
    Script("ui/step.txt", R"(
        order = {}
        local M = {}
        function M:Awake()
            if self.gameObject.name == "D" then
                self.module:OnLongPressBegin(GameObject.Find("Box"), function() order[#order + 1] = "long" end, nil)
            end
        end
        function M:Update(ms)
            local name = self.gameObject.name
            order[#order + 1] = name
            if name == "B" then error("b fails") end
            if name == "C" then GameObject.Find("E"):SetActive(false) end
        end
        return M
    )");
    // D's Awake looks the box up by name, so it has to exist before the loop binds D.
    Box("Box", {0, 0}, {100, 100});
    // Creation order is the update order the test expects; the star stands for the native
    // component.
    for (const char* name : {"A", "B", "*", "C", "D", "E", "F"}) {
        auto* go = gs::World::Main().CreateGameObject(name);
        if (*name == '*')
            go->AddComponent<Native>();
        else
            Bind(go, "ui/step.txt");
    }
    Frames(1);
    // B is present because it records its name before raising, and the native component still runs
    // after it. E is missing because C switched it off earlier in the same frame.
    EXPECT_EQ(Eval("table.concat(order, ',')"), "A,B,native,C,D,F");
    EXPECT_EQ(Count("b fails"), 1);
    // A press on the watched box that becomes long: D's check runs right
    // before its update, in the frame it does.
    mEvents->PointerDown(At(0, 0));
    // 40 frames are about 0.67 s, enough for the press to count as long.
    Frames(40);
    const std::string order = Eval("table.concat(order, ',')");
    // long must sit directly between C and D. If long presses were checked in a separate pass
    // before or after the updates, the entry would land at an end of the frame's run instead.
    EXPECT_NE(order.find("A,B,native,C,long,D,F"), std::string::npos) << order;
    // The first and the last occurrence coincide, so the callback ran once although the press was
    // held on after it.
    EXPECT_EQ(order.find("long"), order.rfind("long"));
}

// Long presses of one box, bound from the module's Awake.
class LongPressTest : public LuaBehaviourFixture {
protected:
    // The box is made before the bind because Awake looks it up by name. The base SetUp has to run
    // first, since Box, Script and Bind belong to the base fixture.
    void SetUp() override {
        LuaBehaviourFixture::SetUp();
        mBox = Box("Box", {0, 0}, {100, 100});
        // note marks unexpected arguments in its entry: a question mark if the first argument is
        // not the bound module, an exclamation mark if args is not nil. A plain begin1 thus
        // confirms both as well as the data value.
        Script("ui/press.txt", R"(
            calls = {}
            local M = {}
            function M:Awake()
                local box = GameObject.Find("Box")
                local function note(module, args, data)
                    calls[#calls + 1] = data .. (module == self and "" or "?") .. (args == nil and "" or "!")
                end
                self.module:OnLongPressBegin(box, note, "begin1")
                self.module:OnLongPressBegin(box, note, "begin2")
                self.module:OnLongPressEnd(box, note, "end")
            end
            return M
        )");
        mBehaviour = Bind(gs::World::Main().CreateGameObject("Holder"), "ui/press.txt");
    }
    // Reads the record without emptying it, so expectations in these tests grow cumulatively.
    std::string Calls() { return Eval("table.concat(calls, ',')"); }

    gs::GameObject* mBox = nullptr;
    // Kept so that a test can destroy the component alone and leave its object and the watched box
    // in place.
    gs::LuaBehaviour* mBehaviour = nullptr;
};

// A press released too early calls neither begin nor end; a long one calls both begin bindings
// while held and the end binding after release.
TEST_F(LongPressTest, HoldTimesDecideTheCallbacks) {
    struct Case {
        int heldFrames;
        const char* whileHeld;
        const char* afterRelease;
    };
    const Case cases[] = {
        {24, "", ""},                                           // 0.4 s
        {120, "begin1,begin2", "begin1,begin2,end"},            // 2 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        // The callbacks look up the global calls each time they run, so replacing the table
        // restarts the record without binding again.
        lua_pushnil(L());
        lua_setglobal(L(), "calls");
        gs::lua::RunChunk(L(), "calls = {}", "reset");
        mEvents->PointerDown(At(0, 0));
        Frames(c.heldFrames);
        EXPECT_EQ(Calls(), c.whileHeld);
        mEvents->PointerUp(At(0, 0));
        // The end callback is delivered by the component's frame step rather than by the release
        // itself, so frames must pass before the check.
        Frames(3);
        EXPECT_EQ(Calls(), c.afterRelease);
    }
}

// Moving off the object ends a long press just as a release does, and the real release afterwards
// must not end it a second time.
TEST_F(LongPressTest, LeavingTheObjectEndsThePress) {
    mEvents->PointerDown(At(10, 10));
    Frames(60);
    mEvents->PointerMove(At(200, 200));
    // The move by itself calls nothing; the end arrives with the next frame.
    EXPECT_EQ(Calls(), "begin1,begin2");
    Frames(1);
    EXPECT_EQ(Calls(), "begin1,begin2,end");
    mEvents->PointerUp(At(200, 200));
    Frames(60);
    EXPECT_EQ(Calls(), "begin1,begin2,end");
}

// Two begin bindings and one end binding on the same box need one down, one up and one exit entry
// between them. Separate sets would give nine entries instead of three.
TEST_F(LongPressTest, BindingsOnOneObjectShareOneSetOfTriggerEntries) {
    auto* trigger = mBox->GetComponent<gs::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->EntryCount(), 3);
    EXPECT_EQ(trigger->EntryCount(gs::EventTriggerType::PointerDown), 1);
    EXPECT_EQ(trigger->EntryCount(gs::EventTriggerType::PointerUp), 1);
    EXPECT_EQ(trigger->EntryCount(gs::EventTriggerType::PointerExit), 1);
}

// Destroys the component but not the watched box, then performs a complete long press on it.
// Neither a callback nor an error may result.
TEST_F(LongPressTest, ADestroyedComponentsBindingsDoNothing) {
    gs::World::Main().Destroy(mBehaviour);
    // Destroy is deferred, so a frame must pass before the press starts.
    Frames(1);
    mEvents->PointerDown(At(0, 0));
    Frames(60);
    mEvents->PointerUp(At(0, 0));
    Frames(2);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Count("[ERROR]"), 0) << mConsole;
}

// Destroying the box during a hold counts as the end of the press. The component belongs to
// another object and survives to deliver the end callback, once.
TEST_F(LongPressTest, ADestroyedWatchedObjectEndsItsLongPress) {
    mEvents->PointerDown(At(0, 0));
    Frames(60);
    gs::World::Main().Destroy(mBox);
    Frames(2);
    EXPECT_EQ(Calls(), "begin1,begin2,end");
}

// UI events from the event system to bound Lua functions.
class UIEventBindingTest : public LuaBehaviourFixture {
protected:
    void SetUp() override {
        LuaBehaviourFixture::SetUp();
        mBox = Box("Box", {0, 0}, {200, 200});
        Box("Cover", {300, 0}, {100, 100});  // beside the box, so a release there misses it
        // note records data, pressed object and click count, as in click:Box:2, while bare records
        // the data alone. Both append a question mark if the module argument is wrong. The last
        // binding has a nil target and must be ignored, so the word never may not turn up in any
        // result.
        Script("ui/events.txt", R"(
            calls = {}
            local M = {}
            function M:Awake()
                local box = GameObject.Find("Box")
                local function note(module, args, data)
                    calls[#calls + 1] = data .. ":" .. args.pointerPress.name .. ":" .. args.clickCount ..
                                        (module == self and "" or "?")
                end
                local function bare(module, args, data)
                    calls[#calls + 1] = data .. (module == self and "" or "?")
                end
                local b = self.module
                b:OnPointerDown(box, note, "down")
                b:OnPointerUp(box, bare, "up")
                b:OnClick(box, note, "click")
                b:OnClick(box, note, "click2")
                b:OnSelect(box, bare, "select")
                b:OnBeginDrag(box, bare, "begin")
                b:OnDrag(box, bare, "drag")
                b:OnEndDrag(box, bare, "end")
                b:OnPointerExit(box, bare, "exit")
                b:OnClick(nil, note, "never")
            end
            return M
        )");
        Bind(gs::World::Main().CreateGameObject("Holder"), "ui/events.txt");
    }
    // Reads and then empties the record, unlike the long-press fixture's version. Each expectation
    // covers just the events since the previous call.
    std::string Calls() {
        std::string out = Eval("table.concat(calls, ',')");
        gs::lua::RunChunk(L(), "calls = {}", "reset");
        return out;
    }
    gs::GameObject* mBox = nullptr;
};

TEST_F(UIEventBindingTest, AClickReachesEveryBindingInOrder) {
    mEvents->PointerDown(At(50, -50));
    mEvents->PointerUp(At(55, -47));  // moved, but less than the drag threshold
    // The press gives down and then select, the release gives up before click, and the two click
    // bindings run in the order they were made.
    EXPECT_EQ(Calls(), "down:Box:1,select,up,click:Box:1,click2:Box:1");
    // No frames are stepped between the clicks, so the second falls within the double-click time.
    // The box is already selected, which is why select does not appear again.
    mEvents->PointerDown(At(0, 0));
    mEvents->PointerUp(At(0, 0));
    EXPECT_EQ(Calls(), "down:Box:2,up,click:Box:2,click2:Box:2");  // within 0.3 s: a double click
    EXPECT_EQ(Count("[ERROR]"), 0) << mConsole;
}

TEST_F(UIEventBindingTest, ADragIsNoClick) {
    mEvents->PointerDown(At(0, 0));
    mEvents->PointerMove(At(5, 0));  // under the drag threshold
    mEvents->PointerMove(At(30, 0));
    mEvents->PointerMove(At(60, 0));
    mEvents->PointerUp(At(60, 0));
    // The move to 30 crosses the threshold and yields both begin and drag; the move to 60 yields
    // the second drag. The release is still over the box, yet a drag took place, so up and end
    // follow without a click.
    EXPECT_EQ(Calls(), "down:Box:1,select,begin,drag,drag,up,end");
}

TEST_F(UIEventBindingTest, ReleasingElsewhereIsNoClick) {
    mEvents->PointerDown(At(0, 0));
    // Throws away the entries made by the press, leaving the release to be checked alone.
    Calls();
    mEvents->pixelDragThreshold = 1000;  // no drag: the release alone decides
    // The pointer jumps 300 units without a move event. The pressed box gets exit first and then
    // still its up, but no click, because another object lies under the pointer.
    mEvents->PointerUp(At(300, 0));
    EXPECT_EQ(Calls(), "exit,up");
}

// A script that does not decipher, in a scene and in a template cloned
// through the asynchronous load: one error line each, the object is built
// without that binding (its good neighbour bound), the callbacks are called
// once, every pack use is given back, and the frames go on.
TEST_F(LuaBehaviourTest, AScriptThatDoesNotDecipherLeavesItsObjectUnbound) {
    // Counts how often the healthy neighbour's Awake has run.
    Script("ui/good.txt", "return {Awake = function(self) bound = (bound or 0) + 1 end}");
    const std::string dir = (mTmp.path() / "assets/resources/encrypts/ui/").string();
    // Both packs are written directly, past the Script helper. One body is not enciphered at all;
    // the other is enciphered with a key and initialisation vector passed in explicitly.
    gs::AssetPack::WriteFile(dir + "plain.txt", {{gs::PackKind::Text, "plain.txt", "return {}"}});
    gs::AssetPack::WriteFile(dir + "wrongkey.txt",
                             {{gs::PackKind::Text, "wrongkey.txt",
                               gs::ScriptCipher::Encrypt("return {}", "wrongkey", std::string(8, '\x01'))}});
    gs::World::Main().CreateGameObject("GameManager")->AddComponent<gs::ResourceBehaviour>();
    gs::ResourceManager& rm = gs::ResourceManager::GetInstance();
    for (const char* bad : {"ui/plain.txt", "ui/wrongkey.txt"}) {
        SCOPED_TRACE(bad);
        gs::lua::RunChunk(L(), "bound = 0", "reset");
        // In a braced nlohmann list, elements that are all pairs led by a string form an object,
        // and other lists become arrays. The extra brace level around each component and child
        // therefore produces an array of objects.
        nlohmann::json tree = {{"name", "Broken"},
                               {"components", {{{"type", "LuaBehaviour"}, {"fields", {{"mLuaScript", bad}}}}}},
                               {"children", {{{"name", "Good"},
                                              {"components", {{{"type", "LuaBehaviour"},
                                                               {"fields", {{"mLuaScript", "ui/good.txt"}}}}}}}}}};
        gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/prefabs/broken").string(),
                                 {{gs::PackKind::Template, "Broken", tree.dump()}});
        nlohmann::json scene = {{"name", "Level"}, {"objects", {tree}}};
        gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/scenes/level").string(),
                                 {{gs::PackKind::Scene, "Level", scene.dump()}});
        // Keeps the object carrying the ResourceBehaviour alive across the scene load below, so it
        // is there again for the second case.
        gs::World::Main().DontDestroyOnLoad(gs::World::Main().Find("GameManager"));

        int clones = 0, sceneDone = 0;
        gs::GameObject* clone = nullptr;
        // The load finishes during the frames stepped below. The callback writes to locals by
        // reference, so these must outlive that wait.
        rm.CreateGameObject("prefabs/broken", std::string("Broken"), [&](gs::GameObject* go) {
            ++clones;
            clone = go;
        });
        Frames(6);
        ASSERT_EQ(clones, 1);
        ASSERT_NE(clone, nullptr);
        EXPECT_TRUE(clone->GetComponent<gs::LuaBehaviour>()->GetLuaModule().IsNil());
        // The child's script ran although its parent's script could not be loaded.
        EXPECT_EQ(Eval("bound"), "1");
        EXPECT_EQ(rm.GetGameAsset("prefabs/broken")->mRefUseCnt, 1);  // the instance's
        rm.DestroyGameObject(clone);
        // Destroying the only instance gives back the last use, and the asset is gone at once,
        // with no frame in between.
        EXPECT_EQ(rm.GetGameAsset("prefabs/broken"), nullptr);

        // done is added as 0 or 1, so progress reports leave the sum alone and just the completing
        // call counts.
        rm.LoadScene("scenes/level", "Level", [&](bool done, float) { sceneDone += done; });
        Frames(8);
        EXPECT_EQ(sceneDone, 1);
        EXPECT_FALSE(rm.IsBusy());
        EXPECT_NE(gs::World::Main().Find("Broken"), nullptr);
        // One Awake from the cloned template and one from the scene.
        EXPECT_EQ(Eval("bound"), "2");
        // One line for the clone and one for the scene. The log carries over to the second case,
        // but the script path in the searched text keeps the two cases apart.
        EXPECT_EQ(gs::test::CountOf(GameLog(), std::string("[ERROR]:script ") + bad + " cannot be loaded"), 2);
        EXPECT_EQ(rm.GameAssets().size(), 0u);
    }
}

// A module step that destroys its own object at once: each step runs once,
// the tear-down runs once, and nothing touches the freed object.
TEST_F(LuaBehaviourTest, AModuleDestroyingItsOwnObjectAtOnce) {
    // All steps share one body: record the name, then destroy the object if destroyIn names this
    // step. Both globals are read at call time, so each case can set them anew.
    Script("ui/self.txt", R"(
        local M = {}
        for _, step in ipairs({"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}) do
            M[step] = function(self)
                calls[#calls + 1] = step
                if destroyIn == step then GameObject.DestroyImmediate(self.gameObject) end
            end
        end
        return M
    )");
    struct Case {
        const char* step;
        const char* act;  // Lua run on the made object `made`, or nullptr
        const char* calls;
    };
    // Tear-down undoes just what was done. Destroyed in Awake, the object was never enabled and
    // gets no OnDisable; destroyed in OnEnable, it does. Destroying it again from OnDisable or
    // OnDestroy repeats neither step. Start is absent throughout because the object is gone before
    // a frame runs.
    const Case cases[] = {
        {"Awake", nullptr, "Awake,OnDestroy"},
        {"OnEnable", nullptr, "Awake,OnEnable,OnDisable,OnDestroy"},
        {"OnDisable", "made:SetActive(false)", "Awake,OnEnable,OnDisable,OnDestroy"},
        {"OnDestroy", "GameObject.DestroyImmediate(made)", "Awake,OnEnable,OnDisable,OnDestroy"},
    };
    auto doc = nlohmann::json::parse(R"({"name": "Self", "components": [
        {"type": "LuaBehaviour", "fields": {"mLuaScript": "ui/self.txt"}}], "children": [{"name": "Kid"}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        gs::lua::RunChunk(L(), std::string("calls = {}; destroyIn = '") + c.step + "'", "setup");
        gs::GameObject* made = gs::SceneDocument::InstantiateTemplate(doc);
        if (c.act) {
            ASSERT_NE(made, nullptr);
            gs::lua::Push(L(), made);
            lua_setglobal(L(), "made");
            gs::lua::RunChunk(L(), c.act, "act");
        } else {
            // An object that destroyed itself while being built is returned as null rather than as
            // a stale pointer.
            EXPECT_EQ(made, nullptr);
        }
        // Frames after the destruction would expose a component still listed for Start or Update.
        Frames(2);
        EXPECT_EQ(Eval("table.concat(calls, ',')"), c.calls);
        EXPECT_EQ(gs::World::Main().Find("Self"), nullptr);
    }
    EXPECT_EQ(Count("[ERROR]"), 0) << mConsole;
}

// A handler that destroys the event system's own object: the press ends
// there, and the next input finds no system.
TEST_F(LuaBehaviourTest, AHandlerDestroyingTheEventSystem) {
    Box("Box", {0, 0}, {100, 100});
    // Methods are picked by name with brackets, which passes no receiver, so the module component
    // is given explicitly as first argument.
    Script("ui/kill.txt", R"(
        local M = {}
        function M:Awake()
            local box = GameObject.Find("Box")
            for _, kind in ipairs({"OnPointerDown", "OnSelect", "OnPointerUp", "OnClick"}) do
                self.module[kind](self.module, box, function()
                    calls[#calls + 1] = kind
                    if killIn == kind then GameObject.DestroyImmediate(GameObject.Find("EventSystem")) end
                end)
            end
        end
        return M
    )");
    Bind(gs::World::Main().CreateGameObject("Holder"), "ui/kill.txt");
    gs::World::Main().DestroyImmediate(mEvents->gameObject());  // one of our own per case
    for (const char* kind : {"OnPointerDown", "OnClick"}) {
        SCOPED_TRACE(kind);
        gs::lua::RunChunk(L(), std::string("calls = {}; killIn = '") + kind + "'", "setup");
        auto* events = gs::World::Main().CreateGameObject("EventSystem")->AddComponent<gs::EventSystem>();
        events->PointerDown(At(0, 0));
        // After a handler destroyed the system, events is a dangling pointer. It is compared with
        // the current system first and used only on a match.
        if (gs::EventSystem::current() == events) events->PointerUp(At(0, 0));
        EXPECT_EQ(gs::EventSystem::current(), nullptr);
        // Destruction in OnPointerDown also suppresses the select that would normally follow in
        // the same press. Destruction in OnClick comes after all four handlers have run.
        EXPECT_EQ(Eval("table.concat(calls, ',')"),
                  std::string(kind) == "OnClick" ? "OnPointerDown,OnSelect,OnPointerUp,OnClick" : "OnPointerDown");
    }
}

TEST_F(LuaBehaviourTest, ButtonClicksCallTheBoundFunctions) {
    auto* ok = Box("Ok", {0, 0}, {100, 50});
    // first is stored on the module so the C++ side can fetch the same function later. Its entry
    // spells out args and data, both expected to be nil, and the binding with a nil target must be
    // ignored.
    Script("ui/button.txt", R"(
        clicks = {}
        local M = {}
        function M:Awake()
            local ok = GameObject.Find("Ok")
            self.first = function(module, args, data)
                clicks[#clicks + 1] = "first" .. (module == self and "" or "?") .. tostring(args) .. tostring(data)
            end
            self.module:OnButtonClick(ok, self.first)
            self.module:OnButtonClick(ok, function() clicks[#clicks + 1] = "second" end)
            self.module:OnButtonClick(nil, self.first)
        end
        return M
    )");
    auto* b = Bind(gs::World::Main().CreateGameObject("Holder"), "ui/button.txt");
    auto* button = ok->GetComponent<gs::Button>();
    ASSERT_NE(button, nullptr);
    int cpp = 0;
    // A native listener on the same event shows whether the button fired, independently of the Lua
    // bindings.
    button->onClick.AddListener([&] { ++cpp; });

    mEvents->PointerDown(At(10, 0));
    mEvents->PointerUp(At(10, 0));
    EXPECT_EQ(Eval("table.concat(clicks, ',')"), "firstnilnil,second");
    EXPECT_EQ(cpp, 1);

    button->interactable = false;
    mEvents->PointerDown(At(10, 0));
    mEvents->PointerUp(At(10, 0));
    EXPECT_EQ(cpp, 1);

    // The function's identity removes its listener.
    button->interactable = true;
    auto first = b->GetLuaModule().Get("first");
    // FunctionIdentity reads the function from the top of the stack, so it is pushed first and
    // popped afterwards to keep the stack balanced.
    first.Push(L());
    button->onClick.RemoveListener(gs::lua::FunctionIdentity(L(), -1));
    lua_pop(L(), 1);
    button->Press();
    // Press fires the event without pointer input. Only second is added, since first was removed,
    // and the native count rises to 2.
    EXPECT_EQ(Eval("table.concat(clicks, ',')"), "firstnilnil,second,second");
    EXPECT_EQ(cpp, 2);
}

}  // namespace

namespace {

// Runs a script kept in the source tree against real gestures. The test supplies the objects and
// the input, then calls the script's own Check function and reads the flag it leaves.
TEST_F(LuaBehaviourTest, LuaSurfaceScript) {
    Script("ui/surface.txt", gs::test::ReadFile(gs::test::SourceDir() / "tests/lua/scripts/luabehaviour_surface.lua"));
    Box("Box", {0, 0}, {100, 100});
    auto* ok = Box("Ok", {0, 300}, {100, 50});
    // Handed over as a global, so the script can reach the component directly.
    gs::lua::Push(L(), ok->AddComponent<gs::Button>());
    lua_setglobal(L(), "okButton");
    auto* b = Bind(gs::World::Main().CreateGameObject("Holder"), "ui/surface.txt");
    Frames(1);
    // Stops here if the script did not start, since the gestures below would then tell nothing.
    ASSERT_EQ(Eval("started"), "true") << mConsole;

    mEvents->PointerDown(At(0, 0));  // a click
    mEvents->PointerUp(At(0, 0));
    mEvents->PointerDown(At(0, 0));  // a long press that turns into a drag
    Frames(40);
    mEvents->PointerMove(At(30, 0));
    mEvents->PointerUp(At(30, 0));
    Frames(1);
    mEvents->PointerDown(At(0, 300));  // the Ok button
    mEvents->PointerUp(At(0, 300));
    // Called after all the gestures, so the script can judge everything it has recorded.
    gs::lua::Call(L(), b->GetLuaModule().Get("Check"));
    EXPECT_EQ(Eval("surfaceDone"), "true");

    // A script's handle on a destroyed button's event raises instead of dangling.
    gs::World::Main().DestroyImmediate(ok);
    // pcall returns false and the message; select(2, ...) picks the message to be searched.
    // Because pcall catches the error, it does not reach the console and the count of error lines
    // below stays at zero.
    EXPECT_EQ(Eval("select(2, pcall(heldClick.AddListener, heldClick, function() end)):find('destroyed') ~= nil"),
              "true");
    EXPECT_EQ(Count("[ERROR]"), 0) << mConsole;
}

}  // namespace
