/*
 * Runs ParticleSystem components in a headless engine and counts their live particles after a
 * given number of frames. Tests start from Quiet, switch on just the settings under study, attach
 * a system with Make, then drive it with Play, Stop, Clear and Frames. Play emits the burst at
 * once, while emission by rate, ageing and the cycle advance as frames run. Frame counts stop
 * short of or run past a boundary instead of landing on it, since summed float time steps need not
 * hit it exactly.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

// Frames are 1/60 s, so a rate of 60 emits one particle per frame.
ParticleSettings Quiet() {
    // The sources of particles are switched off, and ten seconds of lifetime outlast the runs that
    // keep it, so a count changes only through what a test sets itself.
    ParticleSettings settings;
    settings.playOnAwake = false;
    settings.emissionRate = 0.0f;
    settings.burstCount = 0;
    settings.lifetime = 10.0f;
    settings.duration = 10.0f;
    return settings;
}

class ParticleSystemTest : public RolvexTest::HeadlessFixture {
protected:
    // The settings go to the component's constructor. With playOnAwake set, the system is already
    // playing when this returns.
    ParticleSystem* Make(const ParticleSettings& settings, Transform* parent = nullptr, const char* name = "fx") {
        return GameObject::Create(name, parent)->AddComponent<ParticleSystem>(settings);
    }
};

TEST_F(ParticleSystemTest, BurstAtPlayThenTheRate) {
    ParticleSettings settings = Quiet();
    settings.burstCount = 5;
    settings.emissionRate = 30.0f;
    ParticleSystem* system = Make(settings);
    EXPECT_FALSE(system->IsPlaying());
    Frames(2);
    EXPECT_EQ(system->ParticleCount(), 0u) << "nothing before Play";

    system->Play();
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 5u) << "the burst is there at once";
    // The rate is half a particle per frame, so the fraction has to carry over between frames.
    // Rounding in each frame would add 0 or 60 instead of 30.
    Frames(60);
    EXPECT_EQ(system->ParticleCount(), 35u) << "30 per second for one second";
}

TEST_F(ParticleSystemTest, LoopingCycleRepeatsTheBurst) {
    ParticleSettings settings = Quiet();
    settings.burstCount = 4;
    settings.duration = 0.5f;
    ParticleSystem* system = Make(settings);
    system->Play();
    // The cycle is 30 frames long. After 29 only the first burst exists; two more frames pass the
    // wrap and add the second, while the first four are still alive.
    Frames(29);
    EXPECT_EQ(system->ParticleCount(), 4u);
    Frames(2);
    EXPECT_EQ(system->ParticleCount(), 8u);
    EXPECT_TRUE(system->IsEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndParticlesLiveOutTheirLifetime) {
    ParticleSettings settings = Quiet();
    settings.burstCount = 10;
    settings.emissionRate = 60.0f;
    settings.lifetime = 0.5f;  // 30 frames
    ParticleSystem* system = Make(settings);
    system->Play();
    Frames(10);
    system->Stop();
    const std::size_t atStop = system->ParticleCount();
    // More than the burst of 10 proves that the rate added particles before the stop.
    ASSERT_GT(atStop, 10u);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());

    Frames(1);
    EXPECT_EQ(system->ParticleCount(), atStop) << "no particle is old enough to die yet, none is added";
    // This is frame 35 since Play. The burst reached its 30 frames, but particles emitted just
    // before the stop at frame 10 last until about frame 40.
    Frames(24);
    EXPECT_GT(system->ParticleCount(), 0u) << "the youngest are still alive";
    EXPECT_LT(system->ParticleCount(), atStop) << "the burst has died";
    // Frame 42 lies past the end of the youngest particle.
    Frames(7);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, OneShotStopsPlayingWhenItsCycleAndParticlesAreOver) {
    ParticleSettings settings = Quiet();
    settings.looping = false;
    settings.duration = 0.5f;  // 30 frames
    settings.emissionRate = 60.0f;
    settings.lifetime = 0.25f;  // 15 frames
    ParticleSystem* system = Make(settings);
    system->Play();
    // Emission ends at frame 30, so 28 frames lie inside the cycle and the next four step beyond
    // it.
    Frames(28);
    EXPECT_TRUE(system->IsEmitting());
    Frames(4);
    EXPECT_FALSE(system->IsEmitting());
    // Unlike after Stop, which ends playing at once, a cycle that runs out keeps the system
    // playing until its last particle dies.
    EXPECT_TRUE(system->IsPlaying()) << "its particles are still alive";
    const std::size_t left = system->ParticleCount();
    EXPECT_GT(left, 0u);
    Frames(1);
    EXPECT_LT(system->ParticleCount(), left) << "no more emission";
    // Frame 49 in total; the last particles, emitted about frame 30, die after 15 more.
    Frames(16);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, WithChildrenReachesEveryDescendant) {
    ParticleSettings settings = Quiet();
    ParticleSystem* root = Make(settings, nullptr, "root");
    // Raised after the root was made, so the root has no burst and never holds particles of its
    // own. The later checks on IsAlive depend on that.
    settings.burstCount = 3;
    ParticleSystem* child = Make(settings, &root->GetTransform(), "child");
    // The walk down the hierarchy must pass through an object without a system to reach the
    // grandchild.
    GameObject* carrier = GameObject::Create("carrier", &child->GetTransform());  // no system of its own
    ParticleSystem* grandchild = Make(settings, &carrier->GetTransform(), "grandchild");
    const std::vector<ParticleSystem*> all{root, child, grandchild};

    // Passing false limits the call to this system; without an argument it covers the descendants
    // too.
    root->Play(false);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    root->Stop(false);

    root->Play();
    for (ParticleSystem* system : all) EXPECT_TRUE(system->IsPlaying()) << system->GetGameObject().Name();
    EXPECT_EQ(grandchild->ParticleCount(), 3u);

    root->Stop(false);
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_TRUE(child->IsPlaying()) << "without children only the root stops";
    // The root has already stopped, yet the call must still go on to its children.
    root->Stop();
    for (ParticleSystem* system : all) EXPECT_FALSE(system->IsPlaying()) << system->GetGameObject().Name();

    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive()) << "descendants still have particles";
    root->Clear();
    EXPECT_EQ(grandchild->ParticleCount(), 0u);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleSystemTest, PlayingAgainReusesTheBuffer) {
    ParticleSettings settings = Quiet();
    settings.maxParticles = 50;
    settings.burstCount = 80;
    ParticleSystem* system = Make(settings);
    system->Play();
    EXPECT_EQ(system->ParticleCount(), 50u) << "emission beyond the maximum is dropped";
    const std::size_t capacity = system->Capacity();
    // The address is kept as well as the capacity, because a buffer reallocated at the same size
    // would show only here.
    const Particle* storage = &system->ParticleAt(0);
    EXPECT_EQ(capacity, 50u);

    Frames(3);
    system->Stop();
    system->Clear();
    system->Play();
    Frames(3);
    EXPECT_EQ(system->Capacity(), capacity);
    EXPECT_EQ(&system->ParticleAt(0), storage);
    EXPECT_EQ(system->ParticleCount(), 50u);
}

TEST_F(ParticleSystemTest, ParticlesMoveInWorldSpace) {
    ParticleSettings settings = Quiet();
    settings.burstCount = 3;
    settings.startSpeed = 0.0f;
    settings.gravity = {0.0f, -6.0f, 0.0f};
    ParticleSystem* system = Make(settings);
    // The burst is emitted at x = 5, then the object moves away. Particles held in local space
    // would be dragged along to -5.
    system->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    system->Play();
    system->GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    Frames(60);
    for (std::size_t i = 0; i < system->ParticleCount(); ++i) {
        const Particle& particle = system->ParticleAt(i);
        EXPECT_FLOAT_EQ(particle.position.x, 5.0f) << "they stay where they were emitted";
        EXPECT_NEAR(particle.velocity.y, -6.0f, 1e-4f) << "one second of gravity";
        // Exact motion gives half of -6 times one second squared, or -3. Stepping 60 frames lands
        // about 0.05 to one side, depending on whether velocity or position is updated first,
        // hence the wide tolerance.
        EXPECT_NEAR(particle.position.y, -3.0f, 0.1f);
    }
}

TEST_F(ParticleSystemTest, SameSharedSeedGivesTheSameParticles) {
    auto run = [this](std::uint64_t seed) {
        // Particles draw from the shared generator, so seeding it before the system is made and
        // played fixes the whole run.
        Random::InitState(seed);
        ParticleSettings settings = Quiet();
        settings.burstCount = 20;
        settings.emissionRate = 30.0f;
        settings.startSpeed = 3.0f;
        settings.shapeRadius = 0.5f;
        settings.gravity = {0.0f, -9.8f, 0.0f};
        ParticleSystem* system = Make(settings);
        system->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        system->Play();
        Frames(10);
        std::vector<glm::vec3> positions;
        for (std::size_t i = 0; i < system->ParticleCount(); ++i) positions.push_back(system->ParticleAt(i).position);
        // A system left over from one run would keep drawing from the shared generator during the
        // next and change its numbers. The positions are copied out before this.
        GameObject::DestroyImmediate(&system->GetGameObject());
        return positions;
    };
    const std::vector<glm::vec3> first = run(7);
    // The burst of 20 plus ten frames at half a particle each.
    ASSERT_EQ(first.size(), 25u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, PlayOnAwakeReplaysEachActivation) {
    ParticleSettings settings = Quiet();
    settings.playOnAwake = true;
    settings.burstCount = 6;
    ParticleSystem* system = Make(settings);
    // Playback starts while the component is being added, with no frame in between.
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 6u);

    system->GetGameObject().SetActive(false);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0u) << "a pooled effect comes back empty";
    system->GetGameObject().SetActive(true);
    EXPECT_EQ(system->ParticleCount(), 6u);
}

}  // namespace
