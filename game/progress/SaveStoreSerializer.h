#pragma once
// Keeps the progress record in the keyed save store under "Progress", with
// the store's encoding on. It caches the record it loaded or created, so
// every later Save() writes that same shared object.

#include <memory>
#include <string>

#include "engine/platform/SaveStore.h"
#include "game/progress/ISerializer.h"
#include "game/progress/ProgressData.h"

class SaveStoreSerializer : public ISerializer {
 public:
  static constexpr const char* kProgressIdentificator = "Progress";

  // Switches the store's encoding on for all later writes.
  explicit SaveStoreSerializer(std::shared_ptr<engine::SaveStore> store);

  void Save(const std::shared_ptr<ProgressData>& progress) override;
  void Save() override;
  // The stored record, or a new empty one when there is none (or it could
  // not be read: the store then keeps a copy and says where).
  std::shared_ptr<ProgressData> Load() override;
  std::string SavingProblem() const override;

 private:
  std::shared_ptr<engine::SaveStore> _store;
  const std::string _progressIdentificator = kProgressIdentificator;
  std::shared_ptr<ProgressData> _defaultData;
};
