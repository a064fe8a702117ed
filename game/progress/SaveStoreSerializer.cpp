/*
 * Moves the progress record between memory and one key of the store. Load remembers the object it
 * hands out, so edits made through that pointer are what Save() later writes.
 */
#include "game/progress/SaveStoreSerializer.h"

#include "engine/core/Log.h"

SaveStoreSerializer::SaveStoreSerializer(std::shared_ptr<engine::SaveStore> store) : _store(std::move(store)) {
  if (_store) _store->SetEncoding(true);
}

std::shared_ptr<ProgressData> SaveStoreSerializer::Load() {
  auto progress = std::make_shared<ProgressData>();
  if (_store && _store->Exists(_progressIdentificator)) {
    if (_store->Load(_progressIdentificator, *progress) != engine::SaveLoadStatus::Loaded) {
      // A failed read may have filled part of the record, so a fresh one replaces it.
      progress = std::make_shared<ProgressData>();
    }
  }
  _defaultData = progress;
  return progress;
}

// Leaves the remembered record alone: saving another object here does not change what the next
// Save() writes.
void SaveStoreSerializer::Save(const std::shared_ptr<ProgressData>& progress) {
  if (!_store || !progress) {
    engine::Log::Error("SaveStoreSerializer: nothing to save to, or nothing to save");
    return;
  }
  _store->Save(_progressIdentificator, *progress);
}

std::string SaveStoreSerializer::SavingProblem() const {
  return _store ? _store->SavingProblem() : "there is no save store";
}

void SaveStoreSerializer::Save() {
  // Loads first when nothing is remembered yet, so a readable stored record is not overwritten
  // with an empty one.
  if (!_defaultData) Load();
  Save(_defaultData);
}
