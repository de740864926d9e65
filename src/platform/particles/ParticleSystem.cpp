/*
 * Simulates particles on the CPU in a flat array whose first count_ entries are the live ones.
 * Playing sizes that array, seeds the system's own random source and emits the opening burst;
 * after that each Update ages and moves the live particles, then emits what the elapsed time has
 * earned. Stopping only ends emission, so later steps still carry the remaining particles to their
 * end. Enabled systems and the summed particle maximum live in per-engine run state, which
 * constructors, destructor and SetSettings keep in balance.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"
#include "platform/core/EnabledList.h"

namespace Nuvra::Platform {
namespace {

// Shortest cycle the emission loop steps through, so a tiny duration cannot spin it.
constexpr float MinimumDuration = 0.01f;

// Visits the systems of every descendant of `transform` without collecting them.
template <typename Visit>
void ForEachDescendantSystem(const Transform& transform, Visit visit) {
    // Starts at the children, so systems on the object of `transform` itself are not visited;
    // callers handle their own system first.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const Transform& child = *transform.GetChild(i);
        const GameObject& object = child.GetGameObject();
        for (std::size_t c = 0; c < object.ComponentCount(); ++c) {
            if (auto* system = dynamic_cast<ParticleSystem*>(&object.ComponentAt(c))) visit(*system);
        }
        ForEachDescendantSystem(child, visit);
    }
}

// Enabled systems of the current engine.
struct EnabledParticleSystems {
    EnabledList<ParticleSystem> list;
    std::size_t particleRoom = 0;  // the most particles every system made could show at once
};

EnabledList<ParticleSystem>& EnabledSystems() { return RunState<EnabledParticleSystems>().list; }
std::size_t& ParticleRoom() { return RunState<EnabledParticleSystems>().particleRoom; }

// A negative maximum counts as zero; cast directly to an unsigned type it would become a huge
// number.
std::size_t MostOf(const ParticleSettings& settings) { return static_cast<std::size_t>(std::max(settings.maxParticles, 0)); }

}  // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(ParticleSettings{}) {}

ParticleSystem::ParticleSystem(const ParticleSettings& settings) : settings_(settings) {
    EnabledSystems().Join();
    ParticleRoom() += MostOf(settings_);
}

ParticleSystem::~ParticleSystem() {
    EnabledSystems().Leave();
    // Takes back what this system added. The min keeps the unsigned total from wrapping below
    // zero.
    ParticleRoom() -= std::min(ParticleRoom(), MostOf(settings_));
}

void ParticleSystem::SetSettings(const ParticleSettings& settings) {
    // The old share must go before settings_ is overwritten, because it is computed from it: going
    // from 1000 to 200 lowers the total by 800.
    ParticleRoom() -= std::min(ParticleRoom(), MostOf(settings_));
    settings_ = settings;
    ParticleRoom() += MostOf(settings_);
}

std::size_t ParticleSystem::ParticleRoomOfAll() { return ParticleRoom(); }

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() { return EnabledSystems().Items(); }

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachDescendantSystem(GetTransform(), [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    StopSelf();
    if (withChildren) ForEachDescendantSystem(GetTransform(), [](ParticleSystem& system) { system.StopSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
    count_ = 0;
    if (withChildren) ForEachDescendantSystem(GetTransform(), [](ParticleSystem& system) { system.count_ = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || count_ > 0) return true;
    if (!withChildren) return false;
    bool alive = false;
    ForEachDescendantSystem(GetTransform(), [&alive](ParticleSystem& system) {
        alive = alive || system.playing_ || system.count_ > 0;
    });
    return alive;
}

void ParticleSystem::Reserve() {
    const std::size_t capacity = static_cast<std::size_t>(std::max(0, settings_.maxParticles));
    // Only grows, and grows the size rather than just the capacity, since Emit writes by index and
    // takes size() as its limit.
    if (particles_.size() < capacity) particles_.resize(capacity);
}

void ParticleSystem::PlaySelf() {
    // Playing again while playing changes nothing: no new burst and no cycle restart. After a Stop
    // it starts a new cycle and keeps particles that are still alive.
    if (playing_) return;
    Reserve();
    // One draw from the shared stream per play keeps runs with one seed identical.
    random_.InitState(Random::Shared().NextUInt32());
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emissionDebt_ = 0.0f;
    // Comes last because the burst needs the reserved buffer and the seeded random source.
    Emit(settings_.burstCount);
}

void ParticleSystem::StopSelf() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::OnEnable() {
    EnabledSystems().Add(this);
    if (settings_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    EnabledSystems().Remove(this);
    // A pooled effect comes back fresh.
    StopSelf();
    count_ = 0;
}

void ParticleSystem::Update() { Step(Time::DeltaTime()); }

void ParticleSystem::Step(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    const glm::vec3 gravityStep = settings_.gravity * deltaTime;
    // No increment here: a removal puts an unvisited particle at index i. With three alive and
    // index 0 dying, particle 2 moves to 0, count_ becomes 2 and index 0 is examined again.
    for (std::size_t i = 0; i < count_;) {
        Particle& particle = particles_[i];
        particle.age += deltaTime;
        if (particle.age >= particle.lifetime) {
            particle = particles_[--count_];  // order does not matter to billboards
            continue;
        }
        // Velocity changes before position, so gravity already acts in a particle's first step:
        // -10 over 0.1 seconds gives -1, a move of -0.1.
        particle.velocity += gravityStep;
        particle.position += particle.velocity * deltaTime;
        ++i;
    }

    const float duration = std::max(settings_.duration, MinimumDuration);
    float remaining = deltaTime;
    // Splits the frame at cycle ends. With a duration of 1, cycleTime_ at 0.9 and a frame of 0.25,
    // the first pass uses 0.1 and starts a new cycle with its burst, and the second spends the
    // remaining 0.15.
    while (emitting_ && remaining > 0.0f) {
        const float left = duration - cycleTime_;
        const bool cycleEnds = remaining >= left;  // decided here, not by comparing sums of floats
        const float step = cycleEnds ? left : remaining;
        remaining -= step;
        cycleTime_ += step;
        // Carries fractions between frames so that low rates still emit: 10 per second at 0.016
        // seconds adds 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emissionDebt_ += std::max(0.0f, settings_.emissionRate) * step;
        const float whole = std::floor(emissionDebt_);
        emissionDebt_ -= whole;
        Emit(static_cast<int>(whole));
        if (!cycleEnds) break;
        if (settings_.looping) {
            cycleTime_ = 0.0f;
            Emit(settings_.burstCount);
        } else {
            emitting_ = false;
        }
    }
    // Reached by a one-shot system whose cycle is over; it counts as playing until its last
    // particle is gone.
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const auto maximum = static_cast<std::size_t>(std::max(0, settings_.maxParticles));
    // Both bounds matter after SetSettings: a raised maximum waits for the buffer to grow, while a
    // lowered one applies at once even though the buffer stays large.
    const std::size_t limit = std::min(particles_.size(), maximum);
    const glm::vec3 origin = GetTransform().Position();
    for (int k = 0; k < count && count_ < limit; ++k) {
        Particle& particle = particles_[count_++];
        const glm::vec3 direction = random_.OnUnitSphere();
        particle.position = origin;
        if (settings_.shapeRadius > 0.0f) particle.position += random_.InsideUnitSphere() * settings_.shapeRadius;
        particle.velocity = direction * settings_.startSpeed;
        particle.color = settings_.startColor;
        particle.size = settings_.startSize;
        particle.age = 0.0f;
        particle.lifetime = settings_.lifetime;
    }
}

}  // namespace Nuvra::Platform
