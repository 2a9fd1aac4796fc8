/*
 * Collects the effects under its object in Start, halts them, and starts them together once the
 * delay has passed. The lists hold handles, and Pause and Play go through Live, so an effect
 * destroyed during the wait is skipped. What is added below the object after Start is not held
 * back.
 */
#include "effects/ParticleAndAnimPlayBehaviour.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"

namespace gs {

namespace {
template <class T>
std::vector<Handle<T>> Collect(const GameObject& go) {
    std::vector<Handle<T>> out;
    for (T* c : go.GetComponentsInChildren<T>(true)) out.emplace_back(c);
    return out;
}

template <class T>
std::vector<T*> Live(const std::vector<Handle<T>>& list) {
    std::vector<T*> out;
    for (const auto& h : list)
        if (T* t = h.Get()) out.push_back(t);
    return out;
}
}  // namespace

std::vector<ParticleSystem*> ParticleAndAnimPlayBehaviour::m_Particles() const { return Live(mParticles); }
std::vector<Animation*> ParticleAndAnimPlayBehaviour::m_Animations() const { return Live(mAnimations); }
std::vector<Animator*> ParticleAndAnimPlayBehaviour::m_Animators() const { return Live(mAnimators); }

void ParticleAndAnimPlayBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "m_DelayTime", m_DelayTime);
}

void ParticleAndAnimPlayBehaviour::Start() {
    mParticles = Collect<ParticleSystem>(*gameObject());
    mAnimations = Collect<Animation>(*gameObject());
    mAnimators = Collect<Animator>(*gameObject());
    m_Timer = 0.0f;
    m_HasPlayed = false;
    Pause();
}

// Does not touch the timer or m_HasPlayed. Called during the wait, it does not prevent the delayed
// start; called after it, the effects stay halted until Play is called.
void ParticleAndAnimPlayBehaviour::Pause() {
    for (ParticleSystem* ps : m_Particles()) ps->Stop();
    // An animator is held by its speed, so Play sets it to 1 whatever speed it had before.
    for (Animator* a : m_Animators()) a->speed = 0.0f;
    for (Animation* a : m_Animations()) a->Stop();
}

void ParticleAndAnimPlayBehaviour::Play() {
    for (Animation* a : m_Animations()) a->Play();
    for (ParticleSystem* ps : m_Particles()) ps->Play();
    for (Animator* a : m_Animators()) a->speed = 1.0f;
}

void ParticleAndAnimPlayBehaviour::Update() {
    if (m_HasPlayed) return;
    m_Timer += Time::deltaTime();
    // A delay of 0 plays in the first Update, since the timer is then already at or above it.
    if (m_Timer >= m_DelayTime) {
        Play();
        m_HasPlayed = true;
    }
}

}  // namespace gs
