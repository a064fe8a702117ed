/*
 * Binds seven component classes and one asset class to text names in the shared type registry.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/FollowCameraNoise.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// Call this before loading content that uses these names.
void RegisterRenderTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  // Content refers to the string, not the class, so renaming a class must leave its string
  // unchanged.
  r.RegisterComponent<Camera>("Camera");
  r.RegisterComponent<SpriteRenderer>("SpriteRenderer");
  r.RegisterComponent<Animator>("Animator");
  r.RegisterComponent<TrailRenderer>("TrailRenderer");
  r.RegisterComponent<ParticleEffect>("ParticleEffect");
  r.RegisterComponent<FollowCamera>("FollowCamera");
  r.RegisterComponent<FollowCameraNoise>("FollowCameraNoise");
  r.RegisterAsset<AnimatorController>("AnimatorController");
}

}  // namespace engine
