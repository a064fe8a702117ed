#pragma once
// A perspective camera looking along its transform's forward axis, with its
// right axis to the right of the screen. Game cameras hang above the ground
// and look down at it at a tilt. It converts between world, viewport (0..1
// over its rectangle) and screen points (pixels, y up; see Screen), makes
// rays from screen points and meets them with the ground plane y = 0.
//
// A camera with a target texture draws into it instead of the screen; its
// pixel size and projection are the texture's. It is never the main camera.
//
// The main camera is the enabled camera marked `main` that was made first.
// It also hosts the follow-camera blend settings: when the live follow camera
// changes, the view moves to it over `blendTime` seconds.

#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraBlend { Cut, Linear, EaseInOut };

class Camera : public Component {
 public:
  ~Camera() override;
  void Fields(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  static Camera* Main();
  static const std::vector<Camera*>& AllCameras() { return Registry().Items(); }

  // Vertical, degrees, as authored.
  float GetFieldOfView() const { return _fieldOfView; }
  // The least horizontal angle of view (degrees; 0: none). A view narrower
  // than that, such as a phone held upright, widens its vertical angle to
  // keep it, so the ground across stays playable in portrait.
  float GetMinHorizontalFieldOfView() const { return _minHorizontalFieldOfView; }
  void SetMinHorizontalFieldOfView(float degrees) { _minHorizontalFieldOfView = degrees; }
  // tan of half the vertical angle actually used, after the horizontal fit.
  float TanHalfVerticalFov() const;
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float GetNearClip() const { return _nearClip; }
  float GetFarClip() const { return _farClip; }
  void SetClipPlanes(float nearClip, float farClip);
  // x, y, width, height as fractions of the screen.
  const Vector4& GetViewportRect() const { return _viewportRect; }
  void SetViewportRect(const Vector4& rect) { _viewportRect = rect; }
  const Color& GetBackgroundColor() const { return _background; }
  void SetBackgroundColor(const Color& c) { _background = c; }
  bool ClearsBackground() const { return _clear; }
  int GetDepth() const { return _depth; }
  // Layers drawn by this camera (bit n = layer n).
  int GetCullingMask() const { return _cullingMask; }
  void SetCullingMask(int mask) { _cullingMask = mask; }
  bool IsMain() const { return _main; }
  void SetMain(bool main) { _main = main; }
  RenderTexture* GetTargetTexture() const { return _targetTexture.Get(); }
  void SetTargetTexture(AssetRef<RenderTexture> texture) { _targetTexture = std::move(texture); }
  float GetBlendTime() const { return _blendTime; }
  CameraBlend GetBlendStyle() const { return _blendStyle; }

  // Pixel size of the camera's rectangle and its aspect ratio.
  float PixelWidth() const;
  float PixelHeight() const;
  float Aspect() const;

  // Screen and viewport results carry the depth in front of the camera in z.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // z of the input is the depth in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ViewportPointToRay(const Vector2& viewport) const;
  // The point of the ground plane y = height under a screen point; false when
  // the ray through it misses the plane (aimed above the horizon).
  bool ScreenPointToGround(const Vector2& screen, Vector3& point, float height = 0.0f) const;
  bool ViewportPointToGround(const Vector2& viewport, Vector3& point, float height = 0.0f) const;

  // The projection as it stands now.
  CameraView View() const;

 private:
  static ComponentRegistry<Camera>& Registry();

  float _fieldOfView = 40.0f;  // vertical, degrees
  float _minHorizontalFieldOfView = 0;
  float _nearClip = 0.3f;
  float _farClip = 1000.0f;
  Vector4 _viewportRect{0, 0, 1, 1};
  Color _background{0.1f, 0.12f, 0.1f, 1.0f};
  bool _clear = true;
  int _depth = 0;
  int _cullingMask = -1;
  bool _main = true;
  AssetRef<RenderTexture> _targetTexture;
  float _blendTime = 2.0f;  // seconds
  CameraBlend _blendStyle = CameraBlend::EaseInOut;
  int32_t _slot = -1;
};

}  // namespace engine

HF_ENUM_NAMES(engine::CameraBlend, {engine::CameraBlend::Cut, "Cut"}, {engine::CameraBlend::Linear, "Linear"},
              {engine::CameraBlend::EaseInOut, "EaseInOut"});
