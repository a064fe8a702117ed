#pragma once
// The game's access to its saved progress: the one record is loaded at
// start-up and written whole with Save() at the fixed save moments.

#include <memory>
#include <string>

class ISerializer;
class ProgressData;

class ISaveManager {
 public:
  virtual ~ISaveManager() = default;
  virtual void Init(std::shared_ptr<ISerializer> serializer) = 0;
  virtual void Save(const std::shared_ptr<ProgressData>& progress) = 0;
  virtual void Save() = 0;
  virtual std::shared_ptr<ProgressData> Load() = 0;
  // Stores a record without profiles; the record in memory stays as it is.
  virtual void Clear() = 0;
  // Why this session's progress is not being saved (the save file is busy,
  // locked, read-only, on a full disk); empty while saves reach the disk.
  virtual std::string SavingProblem() const { return {}; }
};
