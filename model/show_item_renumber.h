// Keeping the data-field codes of a box's SHOW_ITEMS on the same fields
// when fields are inserted, deleted or edited as a whole: code 10 + i names
// field i, so every change of the field columns moves the codes with them.
// A list that loses its last code falls back to the box text (code 2), so
// that no box is left showing nothing, or showing another field by chance.
#pragma once
#include <vector>

struct SHOW_ITEMS;

// A field was inserted right after field `after` (-1: in front of all).
void RenumberShowItemsForInsert(SHOW_ITEMS &items, int after);
// Field `field` was deleted.
void RenumberShowItemsForDelete(SHOW_ITEMS &items, int field);

// For each of oldCount old fields, its new index (-1 when gone), from the
// old index of each new field (-1 for a field added since). Tracking the
// fields themselves, not their names, keeps a renamed field's codes.
std::vector<int> NewIndexOfOldFields(const std::vector<int> &oldIndexOfNew, int oldCount);
// Moves each field code to the new index of its old field; codes of fields
// that are gone (or that named no field) are dropped.
void RemapShowItems(SHOW_ITEMS &items, const std::vector<int> &newIndexOfOld);
