#pragma once
// Draws one sprite at its object's position. A billboard sprite faces the
// camera and stands on its pivot (characters, pick-ups, effects); a ground
// sprite lies flat on the object's local X-Z plane, its picture's top
// towards local +Z (tiles, shadows, projectiles turned to their heading).
// The world size is the sprite's pixel size / pixelsPerUnit, times the
// object's scale; a negative x scale mirrors it like flipX.
//
// The renderer's colour multiplies the picture; its material adds the hit
// and frozen tints (see Material).

#include <SDL_rect.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteAlignment { Billboard, Ground };

class SpriteRenderer : public Renderer {
 public:
  void Fields(Archive& a) override;

  // By name (see SpriteLibrary); an empty name draws nothing.
  void SetSprite(const std::string& name);
  void SetSprite(const Sprite* sprite);
  const std::string& GetSpriteName() const { return _spriteName; }
  // The resolved sprite, or null when the name is unknown or no library runs.
  const Sprite* GetSprite();

  const Color& GetColor() const { return _color; }
  void SetColor(const Color& color) { _color = color; }
  bool GetFlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool GetFlipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }
  SpriteAlignment GetAlignment() const { return _alignment; }
  void SetAlignment(SpriteAlignment a) { _alignment = a; }
  float GetPixelsPerUnit() const { return _pixelsPerUnit; }
  void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0 ? ppu : 1.0f; }
  Material& GetMaterial() { return _material; }
  const Material& GetMaterial() const { return _material; }

  // Size in world units before the object's scale.
  Vector2 WorldSize();
  // Draw-pixel corners (top-left, top-right, bottom-right, bottom-left) of
  // the last pass; for tests and debugging.
  const SDL_FPoint* LastCorners() const { return _corners; }

  bool Project(const CameraView& view) override;
  void Emit(RenderContext& context) override;

 private:
  // What a pass's Project reads and writes first, next to the base's own
  // (depth, projection note): a sweep over thousands of renderers then
  // reads few cache lines of each. Drawing's fields follow.
  const Sprite* _sprite = nullptr;  // resolved _spriteName
  uint64_t _spriteGeneration = 0;   // library generation _sprite belongs to
  float _pixelsPerUnit = 64.0f;
  SpriteAlignment _alignment = SpriteAlignment::Billboard;
  bool _flipX = false;
  bool _flipY = false;
  bool _mirrorX = false, _mirrorY = false;  // of the last pass, flip and negative scale together
  SDL_FPoint _corners[4]{};
  Color _color = Color::White();
  Material _material;
  std::string _spriteName;
};

}  // namespace engine

HF_ENUM_NAMES(engine::SpriteAlignment, {engine::SpriteAlignment::Billboard, "Billboard"},
              {engine::SpriteAlignment::Ground, "Ground"});
