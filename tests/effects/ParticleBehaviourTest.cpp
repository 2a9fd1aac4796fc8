// The particle behaviours on a clock of exact steps (0.125 s).
#include <gtest/gtest.h>

#include "effects/EffectsFixture.h"
#include "effects/ParticleAndAnimPlayBehaviour.h"
#include "effects/ParticleMovementBehaviour.h"
#include "effects/ParticleRotationBehaviour.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Random.h"

namespace gs {
namespace {

using ParticleBehaviourTest = test::EffectsTest;

// A system that emits nothing by itself, and the movement towards x = 100
// at a constant 0.002 x 10000 = 20 units a second.
constexpr const char* kMover = R"({"name": "Coins", "components": [
    {"type": "ParticleSystem", "fields": {"rateOverTime": 0, "startLifetime": 10, "simulationSpace": "World"}},
    {"type": "ParticleMovementBehaviour", "fields": {"dist": [100, 0, 0], "startFlyTime": 0,
      "speed": [[0, 0.002], [1, 0.002]]}}]})";

// Puts a particle on the x axis with 10 s to live. That is 80 steps, far more than these tests
// run, so a particle that goes missing was ended by the movement and not by its age.
Particle At(float x, glm::vec3 velocity = glm::vec3(0.0f)) {
    Particle p;
    p.position = {x, 0, 0};
    p.velocity = velocity;
    p.remainingLifetime = p.startLifetime = 10.0f;
    return p;
}

// One step at 20 units a second covers 2.5 units. The system moves its particles before the
// behaviour sets their velocity, so the first tick only steers: the particle from x = 0 is still
// there after one tick and at 2.5 after two.
TEST_F(ParticleBehaviourTest, ParticlesSteerAtTheTargetAndDieWithin80) {
    GameObject* go = Make(kMover);
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->simulationSpace, ParticleSystemSimulationSpace::Local);  // set at creation
    std::vector<Particle> four = {At(0.0f), At(19.5f), At(20.0f), At(-50.0f)};  // 100, 80.5, 80, 150 away
    ps->SetParticles(four.data(), 4);
    Ticks(1);
    // Keeps four slots although three particles survive. GetParticles returns how many it filled,
    // and only those entries are meaningful.
    std::vector<Particle> now(4);
    ASSERT_EQ(ps->GetParticles(now.data(), 4), 3);  // the one 80 away died in this frame
    EXPECT_EQ(now[0].velocity, glm::vec3(20, 0, 0));
    EXPECT_EQ(now[1].velocity, glm::vec3(20, 0, 0));
    // Survivors close up in order, so the third entry is now the particle from x = -50. The speed
    // curve is flat, so being 150 away gives it the same 20 units a second.
    EXPECT_EQ(now[2].velocity, glm::vec3(20, 0, 0));
    Ticks(1);
    // The particle from 19.5 moved to 22 in this tick, which leaves 78 to the target and is inside
    // the limit of 80.
    ASSERT_EQ(ps->GetParticles(now.data(), 4), 2);  // 80.5 - 2.5: arrived
    EXPECT_EQ(now[0].position.x, 2.5f);
}

TEST_F(ParticleBehaviourTest, TheFirstFlyTimeLeavesParticlesAlone) {
    GameObject* go = Make(kMover);
    auto* move = go->GetComponent<ParticleMovementBehaviour>();
    // Changed after creation but before the first tick, which is early enough for the behaviour to
    // use it.
    move->startFlyTime = 0.25f;
    auto* ps = go->GetComponent<ParticleSystem>();
    Particle p = At(0.0f, {0, 3, 0});
    ps->SetParticles(&p, 1);
    // 0.125 s is still short of 0.25 s, so the particle keeps its own velocity and rises 3 x 0.125
    // = 0.375.
    Ticks(1);
    ps->GetParticles(&p, 1);
    EXPECT_EQ(p.velocity, glm::vec3(0, 3, 0));
    EXPECT_EQ(p.position, glm::vec3(0, 0.375f, 0));
    // The elapsed time now equals startFlyTime, and reaching it is enough to start steering. The
    // particle has first risen to y = 0.75, so the direction to (100, 0, 0) points slightly down:
    // y is about -0.15 and x just under 20.
    Ticks(1);
    ps->GetParticles(&p, 1);
    EXPECT_NEAR(glm::length(p.velocity), 20.0f, 1e-4f);  // at the target, from where it had got to
    EXPECT_GT(p.velocity.x, 19.99f);
    EXPECT_LT(p.velocity.y, 0.0f);
}

