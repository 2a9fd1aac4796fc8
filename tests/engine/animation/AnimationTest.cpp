// Clips played by a clip animation and by an animator's states, on a clock
// of exact steps (0.125 s).
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/animation/Animator.h"
#include "engine/assets/SceneDocument.h"

namespace gs {
namespace {

// A 1 s clip moving the child "Arm" from x = 0 to 4, and a 2 s one raising
// the root's y.
constexpr const char* kSlide = R"({"name": "slide", "length": 1, "wrapMode": "%s",
  "curves": [{"path": "Arm", "property": "localPosition.x", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}]})";
// No length is given here, and the last key stands at 2 s. The slope is 1 throughout, so y equals
// the seconds played.
constexpr const char* kRise = R"({"name": "rise", "wrapMode": 1,
  "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0, 1, 1], [2, 2, 1, 1]]}]})";

// Builds a "Body" with one child "Arm" from JSON, as a scene would, so loading and playback are
// tested together.
class AnimationTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // A step of 0.125 is exact in binary, so the summed times carry no rounding error.
        // Registering the component types lets the template resolve "Animation" and "Animator" by
        // name.
        World::ResetForTests(0.125);
        ComponentRegistry::Register<Animation>();
        ComponentRegistry::Register<Animator>();
    }
    // Puts the wrap mode in place of the %s. The clip text serves as a printf format, so any
    // literal percent sign added to it must be doubled, and the result must fit the 512 bytes or
    // it is cut off and no longer parses.
    static std::string Slide(const char* wrap) {
        char buf[512];
        std::snprintf(buf, sizeof buf, kSlide, wrap);
        return buf;
    }
    // Takes the JSON text of a component and pastes it into the components array. If instantiation
    // throws, the assignment never happens and go still points at the previous object.
    GameObject* Make(const std::string& component) {
        go = SceneDocument::InstantiateTemplate(nlohmann::json::parse(
            R"({"name": "Body", "components": [)" + component + R"(], "children": [{"name": "Arm"}]})"));
        return go;
    }
    float ArmX() const { return go->transform()->GetChild(0)->localPosition.x; }
    float Y() const { return go->transform()->localPosition.y; }
    GameObject* go = nullptr;
};

TEST_F(AnimationTest, ClipsPlayStopAndWrap) {
    struct Case {
        const char* wrap;
        int steps;
        float x;
        bool playing;
    };
    // Arm's x is four times the clip time. Ten steps are 1.25 s: Loop wraps to 0.25 s and gives 1,
    // while PingPong runs back to 0.75 s and gives 3. Once stops playing exactly on the end at
    // step 8, but ClampForever holds the end pose and still counts as playing.
    const Case cases[] = {
        {"Once", 4, 2.0f, true},   {"Once", 8, 4.0f, false},      {"Once", 12, 4.0f, false},
        {"Loop", 10, 1.0f, true},  {"PingPong", 10, 3.0f, true}, {"ClampForever", 12, 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wrap) + " " + std::to_string(c.steps));
        // Each case starts over with its own clock and object, so time played in one case cannot
        // leak into the next.
        Fresh();
        World::ResetForTests(0.125);
        Make(R"({"type": "Animation", "fields": {"clips": [)" + Slide(c.wrap) + "]}}");
        Ticks(c.steps);
        EXPECT_FLOAT_EQ(ArmX(), c.x);
        EXPECT_EQ(go->GetComponent<Animation>()->isPlaying(), c.playing);
    }
}

TEST_F(AnimationTest, PlayingByNameAndStopping) {
    // "rise" is second in the list, so Play() without a name must follow the clip field and not
    // simply take the first clip.
    Make(R"({"type": "Animation", "fields": {"playAutomatically": false, "clip": "rise", "clips": [)" + Slide("Loop") +
         "," + kRise + "]}}");
    auto* anim = go->GetComponent<Animation>();
    EXPECT_EQ(anim->GetClipCount(), 2);
    Ticks(2);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play());  // the default: rise
    Ticks(4);
    EXPECT_TRUE(anim->IsPlaying("rise"));
    EXPECT_FLOAT_EQ(Y(), 0.5f);
    // A name that is not found returns false and leaves the running clip alone.
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(anim->IsPlaying("rise"));
    // Starting "slide" replaces "rise". Four steps are 0.5 s, which puts Arm at 4 * 0.5 = 2.
    EXPECT_TRUE(anim->Play("slide"));
    anim->Stop("rise");  // not the one playing
    Ticks(4);
    EXPECT_FLOAT_EQ(ArmX(), 2.0f);
    anim->Stop();
    Ticks(4);
    EXPECT_FLOAT_EQ(ArmX(), 2.0f);  // stopped where it stood
    EXPECT_FALSE(anim->isPlaying());
    // Bad data is refused while the object is being built, not later when the clip is played: here
    // the default clip names none in the list.
    EXPECT_THROW(Make(R"({"type": "Animation", "fields": {"clip": "nope", "clips": []}})"), SceneDocumentError);
    EXPECT_THROW(Make(R"({"type": "Animation", "fields": {"clips": [{"name": "c", "curves": [
        {"path": "", "property": "color.a", "keys": [[0, 1]]}]}]}})"), SceneDocumentError);
}

TEST_F(AnimationTest, AnimatorStatesByNameOnLayers) {
    // The default state is listed second, so the base layer must start by name and not by
    // position. The upper layer names no default and starts in its only state.
    Make(R"({"type": "Animator", "fields": {"controller": {"layers": [
        {"name": "Base Layer", "defaultState": "Idle", "states": [
            {"name": "Walk", "clip": )" + Slide("Loop") + R"(},
            {"name": "Idle"}]},
        {"name": "Upper", "states": [{"name": "Rise", "clip": )" + kRise + R"(, "speed": 2}]}]}}})");
    auto* animator = go->GetComponent<Animator>();
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(0).empty());  // Idle plays no clip
    Ticks(4);
    EXPECT_FLOAT_EQ(Y(), 1.0f);  // the upper layer at twice the speed

    EXPECT_TRUE(animator->Play("Walk"));  // found on layer 0
    Ticks(2);
    // Two steps are 0.25 s of a 1 s clip, hence a normalized time of 0.25. IsName accepts the bare
    // state name as well as the one prefixed with its layer.
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Walk"));
    EXPECT_TRUE(info.IsName("Base Layer.Walk"));
    ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip->GetName(), "slide");
    EXPECT_FLOAT_EQ(ArmX(), 1.0f);

    animator->speed = 0.0f;  // holds every layer
    Ticks(4);
    EXPECT_FLOAT_EQ(ArmX(), 1.0f);
    animator->speed = 1.0f;
    EXPECT_FALSE(animator->Play("Rise", 0));  // not on that layer
    EXPECT_FALSE(animator->Play("Run"));
    // The third argument is a normalized start time. The pose is applied inside Play itself, with
    // no tick between: half of the slide gives 4 * 0.5 = 2.
    EXPECT_TRUE(animator->Play("Walk", 0, 0.5f));
    EXPECT_FLOAT_EQ(ArmX(), 2.0f);
    // A layer index out of range yields a blank info instead of an error.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(5).name, "");
    // This controller lists its states directly, without layers. Its default state matches none of
    // them, so loading throws.
    EXPECT_THROW(Make(R"({"type": "Animator", "fields": {"controller": {"states": [{"name": "A"}],
        "defaultState": "B"}}})"), SceneDocumentError);
}

}  // namespace
}  // namespace gs
