// The particle system's emitter, lifetimes, cycles and buffer, on a clock of
// exact steps (0.125 s).
#include "engine/animation/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineTestUtil.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/Random.h"

namespace gs {
namespace {

// Builds a system from JSON fields, advances the world by ticks and inspects the particles through
// a copied buffer.
class ParticleSystemTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        World::ResetForTests(0.125);
        ComponentRegistry::Register<ParticleSystem>();
    }
    // The argument must be a complete JSON object. Any field left out takes the component's
    // default, which several tests depend on.
    ParticleSystem* Make(const char* fields) {
        std::string doc = std::string(R"({"name": "Fx", "components": [{"type": "ParticleSystem", "fields": )") + fields + "}]}";
        return SceneDocument::InstantiateTemplate(nlohmann::json::parse(doc))->GetComponent<ParticleSystem>();
    }
    // The buffer is sized for the maximum first, because GetParticles writes into memory the
    // caller provides. It is then cut to the number actually written.
    std::vector<Particle> Read(const ParticleSystem& ps) {
        std::vector<Particle> out(static_cast<std::size_t>(ps.maxParticles()));
        out.resize(static_cast<std::size_t>(ps.GetParticles(out.data(), ps.maxParticles())));
        return out;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesLiveTheirLifetime) {
    // Eight a second at 0.125 s a step is exactly one birth per step. A lifetime of 0.5 s is four
    // steps, so the count settles at 4.
    ParticleSystem* ps = Make(R"({"rateOverTime": 8, "startLifetime": 0.5, "startSpeed": 2,
                                  "startSize": 3, "startColor": [1, 0, 0, 1]})");
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    Ticks(1);
    EXPECT_EQ(ps->particleCount(), 1);
    Ticks(3);
    EXPECT_EQ(ps->particleCount(), 4);
    Ticks(4);
    EXPECT_EQ(ps->particleCount(), 4);  // as many die as are born
    for (const Particle& p : Read(*ps)) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.startSize, 3.0f);
        EXPECT_EQ(p.startColor, glm::vec4(1, 0, 0, 1));
        EXPECT_GT(p.remainingLifetime, 0.0f);
        // Particles start at the origin and fly straight, so distance is speed times age, and age
        // is 0.5 minus what remains.
        EXPECT_NEAR(glm::length(p.position), 2.0f * (0.5f - p.remainingLifetime), 1e-4f);  // moved as long as it aged
    }
}

// Cycles: a looping system goes on; another stops emitting after its
// duration and stops playing when its last particle is gone; Stop lets the
// particles live out; the buffer never holds more than its maximum.
TEST_F(ParticleSystemTest, CyclesStopAndTheMaximum) {
    // Births fall on steps 1 to 4 and each particle lives eight steps. The last one dies on step
    // 12, so the system still plays after 11 steps and stops one later.
    ParticleSystem* once = Make(R"({"loop": false, "duration": 0.5, "rateOverTime": 8, "startLifetime": 1})");
    Ticks(4);
    EXPECT_EQ(once->particleCount(), 4);
    EXPECT_FALSE(once->isEmitting());
    EXPECT_TRUE(once->isPlaying());
    Ticks(7);
    EXPECT_TRUE(once->isPlaying());
    Ticks(1);
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(once->isStopped());

    ParticleSystem* looping = Make(R"({"duration": 0.5, "rateOverTime": 8, "startLifetime": 10})");
    Ticks(8);
    EXPECT_EQ(looping->particleCount(), 8);
    // Eight steps are 1 s, two whole cycles of 0.5 s, so the cycle time has wrapped back to zero.
    EXPECT_FLOAT_EQ(looping->time(), 0.0f);
    looping->Stop();
    // An explicit Stop ends isPlaying at once, whereas a system whose duration has run out keeps
    // playing until its last particle dies.
    EXPECT_FALSE(looping->isPlaying());
    Ticks(4);
    EXPECT_EQ(looping->particleCount(), 8);  // living out, none new
    looping->Clear();
    EXPECT_TRUE(looping->isStopped());

    // The rate asks for 25 particles in two steps, but births beyond the maximum are dropped.
    ParticleSystem* full = Make(R"({"maxParticles": 3, "rateOverTime": 100, "startLifetime": 10})");
    Ticks(2);
    EXPECT_EQ(full->particleCount(), 3);
    // Lowering the maximum also removes live particles straight away, without waiting for a tick.
    full->SetMaxParticles(1);
    EXPECT_EQ(full->particleCount(), 1);
    // The steps spent idle must not build up emission: five steps at this rate would be worth 6.25
    // particles, yet only the one step after Play counts.
    ParticleSystem* idle = Make(R"({"playOnAwake": false})");
    Ticks(4);
    EXPECT_EQ(idle->particleCount(), 0);
    idle->Play();
    Ticks(1);
    EXPECT_EQ(idle->particleCount(), 1);  // 10 a second, 1.25 in the first step
}

