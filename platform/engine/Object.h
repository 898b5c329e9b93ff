#pragma once
// Base of everything that can be destroyed (game objects and components), and `Ref<T>`, the
// handle that every other piece of code keeps instead of a raw pointer.
//
// Each live object owns a slot in a process-wide table; the slot's generation is bumped when
// the object dies, so a `Ref` to it resolves to null from then on. Objects are created and
// destroyed on the main thread only.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The slot table. Indices are reused through a free list; generations never repeat for a slot.
struct SlotTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;
  uint32_t Acquire(Object* o);
  void Release(uint32_t index);
  static SlotTable& Get();
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t slotIndex() const { return slot_; }
  uint32_t slotGeneration() const { return generation_; }
  // True between Destroy being requested and the object going away at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  uint32_t slot_;
  uint32_t generation_;

 protected:
  bool destroyRequested_ = false;
};

// A handle to an Object of type T that resolves to null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      index_ = p->slotIndex();
      generation_ = p->slotGeneration();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    if (index_ == kNone) return nullptr;
    const detail::Slot& s = detail::SlotTable::Get().slots[index_];
    if (s.generation != generation_) return nullptr;
    return static_cast<T*>(s.object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { index_ = kNone; }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  uint32_t index_ = kNone;
  uint32_t generation_ = 0;
};

}  // namespace engine
