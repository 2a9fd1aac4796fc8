// The hierarchy: ordered children, re-parenting, sibling order, path lookup,
// find by name, components by type below an object, and world matrices.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/EngineTestUtil.h"

using ::testing::ElementsAre;

namespace gs::test {
namespace {

class TransformTest : public EngineTest {
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        // Without a parent the object becomes a root of the world.
        return W().CreateGameObject(name, parent ? parent->transform() : nullptr);
    }
    static std::vector<std::string> ChildNames(const Transform* t) {
        std::vector<std::string> out;
        for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->GetName());
        return out;
    }
    static std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (const auto& r : W().Roots()) out.push_back(r->GetName());
        return out;
    }
};

TEST_F(TransformTest, ChildrenKeepTheirOrderThroughMovesAndReparenting) {
    GameObject* r = Make("r");
    GameObject* a = Make("a", r);
    GameObject* b = Make("b", r);
    GameObject* c = Make("c", r);
    EXPECT_THAT(ChildNames(r->transform()), ElementsAre("a", "b", "c"));
    // An index past either end gives null and not an error, so callers have to check.
    EXPECT_EQ(r->transform()->GetChild(3), nullptr);
    EXPECT_EQ(r->transform()->GetChild(-1), nullptr);

    c->transform()->SetAsFirstSibling();
    EXPECT_THAT(ChildNames(r->transform()), ElementsAre("c", "a", "b"));
    // The index counts places after the object has been taken out. From c, a, b, removing c leaves
    // a, b, and inserting at 1 gives a, c, b.
    c->transform()->SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(r->transform()), ElementsAre("a", "c", "b"));
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
    a->transform()->SetAsLastSibling();
    EXPECT_THAT(ChildNames(r->transform()), ElementsAre("c", "b", "a"));
    // An index beyond the end is brought back to the last place.
    b->transform()->SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(r->transform()), ElementsAre("c", "a", "b"));

    // Re-parenting appends to the new parent; to nullptr makes a root.
    GameObject* other = Make("other");
    c->transform()->SetParent(other->transform());
    a->transform()->SetParent(other->transform());
    EXPECT_THAT(ChildNames(other->transform()), ElementsAre("c", "a"));
    EXPECT_THAT(ChildNames(r->transform()), ElementsAre("b"));
    EXPECT_EQ(a->transform()->parent(), other->transform());
    b->transform()->SetParent(nullptr);
    EXPECT_THAT(RootNames(), ElementsAre("r", "other", "b"));
    // Roots are siblings of one another, and b joined behind r and other.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);

    // A move under one's own descendant is refused.
    other->transform()->SetParent(c->transform());
    // The refusal is silent: the call returns and both links are as before. A move that would
    // exceed the depth limit throws instead.
    EXPECT_EQ(other->transform()->parent(), nullptr);
    EXPECT_EQ(c->transform()->parent(), other->transform());
}

