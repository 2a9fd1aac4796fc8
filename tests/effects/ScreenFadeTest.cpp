// The full-screen fades, frame by frame on a clock of exact steps (0.125 s),
// and the passes their camera records.
#include <gtest/gtest.h>

#include "effects/EffectsFixture.h"
#include "effects/OVRScreenFadeBehaviour.h"
#include "effects/PostEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace gs {
namespace {

// Builds a camera with one fade component on it and samples that component's factor tick by tick.
// The object made last and the callback counter are kept in the fixture, so a test that makes a
// second fade or checks a second count has to allow for what the first one left.
class ScreenFadeTest : public test::EffectsTest {
protected:
    // Hides the one-argument Make of the base class, which is why the call below is qualified. The
    // fields text goes into the document as it stands and must be a complete JSON object. A second
    // call points go at the new object and leaves the earlier one in the world.
    template <class T>
    T* Make(const char* type, const char* fields) {
        std::string doc = std::string(R"({"name": "Main Camera", "components": [{"type": "Camera"},
            {"type": ")") + type + R"(", "fields": )" + fields + "}]}";
        go = test::EffectsTest::Make(doc.c_str());
        return go->GetComponent<T>();
    }
    // Goes through the component's fadeMaterial on each call, because the component swaps the
    // material it was given for a copy of its own and writes the factor there.
    float Factor(const ScreenFade* f) const { return f->fadeMaterial->GetFloat("_FadeFactor"); }
    // The factor after each of `n` frames.
    std::vector<float> Run(const ScreenFade* f, int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            // Ticks before it reads, so the first value is the one after the first frame and not
            // the one at the time of the call.
            Ticks(1);
            out.push_back(Factor(f));
        }
        return out;
    }
    GameObject* go = nullptr;
    int done = 0;
    FadeCallBack Count() {
        // Captures the fixture, so fades started with it in the same test add to one counter.
        return [this] { ++done; };
    }
};

