#pragma once
// The save manager of the game: forwards loading and saving to its
// serializer. Clear() stores a record without profiles while the record in
// memory stays, so the next Save() writes the in-memory profile again.

#include <memory>

#include "game/progress/ISaveManager.h"
#include "game/progress/ISerializer.h"

class SaveManager : public ISaveManager {
 public:
  void Init(std::shared_ptr<ISerializer> serializer) override;
  void Save(const std::shared_ptr<ProgressData>& progress) override;
  void Save() override;
  // The serializer's record, or a new empty one.
  std::shared_ptr<ProgressData> Load() override;
  void Clear() override;
  std::string SavingProblem() const override;

 private:
  std::shared_ptr<ISerializer> _serializer;
};
