#pragma once
// CPU particles: emitted from the system's position into world space, moved by
// their velocity and gravity each frame, and drawn later as billboards. The
// buffer is sized to the maximum once, so playing again never allocates.
// Deactivating the object stops the system and removes its particles.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"

namespace Nuvra::Platform {

/// What a designer sets on a system.
struct ParticleSettings {
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    /// Starts a new cycle (with a new burst) when one ends; otherwise emission stops.
    bool looping = true;
    /// Plays each time the object becomes active.
    bool playOnAwake = true;
    /// Particles per second while emitting.
    float emissionRate = 10.0f;
    /// Particles emitted at once when a cycle starts.
    int burstCount = 0;
    /// Seconds each particle lives.
    float lifetime = 5.0f;
    /// Speed along a random direction.
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Acceleration in world units per second squared.
    glm::vec3 gravity{0.0f};
    /// Particles start within this distance of the system's position.
    float shapeRadius = 0.0f;
    /// Capacity of the buffer; emission beyond it is dropped.
    int maxParticles = 1000;
};

struct Particle {
    glm::vec3 position{0.0f};  // world space
    glm::vec3 velocity{0.0f};
    Color color{1.0f};
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Behaviour {
public:
    /// The systems enabled on active objects now, in the order of their objects' creation.
    static const std::vector<ParticleSystem*>& Enabled();

    ParticleSystem();
    explicit ParticleSystem(const ParticleSettings& settings);
    ~ParticleSystem() override;

    const ParticleSettings& Settings() const { return settings_; }
    /// A larger maximum takes effect (and allocates) at the next Play.
    void SetSettings(const ParticleSettings& settings);
    /// Colour of the particles emitted from now on; those alive keep theirs.
    void SetStartColor(const Color& color) { settings_.startColor = color; }
    /// The most particles all systems that exist could show at once (renderers size their lists by it).
    static std::size_t ParticleRoomOfAll();

    /// Sizes the buffer for the maximum now, so that the next Play allocates nothing.
    void Reserve();
    /// Starts emitting (with the burst) unless already playing; descendants' systems too.
    void Play(bool withChildren = true);
    /// Stops emitting; particles alive now live out their lifetime.
    void Stop(bool withChildren = true);
    /// Removes every particle at once.
    void Clear(bool withChildren = true);

    /// Between Play and Stop; a one-shot system stops by itself once its cycle
    /// has ended and its last particle died.
    bool IsPlaying() const { return playing_; }
    /// Still inside an emission cycle.
    bool IsEmitting() const { return emitting_; }
    /// Playing or with live particles, counting descendants' systems too.
    bool IsAlive(bool withChildren = true) const;

    std::size_t ParticleCount() const { return count_; }
    const Particle& ParticleAt(std::size_t index) const { return particles_[index]; }
    /// Size of the buffer; fixed after the first Play.
    std::size_t Capacity() const { return particles_.capacity(); }
    /// Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaySelf();
    void StopSelf();
    void Step(float deltaTime);
    void Emit(int count);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::size_t count_ = 0;
    RandomSource random_;
    float cycleTime_ = 0.0f;
    float emissionDebt_ = 0.0f;  // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace Nuvra::Platform
