#pragma once

#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

// Small sprite particle emitter. Particles live in world space once emitted;
// directions are spread over an arc around the transform's rotation.
class ParticleSystem : public RendererComponent {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    ParticleSystem() = default;

    SpritePtr sprite;    // null draws plain squares
    float rate = 10.0f;  // particles a second while emitting
    float lifetime = 1.0f;
    float speed = 100.0f;     // world units a second
    float startSize = 10.0f;  // world units
    float endSize = 10.0f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float arcDegrees = 360.0f;       // spread centred on directionDegrees
    float directionDegrees = 90.0f;  // relative to the transform's rotation
    int maxParticles = 500;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    // The main duration of one run in seconds; without looping, emission ends
    // after it (live particles fade out as usual).
    float duration = 5.0f;
    bool looping = true;
    BlendMode blend = BlendMode::Alpha;

    void Play();
    // Stops emitting; with clear the live particles go too.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    bool emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    // Spawns count particles at once.
    void Emit(int count);
    // Advances by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

    bool IsRenderVisible() const override;
    void DrawWorld(const RenderView& view, DrawList& out) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    // Own source: effects must not shift the game's shared random sequence.
    Random random_{0x9A271C1Eull};
    float emitCarry_ = 0;
    float runTime_ = 0;
    bool playing_ = false;
    bool emitting_ = true;
};

}  // namespace engine
