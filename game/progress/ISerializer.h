#pragma once
// Keeps the progress record somewhere and reads it back.

#include <memory>
#include <string>

class ProgressData;

class ISerializer {
 public:
  virtual ~ISerializer() = default;
  virtual void Save(const std::shared_ptr<ProgressData>& progress) = 0;
  // Writes the record this serializer last loaded or created.
  virtual void Save() = 0;
  virtual std::shared_ptr<ProgressData> Load() = 0;
  // Why records are not reaching the store's disk now; empty when they are.
  virtual std::string SavingProblem() const { return {}; }
};