// The finish callback fires in each frame that finds the system empty once startFlyTime has
// passed, so a caller that wants a single report has to count or unregister.
TEST_F(ParticleBehaviourTest, NoParticlesCallsBackEveryFrame) {
    GameObject* go = Make(kMover);
    auto* move = go->GetComponent<ParticleMovementBehaviour>();
    move->startFlyTime = 0.25f;
    int reports = 0;
    move->SetFinishCallBack([&] { ++reports; });
    Ticks(1);
    EXPECT_EQ(reports, 0);  // before startFlyTime
    Ticks(3);
    // The frames at 0.25, 0.375 and 0.5 s each reported once.
    EXPECT_EQ(reports, 3);
    Particle p = At(0.0f);
    go->GetComponent<ParticleSystem>()->SetParticles(&p, 1);
    Ticks(2);
    // One live particle is enough to silence the reports.
    EXPECT_EQ(reports, 3);
    // The target was a position in the parent's space: an offset once started.
    GameObject* moved = Make(R"({"name": "M", "transform": {"localPosition": [30, 0, 0]}, "components": [
        {"type": "ParticleSystem"}, {"type": "ParticleMovementBehaviour", "fields": {"dist": [100, 0, 0]}}]})");
    Ticks(1);
    // The object has no parent and stands at x = 30, so the target at 100 becomes an offset of 100
    // - 30 = 70.
    EXPECT_EQ(moved->GetComponent<ParticleMovementBehaviour>()->dist, glm::vec3(70, 0, 0));
    // Without a system there is nothing to move and nothing to report.
    GameObject* bare = Make(R"({"name": "B", "components": [{"type": "ParticleMovementBehaviour"}]})");
    bare->GetComponent<ParticleMovementBehaviour>()->SetFinishCallBack([&] { ++reports; });
    Ticks(3);
    // The first object is still in the world and could report too. Its particle has made five
    // moves by now, 12.5 units, and is 87.5 away, so it still flies and the count stays at 3.
    EXPECT_EQ(reports, 3);
}

// The %s takes the delay. The delaying component sits on the root while the system and both
// animation components sit on children, so the hold has to reach down the hierarchy. Eight
// particles a second is one per step, which makes even a single unheld frame show in the particle
// count.
constexpr const char* kHeld = R"({"name": "Fx", "components": [
    {"type": "ParticleAndAnimPlayBehaviour", "fields": {"m_DelayTime": %s}}],
  "children": [
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 8}}]},
    {"name": "Body", "components": [
      {"type": "Animation", "fields": {"clips": [{"name": "bob", "wrapMode": "Loop", "curves": [
        {"property": "localPosition.y", "keys": [[0, 0, 1, 1], [4, 4, 1, 1]]}]}]}},
      {"type": "Animator", "fields": {"controller": {"states": [{"name": "Spin", "clip": {"name": "spin",
        "length": 4, "wrapMode": "Loop"}}]}}}]}]})";