TEST_F(ScreenFadeTest, FadesRunFrameByFrameAndCallBackOnceAtTheEnd) {
    auto* fade = Make<OVRScreenFadeBehaviour>("OVRScreenFadeBehaviour",
        R"({"fadeMaterial": {"shader": "Hidden/Fade"}, "fadeInTime": 0.5, "fadeOutTime": 0.25})");
    EXPECT_FLOAT_EQ(fade->fadeStart, 0.0f);
    Ticks(1);
    EXPECT_FLOAT_EQ(Factor(fade), 0.0f);  // fadeStart before the first frame
    fade->FadeIn(Count());
    // 0.5 s is four steps of 0.25 each, yet the run takes five frames: the first one after the
    // call shows the start value and the time counts from there.
    EXPECT_EQ(Run(fade, 5), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade->fadeIn);
    // The factor stays at its end value. The count of 2 after the fade out below also shows that
    // these idle frames did not call back again.
    EXPECT_EQ(Run(fade, 2), (std::vector<float>{1.0f, 1.0f}));
    fade->FadeOut(Count());
    // 0.25 s is two steps, plus the frame that shows the start value.
    EXPECT_EQ(Run(fade, 3), (std::vector<float>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(done, 2);
}

// The two components differ for a fade without length: one finishes before the call returns, the
// other in the next tick. Code that starts a fade must cope with its callback arriving before the
// next statement runs.
TEST_F(ScreenFadeTest, ZeroLengths) {
    // PostEffect: at once, inside the call.
    auto* post = Make<PostEffect>("PostEffect", R"({"fadeMaterial": {"shader": "Hidden/Post"}, "fadeInTime": 0,
        "fadeOutTime": 0.0000001})");
    Ticks(1);
    post->FadeIn([&] {
        ++done;
        // The factor is already at its end when the callback runs, so a callback may rely on the
        // finished picture.
        EXPECT_FLOAT_EQ(Factor(post), 1.0f);
    });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(post->fadeIn);
    // The fade out lasts 0.0000001 s, which is not zero but is treated as if it were.
    post->FadeOut(Count());
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(Factor(post), 0.0f);
    post->FadeIn(nullptr);  // no callback is fine
    EXPECT_FLOAT_EQ(Factor(post), 1.0f);

    // The plain fade: in the next step.
    auto* ovr = Make<OVRScreenFadeBehaviour>("OVRScreenFadeBehaviour",
        R"({"fadeMaterial": {"shader": "Hidden/Fade"}, "fadeInTime": 0})");
    Ticks(1);
    // The counter still holds 2 from the first half.
    done = 0;
    ovr->FadeIn(Count());
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(Factor(ovr), 0.0f);
    // No frame is spent on the start value here, unlike a fade with a length: the single tick sets
    // 1 and calls back.
    Ticks(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(Factor(ovr), 1.0f);
}

TEST_F(ScreenFadeTest, AFadeOutAbandonsAFadeIn) {
    auto* fade = Make<OVRScreenFadeBehaviour>("OVRScreenFadeBehaviour",
        R"({"fadeMaterial": {"shader": "Hidden/Fade"}, "fadeInTime": 1, "fadeOutTime": 0.5})");
    Ticks(1);
    int in = 0;
    fade->FadeIn([&] { ++in; });
    Run(fade, 3);
    // Three frames of a 1 s fade give 0, 0.125 and 0.25.
    EXPECT_FLOAT_EQ(Factor(fade), 0.25f);
    fade->FadeOut(Count());
    // The fade out begins at 1 and not at the 0.25 where the fade in was broken off, so the factor
    // jumps up in its first frame.
    EXPECT_EQ(Run(fade, 5), (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
    // The fade in would have ended in its ninth frame. These frames go well past that point, so a
    // callback that was still pending would have shown up.
    Run(fade, 8);
    EXPECT_EQ(in, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(ScreenFadeTest, PostEffectGradesAndItsCameraRecordsThePasses) {
    auto* post = Make<PostEffect>("PostEffect", R"({"fadeMaterial": {"shader": "Hidden/Post",
        "floats": {"_Brightness": 7}}, "brightness": 1.2, "saturation": 0.5})");
    auto* camera = go->GetComponent<Camera>();
    Ticks(1);
    const std::vector<ScreenPass>& passes = camera->passes();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].material, post->fadeMaterial);
    EXPECT_FLOAT_EQ(passes[0].fadeFactor, 1.0f);  // fadeStart
    // The component's own field wins over the 7 that the material brought along.
    EXPECT_FLOAT_EQ(passes[0].brightness, 1.2f);
    EXPECT_FLOAT_EQ(passes[0].saturation, 0.5f);
    EXPECT_FLOAT_EQ(passes[0].contrast, 1.0f);
    // The record holds the values of the frame it was drawn in.
    post->DirectIn();
    // DirectIn has already changed the factor, but the camera still shows the pass of the last
    // frame. The next tick records 0, where a fade in starts; DirectOut goes to 1, where a fade
    // out starts.
    EXPECT_FLOAT_EQ(camera->passes()[0].fadeFactor, 1.0f);
    Ticks(1);
    EXPECT_FLOAT_EQ(camera->passes()[0].fadeFactor, 0.0f);
    post->DirectOut();
    Ticks(1);
    EXPECT_FLOAT_EQ(camera->passes()[0].fadeFactor, 1.0f);
    EXPECT_TRUE(post->IsKeepAlive());
    post->SetKeepAlive(false);
    EXPECT_FALSE(post->IsKeepAlive());

    post->SetEnabled(false);  // a disabled effect draws no pass
    // Disabling the effect shows only after a tick, since the passes are recorded anew with each
    // frame.
    Ticks(1);
    EXPECT_TRUE(camera->passes().empty());
    post->SetEnabled(true);
    Ticks(1);
    EXPECT_EQ(camera->passes().size(), 1u);
    camera->SetEnabled(false);
    // Disabling the camera empties its passes at once, with no tick needed.
    EXPECT_TRUE(camera->passes().empty());
}

// Two fades on one camera draw in component order, each through its own
// copy of the material it was given; a property the material lacks reads 1.
TEST_F(ScreenFadeTest, EachFadeDrawsThroughAPrivateCopy) {
    auto shared = std::make_shared<Material>("Hidden/Plain");
    GameObject* cam = World::Main().CreateGameObject("Camera");
    // Kept inactive while it is put together, so that the components wake up only after they have
    // been given the shared material.
    cam->SetActive(false);
    auto* camera = cam->AddComponent<Camera>();
    auto* first = cam->AddComponent<OVRScreenFadeBehaviour>();
    auto* second = cam->AddComponent<PostEffect>();
    first->fadeMaterial = second->fadeMaterial = shared;
    cam->SetActive(true);
    Ticks(1);
    const std::vector<ScreenPass>& passes = camera->passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_NE(passes[0].material, shared);
    // The copies also differ from each other. With a common one, the factor of the second fade
    // would overwrite that of the first.
    EXPECT_NE(passes[0].material, passes[1].material);
    EXPECT_FLOAT_EQ(passes[0].fadeFactor, 0.0f);
    EXPECT_FLOAT_EQ(passes[0].brightness, 1.0f);
    EXPECT_FLOAT_EQ(passes[1].fadeFactor, 1.0f);
    // The factor was written to the copies only, so other users of the shared material see no
    // change.
    EXPECT_FALSE(shared->HasProperty("_FadeFactor"));

    // Added without a material (as a script does): a plain fade material.
    auto* added = World::Main().CreateGameObject("Added")->AddComponent<Camera>();
    auto* plain = added->gameObject()->AddComponent<OVRScreenFadeBehaviour>();
    // This object is active, so the component wakes inside AddComponent and must have its material
    // by the time the call returns.
    ASSERT_NE(plain->fadeMaterial, nullptr);
    Ticks(1);
    ASSERT_EQ(added->passes().size(), 1u);
    EXPECT_EQ(added->passes()[0].material, plain->fadeMaterial);
    EXPECT_FLOAT_EQ(added->passes()[0].fadeFactor, 0.0f);
}

}  // namespace
}  // namespace gs
