#pragma once
// Marks a content field that authors see but do not edit (a value computed by
// a validation hook). In code it is the ReadOnly() mark on Archive::Field;
// this type names the mark where a field is declared. No run-time effect.

struct ReadOnlyAttribute {};