TEST_F(ParticleSystemTest, WritingTheBufferBackAndKillingParticles) {
    // A rate of zero leaves Emit as the only source, so the counts below are exact.
    ParticleSystem* ps = Make(R"({"rateOverTime": 0, "startLifetime": 5})");
    ps->Emit(3);
    std::vector<Particle> buf = Read(*ps);
    ASSERT_EQ(buf.size(), 3u);
    buf[0].velocity = {8, 0, 0};
    buf[0].position = {0, 0, 0};
    buf[1].remainingLifetime = 0.0f;  // dies at once
    ps->SetParticles(buf.data(), 3);
    // SetParticles replaces the whole contents and drops entries with no lifetime left, so three
    // written leave two.
    EXPECT_EQ(ps->particleCount(), 2);
    Ticks(1);
    // One step moves the particle 8 * 0.125 = 1 along x, which shows that the written velocity is
    // used.
    EXPECT_EQ(Read(*ps)[0].position, glm::vec3(1, 0, 0));
    // A null buffer is accepted with a count of zero and empties the system.
    ps->SetParticles(nullptr, 0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->GetParticles(nullptr, 5), 0);
}

TEST_F(ParticleSystemTest, WorldSpaceEmitsFromWhereTheObjectIs) {
    // With no start speed the particle cannot move by itself, so any change in its position would
    // have to come from the object.
    ParticleSystem* ps = Make(R"({"simulationSpace": "World", "rateOverTime": 0, "startSpeed": 0})");
    ps->transform()->localPosition = {5, 6, 0};
    ps->Emit(1);
    ps->transform()->localPosition = {0, 0, 0};
    Ticks(1);
    EXPECT_EQ(Read(*ps)[0].position, glm::vec3(5, 6, 0));  // stays in the world
    // The space can be given by number as well as by name. In this one, positions are relative to
    // the object, so a particle born at the object reads as zero wherever the object stands.
    ParticleSystem* local = Make(R"({"simulationSpace": 0, "startSpeed": 0, "rateOverTime": 0})");
    local->transform()->localPosition = {5, 6, 0};
    local->Emit(1);
    EXPECT_EQ(Read(*local)[0].position, glm::vec3(0, 0, 0));
}

TEST_F(ParticleSystemTest, SeededRunsRepeatAndBadFieldsAreNamed) {
    // The seed is set before the system exists, so both runs draw the same random numbers in the
    // same order from the first particle on.
    auto run = [&] {
        Fresh();
        World::ResetForTests(0.125);
        Random::InitState(3);
        ParticleSystem* ps = Make(R"({"rateOverTime": 16})");
        Ticks(4);
        return Read(*ps);
    };
    auto a = run();
    auto b = run();
    // 16 a second for 0.5 s gives 8. The size is asserted first because an empty result would let
    // the loop pass without comparing anything.
    ASSERT_EQ(a.size(), 8u);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].velocity, b[i].velocity);
    // Out-of-range numbers and unknown names are refused at load: 0 is a valid space above, 2 is
    // not.
    EXPECT_THROW(Make(R"({"maxParticles": -1})"), SceneDocumentError);
    EXPECT_THROW(Make(R"({"simulationSpace": "Screen"})"), SceneDocumentError);
    EXPECT_THROW(Make(R"({"simulationSpace": 2})"), SceneDocumentError);
}

}  // namespace
}  // namespace gs
