// Templates and scenes from documents: the whole tree is built and its fields
// set before any Awake; references by path; bad documents change nothing.
#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"

namespace gs::test {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// Notes, at Awake, what it can see: its reference and the size of the tree
// it stands in.
class Witness : public Probe {
public:
    static constexpr std::string_view kTypeName = "Witness";
    std::string_view TypeName() const override { return kTypeName; }
    void Awake() override {
        // Climbs to the root of the tree, which may lie above the document's own root: a template
        // placed under a canvas counts the canvas too.
        const Transform* top = transform();
        while (top->parent()) top = top->parent();
        // The argument true brings in inactive objects. For the dialog under "Canvas" the count is
        // Canvas, Dlg2, Body, Ok and Hidden, which makes 5.
        auto count = top->gameObject()->GetComponentsInChildren<Transform>(true).size();
        // Tag and target are fields of the document, so a line with the right values proves that
        // they were set before Awake ran.
        Journal().push_back(Tag() + ":Awake target=" + (target ? target->GetName() : "null") +
                            " tree=" + std::to_string(count));
    }
};

class SceneDocumentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Documents name components by type string, so a type must be registered before a document
        // that uses it is built.
        ComponentRegistry::Register<Witness>();
        RegisterRenderComponents();
        RegisterUIComponents();
    }
    // The root refers forward to "Body/Ok", a grandchild, while Ok refers to "", which stands for
    // the template's root. Hidden is inactive and holds a Witness, so a premature Awake would show
    // in the journal.
    static json Dialog() {
        return json::parse(R"({
          "name": "Dlg",
          "transform": {"localPosition": [1, 2, 3]},
          "components": [{"type": "Witness", "fields": {"tag": "root", "target": {"ref": "Body/Ok"}}}],
          "children": [
            {"name": "Body", "rect": true, "children": [
              {"name": "Ok", "components": [
                {"type": "Witness", "fields": {"tag": "ok", "target": {"ref": ""}}},
                {"type": "Marker", "enabled": false}]}]},
            {"name": "Hidden", "active": false,
             "components": [{"type": "Witness", "fields": {"tag": "hidden"}}]}
          ]})");
    }
};

TEST_F(SceneDocumentTest, TemplateAwakensOnlyOnceBuiltAndSet) {
    GameObject* canvas = W().CreateGameObject("Canvas");
    // The third argument replaces the document's name "Dlg" and is also what the reference ""
    // reports.
    GameObject* dlg = SceneDocument::InstantiateTemplate(Dialog(), canvas->transform(), "Dlg2");
    // The root's Awake comes first and yet sees Ok and the full count of 5, so the tree and its
    // references were complete by then. Each object gets Awake and OnEnable before the next one,
    // parent before child, and Hidden gets neither.
    EXPECT_EQ(TakeJournal(), (Lines{"root:Awake target=Ok tree=5", "root:OnEnable", "ok:Awake target=Dlg2 tree=5",
                                    "ok:OnEnable"}));
    EXPECT_EQ(dlg->GetName(), "Dlg2");
    EXPECT_EQ(dlg->transform()->parent(), canvas->transform());
    EXPECT_EQ(dlg->transform()->localPosition, glm::vec3(1, 2, 3));
    // Find returns a Transform; the cast checks that "rect": true made the object with a
    // RectTransform instead.
    EXPECT_NE(dynamic_cast<RectTransform*>(dlg->transform()->Find("Body")), nullptr);
    GameObject* ok = dlg->transform()->Find("Body/Ok")->gameObject();
    EXPECT_FALSE(ok->GetComponent<Marker>()->GetEnabled());
    GameObject* hidden = dlg->transform()->Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());

    W().Tick();
    // Other objects may write to the journal during the Tick, so only the lines of the hidden one
    // are counted.
    EXPECT_EQ(CountPrefix(TakeJournal(), "hidden:"), 0);
    hidden->SetActive(true);
    // Activation runs Awake and OnEnable inside SetActive, without waiting for a Tick.
    EXPECT_EQ(TakeJournal(), (Lines{"hidden:Awake target=null tree=5", "hidden:OnEnable"}));

    // The same document again gives a second, separate tree.
    GameObject* again = SceneDocument::InstantiateTemplate(Dialog());
    EXPECT_NE(again, dlg);
    EXPECT_EQ(again->GetName(), "Dlg");
    // The roots are Canvas and the second dialog; the first dialog hangs below Canvas and does not
    // count.
    EXPECT_EQ(W().Roots().size(), 2u);
}

TEST_F(SceneDocumentTest, SceneReferencesStartAtARootsName) {
    // Two roots share the name B. "B/C" lies under the first and "B/D" under the second, so the
    // search must go on when the first B has no matching child. A refers to a root that stands
    // later in the list.
    auto roots = SceneDocument::InstantiateScene(json::parse(R"({"name": "Main", "objects": [
        {"name": "A", "components": [{"type": "Witness", "fields": {"tag": "a", "target": {"ref": "B/C"}}}]},
        {"name": "B", "components": [{"type": "Witness", "fields": {"tag": "b", "target": {"ref": "A"}}}],
         "children": [{"name": "C"}]},
        {"name": "B", "children": [{"name": "D"}]},
        {"name": "E", "components": [{"type": "Witness", "fields": {"tag": "e", "target": {"ref": "B/D"}}}]}
    ]})"));
    ASSERT_EQ(roots.size(), 4u);
    // Roots are separate trees: A and E each count only themselves, and B counts 2 with its child
    // C.
    EXPECT_EQ(TakeJournal(), (Lines{"a:Awake target=C tree=1", "a:OnEnable", "b:Awake target=A tree=2",
                                    "b:OnEnable", "e:Awake target=D tree=1", "e:OnEnable"}));
    EXPECT_EQ(W().Roots().size(), 4u);
}