TEST_F(TransformTest, RootsHaveASiblingOrderToo) {
    Make("a");
    GameObject* b = Make("b");
    Make("c");
    b->transform()->SetAsFirstSibling();
    EXPECT_THAT(RootNames(), ElementsAre("b", "a", "c"));
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    b->transform()->SetAsLastSibling();
    EXPECT_THAT(RootNames(), ElementsAre("a", "c", "b"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* off = Make("off");
    off->SetActive(false);
    GameObject* go = Make("go");
    go->AddComponent<Probe>();
    // Clears the entries from adding the probe, so what is left comes from the two moves.
    TakeJournal();
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    // The object's own active flag is not touched by the moves, which is why going back to the
    // root enables it again.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"go:OnDisable", "go:OnEnable"}));
}

TEST_F(TransformTest, FindFollowsPathsOfChildNames) {
    GameObject* r = Make("r");
    GameObject* a = Make("a", r);
    GameObject* b = Make("b", a);
    GameObject* hidden = Make("hidden", a);
    hidden->SetActive(false);
    Make("b", r);  // the same name elsewhere
    // The empty path is the object itself, and a path starts at its children, so its own name "r"
    // finds nothing. The empty part in "a//b" matches no child. Inactive children are found,
    // unlike in the world's Find.
    const struct {
        const char* path;
        GameObject* want;
    } cases[] = {
        {"", r}, {"a", a}, {"a/b", b}, {"a/hidden", hidden}, {"b/x", nullptr}, {"a/x", nullptr},
        {"x", nullptr}, {"a//b", nullptr}, {"r", nullptr},
    };
    for (const auto& c : cases) {
        Transform* t = r->transform()->Find(c.path);
        EXPECT_EQ(t ? t->gameObject() : nullptr, c.want) << "'" << c.path << "'";
    }
}

TEST_F(TransformTest, WorldFindTakesTheFirstActiveObjectInTreeOrder) {
    // In tree order the first dup lies under the inactive off and is passed over. The one below m
    // comes next, ahead of the root dup, because the whole subtree of r1 is walked before the next
    // root.
    GameObject* r1 = Make("r1");
    GameObject* off = Make("off", r1);
    Make("dup", off);
    GameObject* m = Make("m", r1);
    GameObject* inM = Make("dup", m);
    GameObject* r2 = Make("dup");
    off->SetActive(false);
    EXPECT_EQ(W().Find("dup"), inM);
    m->SetActive(false);
    EXPECT_EQ(W().Find("dup"), r2);
    EXPECT_EQ(W().Find("off"), nullptr);
    EXPECT_EQ(W().Find("nothing"), nullptr);
    // No tick follows, so an object must drop out of the search as soon as Destroy is called, not
    // when it is removed at frame end.
    W().Destroy(r2);
    EXPECT_EQ(W().Find("dup"), nullptr);
}

TEST_F(TransformTest, ComponentsByTypeBelowAnObject) {
    GameObject* root = Make("root");
    GameObject* a = Make("a", root);
    GameObject* a1 = Make("a1", a);
    GameObject* b = Make("b", root);
    Marker* mRoot = root->AddComponent<Marker>();
    Marker* mA = a->AddComponent<Marker>();
    Marker* mA1 = a1->AddComponent<Marker>();
    Marker* mB = b->AddComponent<Marker>();
    Marker* mB2 = b->AddComponent<Marker>();
    Probe* p = b->AddComponent<Probe>();
    p->SetEnabled(false);  // disabled components are still found
    a->SetActive(false);

    // With two markers on one object, the one added first wins.
    EXPECT_EQ(b->GetComponent<Marker>(), mB);
    EXPECT_EQ(b->GetComponent<Probe>(), p);
    EXPECT_EQ(b->GetComponent<Transform>(), b->transform());
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
    // Switching a off hides its whole subtree, so mA1 is missing although a1 itself was not
    // switched off. The order is an object's own components first, then its children in sibling
    // order.
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(), ElementsAre(mRoot, mB, mB2));
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(true), ElementsAre(mRoot, mA, mA1, mB, mB2));
    EXPECT_THAT(root->GetComponentsInChildren<Transform>(true),
                ElementsAre(root->transform(), a->transform(), a1->transform(), b->transform()));
    // Asked on an inactive object: nothing unless inactive ones are wanted.
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(true), mA1);
    EXPECT_TRUE(a->GetComponentsInChildren<Marker>().empty());
}

// The predicate lookups see the transform first, skip components whose
// Destroy was called, and walk below an object as the typed ones do.
TEST_F(TransformTest, ComponentsByAPredicateAndByTypeName) {
    GameObject* root = Make("root");
    GameObject* a = Make("a", root);
    Marker* mA = a->AddComponent<Marker>();
    Probe* gone = root->AddComponent<Probe>();
    Probe* kept = root->AddComponent<Probe>();
    // The component is marked here and no tick runs, so the lookups below have to skip it while it
    // still exists.
    W().Destroy(gone);
    a->SetActive(false);
    auto isProbe = [](const Component& c) { return dynamic_cast<const Probe*>(&c) != nullptr; };
    auto any = [](const Component&) { return true; };
    EXPECT_EQ(root->FindComponent(isProbe), kept);
    EXPECT_EQ(root->FindComponent(any), root->transform());
    EXPECT_THAT(root->FindComponents(any), ElementsAre(root->transform(), kept));
    // Matching by address ties the lookup to this one marker, which sits below the inactive a and
    // so needs the flag set to true.
    auto isMarker = [mA](const Component& c) { return &c == mA; };
    EXPECT_EQ(root->FindComponentInChildren(isMarker, false), nullptr);
    EXPECT_EQ(root->FindComponentInChildren(isMarker, true), mA);
    EXPECT_THAT(root->FindComponentsInChildren(any, true), ElementsAre(root->transform(), kept, a->transform(), mA));

    GameObject* made = Make("made");
    EXPECT_THROW(made->AddComponent(std::string_view("NoSuchComponent")), std::invalid_argument);
    // The failed call left nothing behind; the one component is the transform.
    EXPECT_EQ(made->FindComponents(any).size(), 1u);
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); };
    GameObject* parent = Make("p");
    Transform* pt = parent->transform();
    pt->localPosition = {5, 0, 0};
    pt->SetLocalEulerAngles({0, 0, 90});
    pt->localScale = {2, 2, 2};
    GameObject* child = Make("c");
    Transform* ct = child->transform();
    ct->localPosition = {1, 2, 3};
    ct->localScale = {4, 4, 4};

    // Keeping the world placement means new local values. Taking off the parent's offset gives
    // (-4, 2, 3), turning back by 90 degrees gives (2, 4, 3), and halving gives (1, 2, 1.5). The
    // local scale becomes 4 / 2 = 2.
    ct->SetParent(pt, true);
    EXPECT_TRUE(near(ct->position(), {1, 2, 3}));
    EXPECT_TRUE(near(ct->lossyScale(), {4, 4, 4}));
    EXPECT_TRUE(near(ct->eulerAngles(), {0, 0, 0}));
    EXPECT_EQ(ct->root(), pt);
    // A transform counts as a child of itself here, so code that wants true descendants has to
    // rule out equality.
    EXPECT_TRUE(ct->IsChildOf(pt) && ct->IsChildOf(ct) && !pt->IsChildOf(ct));

    ct->SetParent(nullptr, false);  // local kept: the world placement changes
    EXPECT_EQ(ct->root(), ct);
    // The scale of 2 worked out on entering the parent is now the world scale too, where it was 4
    // before.
    EXPECT_TRUE(near(ct->localScale, {2, 2, 2}));
    pt->SetParent(ct, true);
    ct->SetParent(pt, true);  // under its own child: refused, nothing moves
    EXPECT_EQ(ct->parent(), nullptr);
}

