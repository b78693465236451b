#pragma once
// Links between combat objects that cannot dangle: an index into a table of live objects and the
// generation the entry had when the link was made, as the physics world does for its bodies. When
// the object goes, its entry's generation moves on and every link to it reads null from then on.

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// A T's entry in the table of live Ts; a T holds one, built with `this`.
template <class T> class HandleSlot {
  public:
    explicit HandleSlot(T* owner) {
        Table& t = table();
        if (t.freeIndices.empty()) {
            index_ = static_cast<uint32_t>(t.entries.size());
            t.entries.push_back({owner, 1});
        } else {
            index_ = t.freeIndices.back();
            t.freeIndices.pop_back();
            t.entries[index_].object = owner;
        }
    }
    ~HandleSlot() {
        Table& t = table();
        t.entries[index_].object = nullptr;
        ++t.entries[index_].generation;
        t.freeIndices.push_back(index_);
    }
    HandleSlot(const HandleSlot&) = delete;
    HandleSlot& operator=(const HandleSlot&) = delete;

    uint32_t index() const { return index_; }
    uint32_t generation() const { return table().entries[index_].generation; }

    /// The live T behind an index and generation, or null when it is gone.
    static T* lookup(uint32_t index, uint32_t generation) {
        const Table& t = table();
        if (index >= t.entries.size() || t.entries[index].generation != generation) return nullptr;
        return t.entries[index].object;
    }

  private:
    struct Entry {
        T* object;
        uint32_t generation;
    };
    struct Table {
        std::vector<Entry> entries;
        std::vector<uint32_t> freeIndices;
    };
    /// Never destroyed: objects may still go while the process exits.
    static Table& table() {
        static Table* t = new Table();
        return *t;
    }

    uint32_t index_ = 0;
};

/// A link to a T (which exposes `handleSlot()`) that reads null once the T is gone. It converts to
/// and from T* so it reads like the pointer it replaces.
template <class T> class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object == nullptr) return;
        index_ = object->handleSlot().index();
        generation_ = object->handleSlot().generation();
    }

    Handle(const engine::Ptr<T>& object) : Handle(object.get()) {}

    T* get() const { return generation_ == 0 ? nullptr : HandleSlot<T>::lookup(index_, generation_); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0; ///< 0: links to nothing
};
