/*
 * Passes progress between the game and the serializer given to Init, which must come first.
 * Without a serializer, loading yields an empty record and saving only logs an error. Save()
 * without a record leaves it to the serializer which one is written.
 */
#include "game/progress/SaveManager.h"

#include "engine/core/Log.h"
#include "game/progress/ProgressData.h"

void SaveManager::Init(std::shared_ptr<ISerializer> serializer) { _serializer = std::move(serializer); }

std::shared_ptr<ProgressData> SaveManager::Load() {
  std::shared_ptr<ProgressData> progress = _serializer ? _serializer->Load() : nullptr;
  // The result is never null, so a caller can run ProgressData::Init on it directly.
  return progress ? progress : std::make_shared<ProgressData>();
}

void SaveManager::Save(const std::shared_ptr<ProgressData>& progress) {
  if (!_serializer) {
    engine::Log::Error("SaveManager: Save before Init; nothing is written");
    return;
  }
  _serializer->Save(progress);
}

void SaveManager::Save() {
  if (!_serializer) {
    engine::Log::Error("SaveManager: Save before Init; nothing is written");
    return;
  }
  _serializer->Save();
}

void SaveManager::Clear() { Save(std::make_shared<ProgressData>()); }

std::string SaveManager::SavingProblem() const {
  // Must not be empty here, since an empty text means that saves reach the disk.
  return _serializer ? _serializer->SavingProblem() : "there is no save store";
}
