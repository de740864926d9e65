// Frames of a scene with particles, sounds and a blending sky allocate nothing
// once warmed up, and playing an effect again reuses its buffer.

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

// Gives all three properties the same value, so a blend between two such skies has each of them to
// change.
Material SkyOf(float value) {
    Material sky("Sky");
    sky.SetColor("_TopColor", Color(value));
    sky.SetColor("_HorizonColor", Color(value));
    sky.SetFloat("_Exponent", value);
    return sky;
}

class FrameAllocationTest : public RolvexTest::HeadlessFixture {};

TEST_F(FrameAllocationTest, WarmFramesAndReplaysAllocateNothing) {
    ParticleSettings settings;
    settings.playOnAwake = false;
    // At 120 a second and a lifetime of 0.2, about 24 emitted particles live at once, plus the
    // burst of 20.
    settings.emissionRate = 120.0f;
    settings.burstCount = 20;
    settings.lifetime = 0.2f;
    settings.gravity = {0.0f, -9.8f, 0.0f};
    auto* effect = GameObject::Create("effect")->AddComponent<ParticleSystem>(settings);
    GameObject::Create("child", &effect->GetTransform())->AddComponent<ParticleSystem>(settings);

    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->SetClip(std::make_shared<const AudioClip>("music", 0.25f));
    music->SetLoop(true);
    music->Play();

    const Material start = SkyOf(0.0f);
    const Material target = SkyOf(1.0f);
    RenderSettings::SetSkyMaterial(std::make_shared<Material>(start));
    // Refers to the installed material itself, so the loop blends it in place instead of
    // installing a new one each frame.
    Material& sky = *RenderSettings::SkyMaterial();

    // The warm-up run lets buffers grow to the size they need. Stop and Clear then empty the
    // effect, so the counted run below is a real replay from the start.
    effect->Play();
    Frames(30);
    effect->Stop();
    effect->Clear();

    // Must come after the warm-up, because creating the scene and its first frames may allocate.
    RolvexTest::AllocationCounter counter;
    effect->Play();
    for (int frame = 0; frame < 60; ++frame) {
        sky.Lerp(start, target, frame / 60.0f);
        Frames(1);
    }
    effect->Stop();
    // Stop ends the emission, and these frames let the remaining particles run out, which the
    // IsAlive check relies on.
    Frames(20);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_FALSE(effect->IsAlive());
    EXPECT_TRUE(music->IsPlaying());
}

}  // namespace