// A delay of 0.5 s is four steps: three frames pass with everything held and the fourth releases
// it. A delay of 0 releases in the first frame.
TEST_F(ParticleBehaviourTest, EverythingHeldBackThenStartedOnce) {
    struct Case {
        const char* delay;
        int heldFrames;
    };
    for (Case c : {Case{"0", 0}, Case{"0.5", 3}}) {
        SCOPED_TRACE(c.delay);
        // Each case needs its own world, or the objects of the case before would go on running
        // beside the new ones.
        World::ResetForTests(kStep);
        // The filled template must fit in here. snprintf would cut a longer one short, and the
        // document would no longer parse.
        char doc[1024];
        std::snprintf(doc, sizeof doc, kHeld, c.delay);
        GameObject* go = Make(doc);
        auto* held = go->GetComponent<ParticleAndAnimPlayBehaviour>();
        auto* sparks = go->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
        GameObject* body = go->transform()->GetChild(1)->gameObject();
        auto* anim = body->GetComponent<Animation>();
        auto* animator = body->GetComponent<Animator>();
        if (c.heldFrames > 0) {
            Ticks(c.heldFrames);
            EXPECT_FALSE(sparks->isPlaying());
            EXPECT_FALSE(anim->isPlaying());
            // The Animator is held by a speed of 0, whereas the system and the Animation are held
            // by not playing.
            EXPECT_FLOAT_EQ(animator->speed, 0.0f);
            EXPECT_EQ(sparks->particleCount(), 0);
        }
        Ticks(1);  // the delay is over in this step
        EXPECT_TRUE(held->m_HasPlayed);
        EXPECT_TRUE(sparks->isPlaying());
        EXPECT_TRUE(anim->isPlaying());
        EXPECT_FLOAT_EQ(animator->speed, 1.0f);
        EXPECT_EQ(held->m_Particles().size(), 1u);

        // Stopping by hand first makes a second start visible: after switching the object off and
        // on, only the behaviour could set the system playing again. m_HasPlayed outlives the
        // switch and prevents that.
        sparks->Stop();
        go->SetActive(false);
        go->SetActive(true);
        Ticks(2);
        EXPECT_FALSE(sparks->isPlaying());  // not played again
    }
}

// The behaviour picks a random z angle and may pick another after each system length, but holds
// the angle while a system below it still plays.
TEST_F(ParticleBehaviourTest, ARollAtCreationKeptWhileTheEffectPlays) {
    // A fixed seed makes the rolls repeat from run to run, so the comparisons below cannot fail by
    // chance.
    Random::InitState(5);
    GameObject* looping = Make(R"({"name": "Ring", "components": [{"type": "ParticleRotationBehaviour"}],
      "children": [{"name": "P", "components": [{"type": "ParticleSystem", "fields": {"duration": 0.25}}]}]})");
    auto* rot = looping->GetComponent<ParticleRotationBehaviour>();
    float roll = looping->transform()->localEulerAngles().z;
    EXPECT_GT(roll, 0.0f);
    // 2.5 s is ten times the system's 0.25 s. The chances to roll again came and went, and the
    // looping system kept the angle.
    Ticks(20);
    EXPECT_FLOAT_EQ(rot->durationTime, 0.25f);
    EXPECT_FLOAT_EQ(looping->transform()->localEulerAngles().z, roll);

    // A system that has stopped lets the next try roll again.
    looping->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()->Stop();
    // Stop ends the emission and Clear takes away the particles still alive, so nothing of the
    // effect is left to hold the angle.
    looping->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()->Clear();
    Ticks(4);
    EXPECT_NE(looping->transform()->localEulerAngles().z, roll);
    EXPECT_FALSE(rot->IsPlaying());

    GameObject* narrow = Make(R"({"name": "N", "components": [{"type": "ParticleRotationBehaviour",
        "fields": {"m_minAngle": 30, "m_maxAngle": 40}}]})");
    for (int i = 0; i < 5; ++i) {
        Ticks(1);  // no systems: a new roll every frame
        float z = narrow->transform()->localEulerAngles().z;
        // The small margin allows for rounding when the angle goes into the rotation and is read
        // back as Euler angles.
        EXPECT_GE(z, 30.0f - 1e-3f);
        EXPECT_LE(z, 40.0f + 1e-3f);
    }
    // With no system the length is 0, so there is no waiting time between rolls.
    EXPECT_FLOAT_EQ(narrow->GetComponent<ParticleRotationBehaviour>()->ParticleSystemLength(), 0.0f);
}

}  // namespace
}  // namespace gs