TEST_F(TransformTest, DirectionsAndMotionInOwnSpace) {
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); };
    Transform* t = Make("t")->transform();
    t->SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(near(t->right(), {0, 1, 0}));
    EXPECT_TRUE(near(t->up(), {-1, 0, 0}));
    EXPECT_TRUE(near(t->forward(), {0, 0, 1}));
    EXPECT_TRUE(near(t->InverseTransformDirection(t->TransformDirection({1, 2, 3})), {1, 2, 3}));
    // The step is taken along the object's own axes: its right points along the parent's y after
    // the quarter turn, so (1, 0, 0) moves it to (0, 1, 0).
    t->Translate({1, 0, 0});
    EXPECT_TRUE(near(t->localPosition, {0, 1, 0}));
    t->Rotate({0, 0, 90});
    // The turn adds to the existing 90 degrees and does not replace it.
    EXPECT_TRUE(near(t->localEulerAngles(), {0, 0, 180}));
}

// A document's angles are the ones scripts read back, in the same order.
TEST_F(TransformTest, DocumentAnglesReadBackAsGiven) {
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); };
    Transform* t = Make("t")->transform();
    // Three different angles are used because a mixed-up axis or turning order would read back as
    // other numbers, which a turn about a single axis would not show.
    t->ApplyFields(nlohmann::json::parse(R"({"localEulerAngles": [30, 45, 60]})"), ObjectResolver({}, true));
    EXPECT_TRUE(near(t->localEulerAngles(), {30, 45, 60}));
}

TEST_F(TransformTest, WorldMatrices) {
    // The parent's scale applies first, then its rotation, then its position. In the fourth row
    // (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and moved to (5, 2, 0). The last row
    // has an uneven scale: (0, 1, 1) becomes (0, 3, 1) and, turned about y, (1, 3, 0).
    const struct {
        glm::vec3 parentPos, parentEuler, parentScale, childLocal, childWorld;
    } cases[] = {
        {{10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, 3}},
        {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {1, 1, 0}, {3, 3, 1}},
        {{5, 0, 0}, {0, 0, 90}, {2, 2, 2}, {1, 0, 0}, {5, 2, 0}},
        {{0, 0, 0}, {0, 90, 0}, {1, 3, 1}, {0, 1, 1}, {1, 3, 0}},
    };
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); };
    for (const auto& c : cases) {
        GameObject* parent = Make("p");
        GameObject* child = Make("c", parent);
        Transform* pt = parent->transform();
        Transform* ct = child->transform();
        pt->localPosition = c.parentPos;
        // The quaternion constructor expects radians, while the table is in degrees.
        pt->localRotation = glm::quat(glm::radians(c.parentEuler));
        pt->localScale = c.parentScale;
        ct->localPosition = c.childLocal;
        SCOPED_TRACE(testing::Message() << "child local " << c.childLocal.x << "," << c.childLocal.y << ","
                                        << c.childLocal.z);
        EXPECT_TRUE(near(ct->position(), c.childWorld));
        EXPECT_TRUE(near(pt->TransformPoint(c.childLocal), c.childWorld));
        EXPECT_TRUE(near(pt->InverseTransformPoint(c.childWorld), c.childLocal));
        // The child's world position is the origin of its own space, so its inverse matrix must
        // take it to zero.
        EXPECT_TRUE(near(glm::vec3(ct->worldToLocalMatrix() * glm::vec4(c.childWorld, 1)), glm::vec3(0)));
        // The child keeps its default scale of one, which leaves the parent's scale as the whole
        // product.
        EXPECT_TRUE(near(ct->lossyScale(), c.parentScale));
        // Setting the world position gives it back, whatever the parent.
        ct->SetPosition({7, -2, 4});
        EXPECT_TRUE(near(ct->position(), {7, -2, 4}));
        // Takes the child along, so the next case starts with a new pair.
        W().DestroyImmediate(parent);
    }
}

