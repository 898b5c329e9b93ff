/*
 * Hands each object a table slot at construction and returns it at destruction, reusing freed
 * slots before growing the table.
 */
#include "platform/engine/Object.h"

namespace engine {

namespace detail {
uint32_t SlotTable::Acquire(Object* o) {
  if (!freeList.empty()) {
    uint32_t i = freeList.back();
    freeList.pop_back();
    slots[i].object = o;
    return i;
  }
  slots.push_back(Slot{o, 1});
  return uint32_t(slots.size() - 1);
}

void SlotTable::Release(uint32_t index) {
  Slot& s = slots[index];
  s.object = nullptr;
  // Must change before the index is reused, or old handles would resolve to the slot's next
  // object.
  ++s.generation;
  freeList.push_back(index);
}

SlotTable& SlotTable::Get() {
  static SlotTable table;
  return table;
}
}  // namespace detail

Object::Object() {
  auto& t = detail::SlotTable::Get();
  slot_ = t.Acquire(this);
  // Read back from the slot, because a reused one is past generation 1.
  generation_ = t.slots[slot_].generation;
}

Object::~Object() { detail::SlotTable::Get().Release(slot_); }

}  // namespace engine
