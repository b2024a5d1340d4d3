/*
 * Simulates particles and draws each as a screen-aligned quad. Update feeds frame time to
 * Simulate, which ages, moves and removes particles and then calls Emit for the new ones. Play and
 * Stop control that emission, while particles already born live on by themselves. DrawWorld turns
 * the survivors into quads through DrawList::AddQuad.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(static_cast<float>(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

// Restarts the run time but keeps existing particles.
void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    runTime_ = 0;
}

// Without clear, remaining particles keep moving in Simulate until their lifetime ends.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitCarry_ = 0;
    if (clear) {
        particles_.clear();
    }
}

// Works whether or not the system is playing. Whatever part of count exceeds maxParticles is
// dropped, not postponed.
void ParticleSystem::Emit(int count) {
    Vec2 origin = transform()->position().xy();
    float base = transform()->rotation() + directionDegrees;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // The arc is centred on the base direction: 60 degrees spreads from -30 to +30.
        float half = std::clamp(arcDegrees, 0.0f, 360.0f) * 0.5f;
        float angle = (base + random_.Range(-half, half)) * kDegToRad;
        Particle p;
        p.position = origin;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        // The minimum keeps DrawWorld's age / lifetime from dividing by zero.
        p.lifetime = std::max(lifetime, 0.001f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) {
        return;
    }
    // Ageing comes before emission, so new particles start at age 0 and are first moved in the
    // next step.
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && !looping) {
        // Only the part of the step inside the run emits.
        const float left = std::max(duration - runTime_, 0.0f);
        // With duration 1, runTime_ 0.9 and dt 0.25, left is 0.1: playing ends, yet 0.1 seconds'
        // worth is still emitted below.
        runTime_ += dt;
        if (runTime_ >= duration) {
            playing_ = false;
        }
        dt = std::min(dt, left);
        if (dt <= 0) {
            return;
        }
        if (emitting_ && rate > 0) {
            emitCarry_ += rate * dt;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        return;
    }
    if (playing_ && emitting_ && rate > 0) {
        // The fraction carries over to later steps: rate 10 and dt 0.25 make 2.5, so 2 are emitted
        // now and 0.5 is kept. Without it, low rates at short steps would emit nothing.
        emitCarry_ += rate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

bool ParticleSystem::IsRenderVisible() const {
    return !particles_.empty();
}

void ParticleSystem::DrawWorld(const RenderView& view, DrawList& out) {
    // With no texture the quads are drawn in plain colour.
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    for (const Particle& p : particles_) {
        float t = Clamp01(p.age / p.lifetime);
        float half = Lerp(startSize, endSize, t) * 0.5f * view.pixelsPerUnit;
        Vec2 c = view.worldToScreen.Apply(p.position);
        // Skips quads wholly outside the viewport; one that touches its edge is still drawn.
        if (c.x + half < view.viewport.x || c.x - half > view.viewport.xMax() ||
            c.y + half < view.viewport.y || c.y - half > view.viewport.yMax()) {
            continue;
        }
        Vec2 corners[4] = {{c.x - half, c.y - half},
                           {c.x + half, c.y - half},
                           {c.x + half, c.y + half},
                           {c.x - half, c.y + half}};
        out.AddQuad(tex, corners, uv, Color::Lerp(startColor, endColor, t), blend);
    }
}

}  // namespace engine
