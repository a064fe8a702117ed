// Multicast events: member and lambda subscribers, removal, changes while raised.

#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace {

struct Listener {
  int hits = 0;
  void OnHit(int n) { hits += n; }
  void OnOther(int n) { hits -= n; }
};

// Removal needs both object and method to match: a loses OnHit but keeps OnOther, so raising 2
// leaves it at -2, while b still gains 2.
TEST(EventTest, MemberSubscribersAreRemovedByTheSamePair) {
  engine::Event<int> ev;
  Listener a, b;
  ev.Add(&a, &Listener::OnHit);
  ev.Add(&b, &Listener::OnHit);
  ev.Add(&a, &Listener::OnOther);
  EXPECT_TRUE(ev.Remove(&a, &Listener::OnHit));
  EXPECT_FALSE(ev.Remove(&a, &Listener::OnHit));
  ev.Invoke(2);
  EXPECT_EQ(a.hits, -2);
  EXPECT_EQ(b.hits, 2);
}

TEST(EventTest, LambdaSubscribersAreRemovedByToken) {
  engine::Event<> ev;
  int calls = 0;
  auto token = ev.Add([&] { ++calls; });
  ev.Invoke();
  EXPECT_TRUE(ev.Remove(token));
  EXPECT_FALSE(ev.Remove(token));
  ev.Invoke();
  EXPECT_EQ(calls, 1);
  engine::Event<> empty;
  empty.Invoke();  // raising an empty list does nothing
}

TEST(EventTest, ChangesWhileRaisingTakeEffectSafely) {
  engine::Event<> ev;
  std::vector<std::string> calls;
  // Declared ahead of the subscribers, since the first one captures both by reference and uses
  // them during the raise.
  engine::EventToken second, added;
  ev.Add([&] {
    calls.push_back("first");
    ev.Remove(second);  // not called afterwards, not even in this raise
    // A subscriber added during a raise isn't called in that raise, so "added" is absent from the
    // expected list.
    added = ev.Add([&] { calls.push_back("added"); });
  });
  second = ev.Add([&] { calls.push_back("second"); });
  // The subscriber needs its own token, which exists only after Add returns. Sharing it on the
  // heap lets the lambda hold it now and read it when raised.
  auto self = std::make_shared<engine::EventToken>();
  *self = ev.Add([&, self] {
    calls.push_back("self");
    ev.Remove(*self);
  });
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
  calls.clear();
  ev.Clear();
  ev.Add([&] { calls.push_back("x"); });
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"x"}));
}

}  // namespace
