#pragma once
// Implemented by the component on a hero template's root object that carries
// the hero's configuration (the hero itself). The game configuration lists
// heroes as templates and reads their ids through it; a template without such
// a component (a placeholder) counts as the hero whose id is its place in the
// list, counted from 1.

class HeroConfig;

class IHeroConfigSource {
 public:
  virtual ~IHeroConfigSource() = default;
  virtual const HeroConfig* GetHeroConfig() const = 0;
};
