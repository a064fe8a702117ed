/*
 * Owns the GameObjects and drives their life from creation or copying through activation and
 * updates to destruction. Activation wakes a component and queues its Start, and FlushStarts then
 * enters it in the update lists that RunList walks. Callbacks may disable or destroy things in the
 * middle of a walk, so removal leaves nulls in the lists, which are closed up before the next
 * walk. Frame fixes the order of all this, and Destroy only queues a handle that Frame settles at
 * its end.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstddef>
#include <memory_resource>

#include "engine/core/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// The engine that was current is remembered and restored by the destructor, so nested engines must
// end in the reverse order of their creation.
Engine::Engine() : _previous(_current) {
  _current = this;
  RegisterCoreTypes();
  Time::State() = TimeState{};
}

Engine::~Engine() {
  // Scenes end first (their components see OnDisable/OnDestroy), then what
  // is left outside scenes (template parts still held elsewhere).
  for (const auto& s : _scenes.LoadedScenes()) DestroySceneObjects(*s);
  DestroySceneObjects(*_scenes.PersistentScene());
  _routines.StopAll();
  for (auto& slot : _store) {
    // Only roots are picked, since DestroyNow takes the descendants along; their emptied slots are
    // then skipped by the null test.
    if (slot && !slot->GetTransform()->GetParent()) DestroyNow(slot.get());
  }
  _current = _previous;
}


// --- objects ------------------------------------------------------------------

GameObject* Engine::NewGameObject(std::string name, bool isTemplate) {
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), isTemplate));
  GameObject* raw = go.get();
  // Slots of destroyed objects are filled first. The object's _storeSlot must match its place in
  // the store, because DestroyNow frees the object through it.
  if (!_freeSlots.empty()) {
    raw->_storeSlot = _freeSlots.back();
    _freeSlots.pop_back();
    _store[raw->_storeSlot] = std::move(go);
  } else {
    raw->_storeSlot = static_cast<int32_t>(_store.size());
    _store.push_back(std::move(go));
  }
  ++_objectCount;
  return raw;
}

void Engine::PlaceInScene(GameObject* go, Scene* scene) {
  if (!scene) scene = _scenes.GetActiveScene();
  if (!scene) scene = _scenes.CreateScene("Untitled");
  std::vector<Transform*> stack{go->GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->GetGameObject()->_scene = scene;
    for (Transform* c : t->Children()) stack.push_back(c);
  }
  // Every object of the tree learns its scene, but only a parentless top joins the scene's roots.
  // The parent must therefore be linked before this method is called.
  if (!go->GetTransform()->GetParent()) scene->AddRoot(go);
}

void Engine::InjectTree(GameObject* root) {
  std::vector<Transform*> stack{root->GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->GetGameObject();
    // Walked by index with the size read each time, so a component added by an Inject does not
    // break the loop and is injected too.
    for (size_t i = 0; i < go->_components.size(); ++i) go->_components[i]->Inject(_injector);
    for (Transform* c : t->Children()) stack.push_back(c);
  }
}

void Engine::OnComponentAdded(Component* c) {
  GameObject* go = c->GetGameObject();
  // On an inactive object nothing happens yet; SetActiveInHierarchy activates the component when
  // the object becomes active.
  if (go->_activeInHierarchy) Activate(c);
}

void Engine::OnComponentEnabledChanged(Component* c) {
  GameObject* go = c->GetGameObject();
  if (!go || !go->_activeInHierarchy) return;
  if (c->_enabled) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

void Engine::RefreshActive(GameObject* go) {
  const Transform* parent = go->GetTransform()->GetParent();
  const bool parentActive =
      parent ? parent->GetGameObject()->_activeInHierarchy : (go->_scene && go->_scene->_loaded);
  // A root is active only once its scene is loaded, so objects placed in a scene that is still
  // loading wait for ActivateScene. A template stays inactive whatever its own switch says.
  SetActiveInHierarchy(go, !go->_isTemplate && go->_activeSelf && parentActive);
}

void Engine::SetActiveInHierarchy(GameObject* go, bool active) {
  if (go->_activeInHierarchy == active) {
    // Children may still differ (an object placed into an active parent).
    if (!active) return;
  }
  const bool changed = go->_activeInHierarchy != active;
  go->_activeInHierarchy = active;
  if (changed) {
    // The Transform (always first) has no lifecycle of its own.
    if (active) {
      go->_everActivated = true;
      // Callbacks may add components, so the size is read each round. One that was already
      // activated on being added is met again here, which Activate tolerates.
      for (size_t i = 1; i < go->_components.size(); ++i) {
        if (!go->_activeInHierarchy) break;  // deactivated by a callback
        Activate(go->_components[i].get());
      }
    } else {
      for (size_t i = 1; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        Deactivate(c);
        // Done apart from Deactivate, which returns early for a disabled component although that
        // component may still own routines.
        _routines.StopAllOf(c);
      }
    }
  }
  if (!changed || go->GetTransform()->Children().empty()) return;
  // Children follow; copy the list, callbacks may re-parent. A few children
  // (the usual case) are copied onto the stack rather than the heap.
  const std::vector<Transform*>& live = go->GetTransform()->Children();
  const size_t count = live.size();
  Transform* few[8];
  std::vector<Transform*> many;
  Transform** children = few;
  if (count <= std::size(few)) {
    std::copy(live.begin(), live.end(), few);
  } else {
    many = live;
    children = many.data();
  }
  for (size_t i = 0; i < count; ++i) {
    Transform* t = children[i];
    GameObject* child = t->GetGameObject();
    // A callback of an earlier sibling may have moved this child to another parent, whose state
    // then decides.
    if (t->GetParent() != go->GetTransform()) continue;
    // The object's own state is read afresh for each child, since a child's callback may have
    // switched it off again.
    SetActiveInHierarchy(child, go->_activeInHierarchy && child->_activeSelf && !child->_isTemplate);
  }
}

void Engine::Activate(Component* c) {
  if (!c->_awake) {
    // Set before the call, so an Awake that switches its own component off and on does not run
    // twice. Awake also runs for a disabled component, as the enabled test comes only afterwards.
    c->_awake = true;
    c->Awake();
  }
  // Awake may have disabled the component or deactivated its object, so both are tested after it.
  // The _enabledCalled test keeps OnEnable from running twice without an OnDisable between.
  if (!c->_enabled || c->_enabledCalled || !c->GetGameObject()->_activeInHierarchy) return;
  c->_enabledCalled = true;
  c->OnEnable();
  if (!c->_enabledCalled) return;  // disabled by its own OnEnable
  if (!c->_started) {
    if (!c->_startQueued) {
      c->_startQueued = true;
      // A component that has not started is kept out of the update lists, so no update can come
      // before its Start.
      _pendingStart.push_back(c);
    }
  } else {
    AddToLists(c);
  }
}

void Engine::Deactivate(Component* c) {
  // OnDisable runs only to match an earlier OnEnable. A Start still queued is left there, and
  // FlushStarts passes over it.
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  RemoveFromLists(c);
  c->OnDisable();
}

void Engine::AddToLists(Component* c) {
  const uint8_t bits[3] = {kCallUpdate, kCallFixedUpdate, kCallLateUpdate};
  for (int l = 0; l < 3; ++l) {
    // A slot of -1 means "not in this list", which makes a repeated call harmless. New entries go
    // to the end, so components run in the order they joined.
    if ((c->_callbacks & bits[l]) && c->_listIndex[l] < 0) {
      c->_listIndex[l] = static_cast<int32_t>(_lists[l].size());
      _lists[l].push_back(c);
    }
  }
}

void Engine::RemoveFromLists(Component* c) {
  for (int l = 0; l < 3; ++l) {
    if (c->_listIndex[l] >= 0) {
      // Nulled rather than erased: erasing would shift later entries under a running walk and make
      // their stored indexes wrong.
      _lists[l][c->_listIndex[l]] = nullptr;
      c->_listIndex[l] = -1;
      _listDirty[l] = true;
    }
  }
}

void Engine::Compact(List l) {
  if (!_listDirty[l]) return;
  auto& list = _lists[l];
  size_t w = 0;
  // Keeps the order and renumbers the survivors: [A, null, B] becomes [A, B], and B's index goes
  // from 2 to 1.
  for (size_t r = 0; r < list.size(); ++r) {
    if (Component* c = list[r]) {
      c->_listIndex[l] = static_cast<int32_t>(w);
      list[w++] = c;
    }
  }
  list.resize(w);
  _listDirty[l] = false;
}

void Engine::RunList(List l) {
  // The components of a list lie scattered over the heap, thousands of them
  // (every enemy's agent), and a walk that touched each one only when it
  // came would wait on memory at every entry. So the walk asks for what a
  // call reads some entries ahead, each step once the one before is in the
  // cache: the component, then its object's line, then its Transform and
  // whatever else the component says it will read (PrefetchUpdate).
  // Entries removed during the walk are null.
  constexpr size_t kComponentAhead = 16;
  // For entry 16 the component is requested at i = 0, its object at i = 6 and its Transform at i =
  // 11, ahead of the call at i = 16.
  constexpr size_t kObjectAhead = 10;
  constexpr size_t kTransformAhead = 5;
  Compact(l);
  auto& list = _lists[l];
  // Fixed before the walk, so components that join during it first run in the next one. The list
  // may reallocate meanwhile, hence the access by index.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kComponentAhead < count) {
      if (const char* ahead = reinterpret_cast<const char*>(list[i + kComponentAhead])) {
        for (int line = 0; line < 4; ++line) __builtin_prefetch(ahead + 64 * line);
      }
    }
    if (i + kObjectAhead < count) {
      if (const Component* ahead = list[i + kObjectAhead]; ahead && ahead->_gameObject) {
        __builtin_prefetch(&ahead->_gameObject->_activeSelf);
      }
    }
    if (i + kTransformAhead < count) {
      if (const Component* ahead = list[i + kTransformAhead]; ahead && ahead->_gameObject) {
        ahead->_gameObject->PrefetchActivation();
        ahead->PrefetchUpdate();
      }
    }
    Component* c = list[i];
    if (!c) continue;
    switch (l) {
      case kUpdate: c->Update(); break;
      case kFixed: c->FixedUpdate(); break;
      case kLate: c->LateUpdate(); break;
    }
  }
}

void Engine::FlushStarts() {
  // Components that a Start creates get their Start in the same flush.
  for (int round = 0; round < 16 && !_pendingStart.empty(); ++round) {
    std::vector<Component*> pending;
    // The queue is emptied by a swap because Start may push to it, which would invalidate a loop
    // over the queue itself.
    pending.swap(_pendingStart);
    for (Component* c : pending) {
      if (!c) continue;
      c->_startQueued = false;
      if (!c->_enabledCalled || c->_started) continue;  // queued again on its next OnEnable
      c->_started = true;
      c->Start();
      // A Start that disables its own component keeps it out of the lists; Activate adds it
      // directly on the next enable, since _started is now set.
      if (c->_enabledCalled) AddToLists(c);
    }
  }
}

// Builds the copied tree and records in the map which object became which, but fills no component
// fields: a reference may point to a part of the tree that has no copy yet. The links are set
// directly and no lifecycle callback is called from here.
GameObject* Engine::CloneTree(const GameObject* src, ObjectRemap& map,
                              std::pmr::vector<std::pair<const Component*, Component*>>& pairs) {
  // The copy of a template is an ordinary object, or RefreshActive would never activate it.
  GameObject* copy = NewGameObject(src->GetName(), false);
  copy->_layer = src->_layer;
  copy->_activeSelf = src->_activeSelf;
  map[src] = copy;
  const Transform* st = src->GetTransform();
  Transform* ct = copy->GetTransform();
  ct->_localPosition = st->_localPosition;
  ct->_localRotation = st->_localRotation;
  ct->_localScale = st->_localScale;
  map[st] = ct;
  copy->_components.reserve(src->_components.size());
  ct->_children.reserve(st->Children().size());
  for (size_t i = 1; i < src->_components.size(); ++i) {
    const Component* sc = src->_components[i].get();
    // A component of an unregistered type is logged and left out, while the rest of the object is
    // still copied.
    if (!sc->_type || !sc->_type->create) {
      Log::Error("component " + std::string(typeid(*sc).name()) + " on " + src->GetName() +
                 " is not registered and cannot be copied");
      continue;
    }
    std::unique_ptr<Component> cc = TypeRegistry::Instance().CreateComponent(*sc->_type);
    cc->_enabled = sc->_enabled;
    cc->SetName(copy->GetName());
    cc->_gameObject = copy;
    map[sc] = cc.get();
    pairs.emplace_back(sc, cc.get());
    // Moving the unique_ptr leaves the component where it is, so the addresses in the map and in
    // pairs stay good.
    copy->_components.push_back(std::move(cc));
  }
  for (const Transform* child : st->Children()) {
    GameObject* cc = CloneTree(child->GetGameObject(), map, pairs);
    cc->GetTransform()->_parent = ct;
    ct->_children.push_back(cc->GetTransform());
  }
  return copy;
}

GameObject* Engine::CloneDetached(const GameObject* original) {
  // The copy's bookkeeping (which object became which, the components to
  // fill, their fields) lives on the stack and in one reused buffer: a pool
  // that grows makes hundreds of copies a frame, and a copy of a small
  // template then asks the heap only for the copy itself.
  alignas(std::max_align_t) std::byte scratch[8192];
  // Declared before the map and the pairs so that it outlives them. Past 8192 bytes it takes
  // further memory from the default resource.
  std::pmr::monotonic_buffer_resource memory(scratch, sizeof scratch);
  ObjectRemap map(&memory);
  map.reserve(32);
  std::pmr::vector<std::pair<const Component*, Component*>> pairs(&memory);
  pairs.reserve(16);
  GameObject* copy = CloneTree(original, map, pairs);
  std::vector<void*> fields;
  fields.reserve(64);  // more than most components have
  // Runs after the whole tree is cloned, so the map is complete and a reference to a later sibling
  // is redirected as well.
  for (auto& [src, dst] : pairs) {
    // One vector travels through both archives and back, so its capacity can serve the next
    // component.
    Archive collect = Archive::ForCollect(std::move(fields));
    const_cast<Component*>(src)->Fields(collect);
    Archive copier = Archive::ForCopy(collect.TakeCollected(), &map);
    dst->Fields(copier);
    fields = copier.TakeCollected();
  }
  return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate was given no object to copy");
    return nullptr;
  }
  GameObject* copy = CloneDetached(original);
  if (parent) {
    copy->GetTransform()->_parent = parent;
    // Linked before PlaceInScene, which would otherwise make the copy a root of the scene.
    parent->_children.push_back(copy->GetTransform());
    PlaceInScene(copy, parent->GetGameObject()->_scene);
  } else {
    PlaceInScene(copy, _scenes.GetActiveScene());
  }
  // Injection comes before RefreshActive because that may call Awake, which can then use what was
  // injected.
  InjectTree(copy);
  RefreshActive(copy);
  return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  if (copy) {
    // Set after the copy was activated, so its Awake and OnEnable have already run with the
    // position copied from the original.
    copy->GetTransform()->SetPosition(position);
    copy->GetTransform()->SetRotation(rotation);
  }
  return copy;
}

void Engine::Destroy(Object* object) {
  // The flag drops repeated requests, so an object is queued at most once through this method.
  if (!object || object->_destroyRequested) return;
  object->_destroyRequested = true;
  // A handle is queued instead of a pointer because the object may be gone before the queue is
  // processed, for instance along with its parent.
  _destroyQueue.push_back(object->Handle());
}

void Engine::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* go = c->GetGameObject();
  if (!go || c == go->GetTransform()) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  Deactivate(c);
  _routines.StopAllOf(c);
  if (c->_awake) c->OnDestroy();
  // Nulled rather than erased; FlushStarts skips null entries.
  for (auto& p : _pendingStart) {
    if (p == c) p = nullptr;
  }
  // Needed again after Deactivate, as an OnDestroy that enables the component can put it back into
  // the lists.
  RemoveFromLists(c);
  auto& comps = go->_components;
  // This frees the component, so it must be the last step that uses it.
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const auto& u) { return u.get() == c; }),
              comps.end());
}

void Engine::DestroyNow(GameObject* go, bool detach) {
  // Children first, so that each object ends after its descendants.
  std::vector<Transform*> children = go->GetTransform()->Children();
  // Children are told not to detach, since the list they would remove themselves from is cleared
  // in one go below.
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyNow((*it)->GetGameObject(), false);
  go->GetTransform()->_children.clear();

  if (go->_activeInHierarchy) {
    // Cleared before the callbacks, so an OnDisable that enables a component of this object does
    // not activate it again.
    go->_activeInHierarchy = false;
    for (auto& c : go->_components) Deactivate(c.get());
  }
  for (size_t i = 0; i < go->_components.size(); ++i) {
    Component* c = go->_components[i].get();
    _routines.StopAllOf(c);
    if (c->_awake) {
      // Cleared first so that OnDestroy cannot run twice for the same component.
      c->_awake = false;
      c->OnDestroy();
    }
    RemoveFromLists(c);
    if (c->_startQueued) {
      for (auto& p : _pendingStart) {
        if (p == c) p = nullptr;
      }
    }
  }
  Transform* t = go->GetTransform();
  if (t->_parent) {
    if (detach) t->_parent->RemoveChild(t);
  } else if (go->_scene) {
    go->_scene->RemoveRoot(go);
  }
  const int32_t slot = go->_storeSlot;
  if (slot >= 0 && slot < static_cast<int32_t>(_store.size()) && _store[slot].get() == go) {
    // The object ends here; the slot number was copied out beforehand because go cannot be read
    // any more.
    _store[slot].reset();
    _freeSlots.push_back(slot);
    --_objectCount;
  }
}

void Engine::ProcessDestroyQueue() {
  // Destroying may queue more (an OnDestroy destroying another object).
  for (int round = 0; round < 8 && !_destroyQueue.empty(); ++round) {
    std::vector<ObjectHandle> queue;
    queue.swap(_destroyQueue);
    for (ObjectHandle h : queue) {
      if (Object* o = Object::Resolve(h)) DestroyImmediate(o);
    }
  }
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->GetTransform()->GetParent()) {
    Log::Warning("DontDestroyOnLoad works on root objects only; " + go->GetName() + " has a parent");
    return;
  }
  Scene* target = _scenes.PersistentScene();
  if (go->_scene == target) return;
  // Taken off the old scene's roots first, since PlaceInScene only adds and the object would
  // otherwise be listed in two scenes.
  if (go->_scene) go->_scene->RemoveRoot(go);
  go->_scene = nullptr;
  PlaceInScene(go, target);
}

GameObject* Engine::FindGameObject(std::string_view name) const {
  GameObject* found = nullptr;
  // Gives the first match in visiting order, but still visits the remaining objects, so each call
  // costs a full walk.
  ForEachObject(false, [&](GameObject* go) {
    if (!found && go->GetName() == name) found = go;
  });
  return found;
}

void Engine::SendApplicationPause(bool paused) {
  for (Component* c : FindObjectsOfType<Component>()) c->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
  for (Component* c : FindObjectsOfType<Component>()) c->OnApplicationFocus(focused);
}

void Engine::SendApplicationQuit() {
  for (Component* c : FindObjectsOfType<Component>()) c->OnApplicationQuit();
}

// --- scenes -------------------------------------------------------------------

void Engine::ActivateScene(Scene& scene) {
  // Must come first: RefreshActive counts a root as active only when its scene is loaded.
  scene._loaded = true;
  std::vector<GameObject*> roots = scene.GetRootGameObjects();
  // All roots are injected before any is activated, so an Awake may reach into another root and
  // find it injected.
  for (GameObject* go : roots) InjectTree(go);
  for (GameObject* go : roots) {
    // An earlier root's Awake may have moved this one to another scene, for example through
    // DontDestroyOnLoad.
    if (go->_scene == &scene) RefreshActive(go);
  }
  for (EngineSystem* s : _systems) s->OnSceneActivated(scene);
}

void Engine::DestroySceneObjects(Scene& scene) {
  // Works on a copy, as DestroyNow removes each root from the scene while the loop runs.
  std::vector<GameObject*> roots = scene.GetRootGameObjects();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(*it);
  scene._roots.clear();
  scene._holes = 0;
  scene._loaded = false;
}

// --- systems and the frame ----------------------------------------------------

void Engine::AddSystem(EngineSystem* system) {
  if (std::find(_systems.begin(), _systems.end(), system) != _systems.end()) return;
  _systems.push_back(system);
  // The stable sort keeps systems of equal Order in the sequence in which they were added.
  std::stable_sort(_systems.begin(), _systems.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(_systems, system); }

void Engine::Frame(float realDelta) {
  // input: real seconds since the previous frame
  // in/out state: the accumulator of unstepped game time, the clocks
  // output: one frame of the world advanced, drawn and cleaned up
  TimeState& t = Time::State();
  realDelta = std::max(0.0f, realDelta);
  // With realDelta 0.5, a maximum of 0.1 and a timeScale of 0.5, realTime grows by 0.5,
  // unscaledDeltaTime is 0.1 and deltaTime 0.05.
  const float clamped = std::min(realDelta, t.maximumDeltaTime);
  t.frameCount += 1;
  t.realTime += realDelta;
  t.unscaledDeltaTime = clamped;
  t.deltaTime = clamped * t.timeScale;
  t.time += t.deltaTime;

  // Loads come before the flush, so components of a scene activated here get their Start before
  // this frame's updates.
  _scenes.UpdateLoads();
  FlushStarts();

  _accumulator += t.deltaTime;
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 is carried into the
  // next frame.
  while (_accumulator >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    RunList(kFixed);
    for (EngineSystem* s : _systems) s->FixedStep();
    t.inFixedStep = false;
    _routines.ResumeFixed();
    _accumulator -= t.fixedDeltaTime;
    ++steps;
  }
  t.fixedStepsThisFrame = steps;
  // Past the cap the rest is dropped rather than carried into later frames.
  if (steps == t.maxFixedStepsPerFrame && _accumulator >= t.fixedDeltaTime) {
    // Only whole steps are dropped: 0.13 left over at a step of 0.02 becomes about 0.01.
    _accumulator = std::fmod(_accumulator, static_cast<double>(t.fixedDeltaTime));
  }
  // Flushed a second time so that components enabled during the fixed steps start before, and take
  // part in, this frame's Update.
  FlushStarts();
  RunList(kUpdate);
  _routines.ResumeFrame();
  for (EngineSystem* s : _systems) s->AfterUpdate();
  RunList(kLate);
  for (EngineSystem* s : _systems) s->Render();
  _routines.ResumeEndOfFrame();
  // Comes last, so objects passed to Destroy during the frame are still there for LateUpdate,
  // rendering and the end-of-frame routines.
  ProcessDestroyQueue();
}

void Engine::StepFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

}  // namespace engine