TEST_F(TransformTest, StretchedRectFollowsItsParent) {
    GameObject* panel = W().CreateGameObject("panel", nullptr, true);
    auto* pr = dynamic_cast<RectTransform*>(panel->transform());
    ASSERT_NE(pr, nullptr);
    pr->sizeDelta = {200, 100};
    GameObject* inner = W().CreateGameObject("inner", panel->transform(), true);
    auto* ir = dynamic_cast<RectTransform*>(inner->transform());
    ir->anchorMin = {0, 0};
    ir->anchorMax = {1, 1};
    ir->sizeDelta = {-20, -10};
    ir->pivot = {0, 1};
    EXPECT_EQ(pr->rect(), glm::vec4(-100, -50, 200, 100));
    // Stretched anchors add the size delta to the parent's size: 200 - 20 = 180 and 100 - 10 = 90.
    // The pivot at the top left is the local origin, so the rectangle runs from x 0 and from y -90
    // up to 0.
    EXPECT_EQ(ir->rect(), glm::vec4(0, -90, 180, 90));
}

TEST_F(TransformTest, NoWayOfMakingATreeGoesDeeperThanTheLimit) {
    // A chain grown one level at a time stops at the limit and stays whole.
    GameObject* tip = Make("0");
    GameObject* root = tip;
    // Counts the levels of the chain, beginning with the root. The high loop bound merely ends the
    // test if no limit takes effect.
    int made = 1;
    for (; made < 50000; ++made) {
        GameObject* next = Make("n");
        try {
            next->transform()->SetParent(tip->transform());
        } catch (const HierarchyDepthError& e) {
            EXPECT_EQ(std::string(e.what()), "the hierarchy would be deeper than 1024 levels");
            // The refused object stays a root and is not left half attached.
            EXPECT_EQ(next->transform()->parent(), nullptr);
            break;
        }
        tip = next;
    }
    // The loop breaks before counting the refused object, so the limit itself is an allowed depth
    // and one more level is not.
    EXPECT_EQ(made, Transform::kMaxDepth);
    // The other levels add no offset, so the world position equals the local one even after
    // passing through the whole chain.
    tip->transform()->localPosition = {1, 0, 0};
    EXPECT_EQ(tip->transform()->position(), glm::vec3(1, 0, 0));

    // A tall subtree under a deep parent is refused as a whole, however it
    // would get there.
    GameObject* mid = root;
    // Ten steps down from the root at level 1 puts mid at level 11.
    for (int i = 0; i < 10; ++i) mid = mid->transform()->GetChild(0)->gameObject();
    GameObject* loose = Make("loose");
    GameObject* under = Make("under", loose);
    // The moved part is 1023 levels tall and under is at level 2, which makes 1025, one too many.
    // Both the depth of the new parent and the height of the subtree have to be counted.
    EXPECT_THROW(root->transform()->GetChild(0)->SetParent(under->transform()), HierarchyDepthError);
    EXPECT_THROW(W().CreateGameObject("child", tip->transform()), HierarchyDepthError);
    auto detached = World::NewDetached("t", false);
    // The detached tree is built to two levels before it meets the world, so Adopt has to measure
    // it as well.
    World::AttachDetachedChild(detached.get(), World::NewDetached("u", false));
    EXPECT_THROW(W().Adopt(detached, tip->transform()), HierarchyDepthError);
    // Neither the failed creation nor the failed adoption left a child under the tip.
    EXPECT_EQ(tip->transform()->childCount(), 0);
    // Moving the chain's top part up keeps it within the limit.
    mid->transform()->SetParent(loose->transform());
    // From mid downward the chain has 1024 - 10 = 1014 levels, so below loose it reaches 1015 and
    // fits.
    EXPECT_EQ(mid->transform()->parent(), loose->transform());
    W().DestroyAll();
}

}  // namespace
}  // namespace gs::test