// A bad document throws SceneDocumentError; nothing of it reaches the world
// and no lifecycle call runs.
TEST_F(SceneDocumentTest, BadDocumentsThrowAndChangeNothing) {
    // Wraps the given fields in a document with a single Witness, so that the fields are the only
    // thing wrong with it.
    auto witness = [](const char* fields) {
        return std::string(R"({"name": "W", "components": [{"type": "Witness", "fields": )") + fields + "}]}";
    };
    const struct {
        const char* what;
        std::string doc;
        // Chooses the entry point: false builds the document as a template under an existing
        // object, true as a scene.
        bool scene = false;
    } cases[] = {
        {"not an object", "[1]"},
        {"unknown type", R"({"components": [{"type": "Nope"}]})"},
        {"component without a type", R"({"components": [{"fields": {}}]})"},
        {"type not a string", R"({"components": [{"type": 5}]})"},
        {"components not an array", R"({"components": {"type": "Marker"}})"},
        {"children not an array", R"({"children": {}})"},
        {"child not an object", R"({"children": [5]})"},
        {"active not a boolean", R"({"active": "yes"})"},
        {"name not a string", R"({"name": 5})"},
        {"rect not a boolean", R"({"rect": "yes"})"},
        {"field of the wrong type", witness(R"({"tag": 5})")},
        {"reference to nothing", witness(R"({"target": {"ref": "Nope"}})")},
        {"reference of the wrong shape", witness(R"({"target": {"ref": 3}})")},
        {"vector of the wrong length", R"({"transform": {"localPosition": [1, 2]}})"},
        {"vector of strings", R"({"transform": {"localScale": ["1", "1", "1"]}})"},
        {"integer out of range", R"({"components": [{"type": "Canvas", "fields": {"sortingOrder": 1e30}}]})"},
        {"bad grandchild after good objects",
         R"({"components": [{"type": "Marker"}], "children": [{"children": [{"components": [{"type": "Nope"}]}]}]})"},
        {"scene objects not an array", R"({"objects": {}})", true},
        {"scene not an object", R"("Main")", true},
        {"bad second root", R"({"objects": [{"name": "fine", "components": [{"type": "Witness"}]}, 7]})", true},
        {"scene reference to nothing", R"({"objects": [)" + witness(R"({"target": {"ref": "X/Y"}})") + "]}", true},
    };
    // Serves as the parent for the templates and is the one root expected after every case.
    GameObject* existing = W().CreateGameObject("existing");
    for (const auto& c : cases) {
        // Each text is valid JSON and is parsed outside the EXPECT_THROW, so the error has to come
        // from building the document.
        json doc = json::parse(c.doc);
        if (c.scene) {
            EXPECT_THROW(SceneDocument::InstantiateScene(doc), SceneDocumentError) << c.what;
        } else {
            EXPECT_THROW(SceneDocument::InstantiateTemplate(doc, existing->transform()), SceneDocumentError)
                << c.what;
        }
        // Together these cover a stray root, a stray child and a stray lifecycle call. In "bad
        // second root" the sound first root holds a Witness, whose Awake would be in the journal
        // if roots were started one by one.
        EXPECT_EQ(W().Roots().size(), 1u) << c.what;
        EXPECT_EQ(existing->transform()->childCount(), 0) << c.what;
        EXPECT_EQ(TakeJournal(), Lines{}) << c.what;
    }
    // A frame step would bring out calls that a failed build had left queued.
    W().Tick();
    EXPECT_EQ(TakeJournal(), Lines{});
}

// Nests the given number of objects below the root, so Chain(200) describes 201 objects.
json Chain(int depth) {
    json doc = json::object();
    // Walking down with a pointer needs no recursion, whatever the depth. The pointer stays good
    // because an object's children are assigned before the pointer moves into them and are not
    // replaced afterwards.
    json* cur = &doc;
    for (int i = 0; i < depth; ++i) {
        (*cur)["children"] = json::array({json::object()});
        cur = &(*cur)["children"][0];
    }
    return doc;
}

TEST_F(SceneDocumentTest, DeepNestingIsAnErrorNotACrash) {
    EXPECT_THROW(SceneDocument::InstantiateTemplate(Chain(100000)), SceneDocumentError);
    EXPECT_TRUE(W().Roots().empty());
    // A deep but sane tree still works, in and out of the world.
    GameObject* deep = SceneDocument::InstantiateTemplate(Chain(200));
    // The root's own transform is counted along with the 200 below it.
    EXPECT_EQ(deep->GetComponentsInChildren<Transform>().size(), 201u);
    W().Destroy(deep);
    // The roots are read after a Tick, by which time the destruction must have taken effect.
    W().Tick();
    EXPECT_TRUE(W().Roots().empty());
}

}  // namespace
}  // namespace gs::test
