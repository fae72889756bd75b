// Every live instance of a component type, in creation order, so that a system which needs all
// cameras, lights or renderers reads a list instead of walking the scene trees each frame. A
// component joins by holding a LiveList<T>::Member (made in its constructor, left in its
// destructor). Destroyed members leave a hole that later compaction closes; `revision()` changes
// whenever the list does. Frame thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

template <class T>
class LiveList {
 public:
  class Member {
   public:
    explicit Member(T* self) : self_(self) { LiveList::all().join(this); }
    ~Member() { LiveList::all().leave(this); }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

   private:
    friend class LiveList;
    T* self_;
    size_t index_ = 0;
  };

  static LiveList& all() {
    static LiveList list;
    return list;
  }

  // Calls fn(T&) for each live member, oldest first.
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const Member* m : members_)
      if (m) fn(*m->self_);
  }
  size_t size() const { return members_.size() - holes_; }
  uint64_t revision() const { return revision_; }

 private:
  void join(Member* m) {
    m->index_ = members_.size();
    members_.push_back(m);
    ++revision_;
  }
  void leave(Member* m) {
    members_[m->index_] = nullptr;
    ++holes_;
    ++revision_;
    // Close the holes once they are half the list: amortised O(1) per leave, order kept.
    if (holes_ * 2 > members_.size()) {
      size_t out = 0;
      for (Member* x : members_)
        if (x) {
          x->index_ = out;
          members_[out++] = x;
        }
      members_.resize(out);
      holes_ = 0;
    }
  }
  std::vector<Member*> members_;
  size_t holes_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace vorn
