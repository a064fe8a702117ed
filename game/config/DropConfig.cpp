/*
 * Turns the conditional chances of the drop lines into absolute ones and draws from them.
 * Validation and SetElements both rederive the list, which keeps it in step with the lines for
 * GetRandomElement.
 */
#include "game/config/DropConfig.h"

#include "game/foundation/RandomExtensions.h"

void DropConfig::Fields(engine::Archive& a) {
  a.Field("_elements", _elements);
  a.Field("_probabilities", _probabilities).ReadOnly();
}

void DropConfig::OnValidate(engine::AssetContext& context) { UpdateProbabilities(); }

void DropConfig::SetElements(std::vector<DropElement> elements) {
  _elements = std::move(elements);
  UpdateProbabilities();
}

// Lines of 0.5 and 0.5 give 0.5, then 0.5 * 0.5 = 0.25, and the 0.25 left over becomes the no-drop
// entry.
void DropConfig::UpdateProbabilities() {
  _probabilities.clear();
  float remaining = 1;
  for (const DropElement& e : _elements) {
    const float chance = remaining * e.Probability();
    _probabilities.push_back(chance);
    remaining -= chance;
  }
  // A line with chance 1 leaves nothing over, so no extra entry is added.
  if (remaining > 0) _probabilities.push_back(remaining);
}

::CollectableType DropConfig::GetRandomElement() const {
  const int index = RandomExtensions::Probability(_probabilities);
  // Both lists share their indices; the one index past the lines is the no-drop entry.
  if (index < static_cast<int>(_elements.size())) return _elements[index].CollectableType();
  return ::CollectableType::None;
}
