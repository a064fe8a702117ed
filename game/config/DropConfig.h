#pragma once
// The drop table of an enemy kind. Its lines are tried in order, each with
// its own chance; the derived list holds each line's absolute chance plus,
// when the lines leave some chance over, a last entry for no drop, so it sums
// to 1. OnValidate derives it (loading always does, so a stale stored list
// never counts).

#include <span>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/config/DropElement.h"

class DropConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  std::span<const DropElement> Elements() const { return _elements; }
  const std::vector<float>& Probabilities() const { return _probabilities; }

  // Derives the absolute chances from the lines.
  void UpdateProbabilities();
  // One draw: the chosen line's kind, or None for no drop. The stored list is
  // not changed. A table never derived (empty list) raises
  // std::invalid_argument, as the weighted draw does.
  ::CollectableType GetRandomElement() const;

  // For tables made in code.
  void SetElements(std::vector<DropElement> elements);

 private:
  std::vector<DropElement> _elements;
  std::vector<float> _probabilities;  // derived, read-only to authors
};
