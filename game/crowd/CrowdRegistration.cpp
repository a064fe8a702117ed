/*
 * Pairs each concrete crowd class with a name string in the engine's single type registry,
 * components through one call and assets through another. Nothing is created here. Data that names
 * one of these types can be resolved only after this function has run, so it belongs ahead of any
 * such loading.
 */
#include "game/crowd/CrowdRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/crowd/AlignmentBehavior.h"
#include "game/crowd/AlignmentBehavior3D.h"
#include "game/crowd/AvoidanceBehavior.h"
#include "game/crowd/AvoidanceBehavior3D.h"
#include "game/crowd/CohesionBehavior.h"
#include "game/crowd/CohesionBehavior3D.h"
#include "game/crowd/CompositeBehavior.h"
#include "game/crowd/CompositeBehavior3D.h"
#include "game/crowd/Flock.h"
#include "game/crowd/Flock3D.h"
#include "game/crowd/FlockAgent.h"
#include "game/crowd/FlockAgent3D.h"
#include "game/crowd/FlockOrbit.h"
#include "game/crowd/FlockUnitVisual.h"
#include "game/crowd/FollowTargetBehavior3D.h"
#include "game/crowd/JobsFlock.h"
#include "game/crowd/JobsFlockUnit.h"
#include "game/crowd/PhysicsLayerFilter.h"
#include "game/crowd/PhysicsLayerFilter3D.h"
#include "game/crowd/SFlock.h"
#include "game/crowd/SFlockUnit.h"
#include "game/crowd/SameFlockFilter.h"
#include "game/crowd/SameFlockFilter3D.h"
#include "game/crowd/StayInRadiusBehavior.h"
#include "game/crowd/SteeredCohesionBehavior.h"
#include "game/crowd/SteeredCohesionBehavior3D.h"

// Each string is spelled exactly like its class. Data refers to the string, so renaming one breaks
// the files that still use the old name.
void RegisterCrowdTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<SFlock>("SFlock");
  r.RegisterComponent<SFlockUnit>("SFlockUnit");
  r.RegisterComponent<JobsFlock>("JobsFlock");
  r.RegisterComponent<JobsFlockUnit>("JobsFlockUnit");
  r.RegisterComponent<Flock>("Flock");
  r.RegisterComponent<Flock3D>("Flock3D");
  r.RegisterComponent<FlockAgent>("FlockAgent");
  r.RegisterComponent<FlockAgent3D>("FlockAgent3D");
  r.RegisterComponent<FlockOrbit>("FlockOrbit");
  r.RegisterComponent<FlockUnitVisual>("FlockUnitVisual");

  // The flat kit's assets. FlockBehavior, FilteredFlockBehavior and ContextFilter are left out
  // because they have pure virtual methods and cannot be instantiated.
  r.RegisterAsset<AlignmentBehavior>("AlignmentBehavior");
  r.RegisterAsset<AvoidanceBehavior>("AvoidanceBehavior");
  r.RegisterAsset<CohesionBehavior>("CohesionBehavior");
  r.RegisterAsset<CompositeBehavior>("CompositeBehavior");
  r.RegisterAsset<StayInRadiusBehavior>("StayInRadiusBehavior");
  r.RegisterAsset<SteeredCohesionBehavior>("SteeredCohesionBehavior");
  r.RegisterAsset<PhysicsLayerFilter>("PhysicsLayerFilter");
  r.RegisterAsset<SameFlockFilter>("SameFlockFilter");

  // The 3D kit needs types of its own because its methods take FlockAgent3D and Flock3D. The two
  // lists do not mirror each other: StayInRadiusBehavior is registered only for the flat kit,
  // FollowTargetBehavior3D only for 3D.
  r.RegisterAsset<AlignmentBehavior3D>("AlignmentBehavior3D");
  r.RegisterAsset<AvoidanceBehavior3D>("AvoidanceBehavior3D");
  r.RegisterAsset<CohesionBehavior3D>("CohesionBehavior3D");
  r.RegisterAsset<CompositeBehavior3D>("CompositeBehavior3D");
  r.RegisterAsset<FollowTargetBehavior3D>("FollowTargetBehavior3D");
  r.RegisterAsset<SteeredCohesionBehavior3D>("SteeredCohesionBehavior3D");
  r.RegisterAsset<PhysicsLayerFilter3D>("PhysicsLayerFilter3D");
  r.RegisterAsset<SameFlockFilter3D>("SameFlockFilter3D");
}
