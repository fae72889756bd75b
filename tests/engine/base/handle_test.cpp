// Liveness handles: a handle reads its target while the target lives and empty afterwards, and a
// copied target is a new thing to watch, not the old one.
#include "engine/base/handle.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorn {
namespace {

struct Controller {
  int value = 0;
  Lifetime life;
  Handle<Controller> handle() { return Handle<Controller>(this, life); }
};

TEST(Handle, ReadsEmptyOnceItsTargetIsDestroyed) {
  std::optional<Controller> c(std::in_place);
  Handle<Controller> h = c->handle();
  Handle<Controller> copy = h;
  ASSERT_TRUE(h);
  EXPECT_EQ(h.get(), &*c);
  h->value = 4;
  EXPECT_EQ(c->value, 4);

  c.reset();
  for (const Handle<Controller>* x : {&h, &copy}) {
    EXPECT_FALSE(*x);
    EXPECT_EQ(x->get(), nullptr);
    EXPECT_EQ(x->operator->(), nullptr);
    EXPECT_TRUE(*x == nullptr);
  }
  EXPECT_FALSE(Handle<Controller>()) << "a default handle is empty";
}

TEST(Handle, ACopyOfTheTargetHasALifetimeOfItsOwn) {
  std::optional<Controller> original(std::in_place);
  std::optional<Controller> copy(*original);
  Handle<Controller> toOriginal = original->handle();
  Handle<Controller> toCopy = copy->handle();
  *copy = *original;  // assignment keeps each one's own lifetime
  original.reset();
  EXPECT_FALSE(toOriginal);
  EXPECT_EQ(toCopy.get(), &*copy);
  copy.reset();
  EXPECT_FALSE(toCopy);
}

}  // namespace
}  // namespace vorn
