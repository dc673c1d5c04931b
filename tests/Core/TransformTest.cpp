// Transform world-matrix caching, version counting and change listeners: a moved parent reaches
// every child however many writes it takes and however the reads interleave.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine/Core/World.h"

namespace {

struct Counter : TransformListener {
  int calls = 0;
  void OnTransformChanged() override { ++calls; }
};

bool Near(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-4f;
}

}  // namespace

TEST(TransformTest, ChildrenFollowEveryWriteToTheirParentsWhateverWasReadBetween) {
  // A chain root > mid > leaf; each case writes twice in a row (the second write finds the
  // tree dirty already) with some reads in between, then checks the leaf's world position.
  struct Case {
    const char* name;
    bool readLeafBetween, readMidBetween, writeMidSecond;
  };
  const Case cases[] = {
      {"two root writes, nothing read", false, false, false},
      {"two root writes, leaf read between", true, false, false},
      {"two root writes, only mid read between", false, true, false},
      {"root then mid, nothing read", false, false, true},
      {"root then mid, leaf read between", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* mid = world.CreateObject("mid", root->transform());
    GameObject* leaf = world.CreateObject("leaf", mid->transform());
    mid->transform()->SetLocalPosition(Vec3(0, 0, 1));
    leaf->transform()->SetLocalPosition(Vec3(1, 0, 0));
    EXPECT_TRUE(Near(leaf->transform()->position(), Vec3(1, 0, 1)));

    root->transform()->SetPosition(Vec3(10, 0, 0));
    if (c.readLeafBetween) {
      EXPECT_TRUE(Near(leaf->transform()->position(), Vec3(11, 0, 1)));
    }
    if (c.readMidBetween) {
      EXPECT_TRUE(Near(mid->transform()->position(), Vec3(10, 0, 1)));
    }
    if (c.writeMidSecond) {
      mid->transform()->SetLocalPosition(Vec3(0, 5, 1));
      EXPECT_TRUE(Near(leaf->transform()->position(), Vec3(11, 5, 1)));
    } else {
      // Turning the root a quarter about Y takes local +Z to +X and +X to -Z.
      root->transform()->SetRotation(Math::Euler(Vec3(0, 90, 0)));
      EXPECT_TRUE(Near(leaf->transform()->position(), Vec3(11, 0, -1)));
      EXPECT_TRUE(Near(Vec3(leaf->transform()->localToWorld()[3]), Vec3(11, 0, -1)));
    }
  }
}

TEST(TransformTest, VersionAndListenersSeeEveryChangeAfterTheyLooked) {
  World world;
  GameObject* root = world.CreateObject("root");
  GameObject* child = world.CreateObject("child", root->transform());
  Counter heard;
  child->transform()->AddListener(&heard);

  uint64_t seen = child->transform()->version();
  root->transform()->SetPosition(Vec3(1, 0, 0));
  EXPECT_GT(child->transform()->version(), seen) << "a parent's move changes the child";
  EXPECT_EQ(heard.calls, 1);

  // A second parent write before anyone reads the child: the child is dirty already.
  seen = child->transform()->version();  // reading looks at the pose again
  root->transform()->SetPosition(Vec3(2, 0, 0));
  root->transform()->SetRotation(Math::Euler(Vec3(0, 30, 0)));
  EXPECT_GT(child->transform()->version(), seen);
  EXPECT_GE(heard.calls, 2);

  // The child's own writes are always heard.
  const int before = heard.calls;
  child->transform()->SetLocalPosition(Vec3(0, 1, 0));
  child->transform()->SetLocalPosition(Vec3(0, 2, 0));
  EXPECT_EQ(heard.calls, before + 2);

  // Once removed it hears nothing more.
  child->transform()->RemoveListener(&heard);
  root->transform()->SetPosition(Vec3(3, 0, 0));
  EXPECT_EQ(heard.calls, before + 2);
  EXPECT_TRUE(Near(child->transform()->position(), Vec3(3, 2, 0)));
}

TEST(TransformTest, ReparentingUnderAMovedParentTakesItsPose) {
  World world;
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  GameObject* kid = world.CreateObject("kid", a->transform());
  kid->transform()->SetLocalPosition(Vec3(0, 1, 0));
  b->transform()->SetPosition(Vec3(0, 0, 5));  // b is dirty, kid clean under a
  (void)kid->transform()->position();
  kid->transform()->SetParent(b->transform(), false);
  b->transform()->SetPosition(Vec3(0, 0, 7));  // dirty again before the kid was read
  EXPECT_TRUE(Near(kid->transform()->position(), Vec3(0, 1, 7)));
}

TEST(TransformTest, WorldToLocalFollowsEveryChangeAndEveryReusedSlot) {
  auto expectInverse = [](const Transform* t, const char* what) {
    const Mat4 product = t->localToWorld() * t->worldToLocal();
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-4f) << what;
  };
  World world;
  GameObject* root = world.CreateObject("root");
  GameObject* mid = world.CreateObject("mid", root->transform());
  GameObject* leaf = world.CreateObject("leaf", mid->transform());
  leaf->transform()->SetLocalPosition(Vec3(1, 2, 3));
  expectInverse(leaf->transform(), "fresh");
  root->transform()->SetPosition(Vec3(5, 0, 0));
  expectInverse(leaf->transform(), "a grandparent moved");
  mid->transform()->SetLocalScale(Vec3(2, 2, 2));
  root->transform()->SetRotation(Math::Euler(Vec3(0, 90, 0)));  // mid still dirty from its own write
  expectInverse(leaf->transform(), "two writes above before the leaf was read");
  EXPECT_TRUE(Near(leaf->transform()->InverseTransformPoint(leaf->transform()->position()), Vec3(0, 0, 0)));

  // Objects freed (parents before children, as at the end of a World) and made again land on
  // the same slots: none of them may inherit a link, a matrix or an inverse of the old ones.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto scratch = std::make_unique<World>();
    GameObject* a = scratch->CreateTemplate("a");
    GameObject* b = scratch->CreateTemplate("b", a->transform());
    b->transform()->SetLocalPosition(Vec3(0, 1, 0));
    a->transform()->SetPosition(Vec3(0, 0, 9));
    (void)b->transform()->worldToLocal();
    scratch.reset();
    World fresh;
    GameObject* p = fresh.CreateObject("p");
    GameObject* q = fresh.CreateObject("q");
    GameObject* kid = fresh.CreateObject("kid", q->transform());
    kid->transform()->SetLocalPosition(Vec3(1, 0, 0));
    expectInverse(kid->transform(), "a reused slot");
    q->transform()->SetPosition(Vec3(0, 3, 0));
    p->transform()->SetPosition(Vec3(7, 7, 7));
    EXPECT_TRUE(Near(kid->transform()->position(), Vec3(1, 3, 0)));
    expectInverse(kid->transform(), "a reused slot after its parent moved");
  }
}

TEST(TransformTest, WritingThePoseItHasTellsNobody) {
  World world;
  GameObject* root = world.CreateObject("root");
  GameObject* child = world.CreateObject("child", root->transform());
  Counter heard;
  child->transform()->AddListener(&heard);
  root->transform()->SetLocalPosition(Vec3(1, 2, 3));
  root->transform()->SetLocalRotation(Math::Euler(Vec3(0, 45, 0)));
  const uint64_t seen = child->transform()->version();
  const int calls = heard.calls;
  root->transform()->SetLocalPosition(Vec3(1, 2, 3));
  root->transform()->SetLocalRotation(root->transform()->localRotation());
  root->transform()->SetLocalScale(Vec3(1, 1, 1));
  EXPECT_EQ(child->transform()->version(), seen);
  EXPECT_EQ(heard.calls, calls);
  root->transform()->SetLocalPosition(Vec3(1, 2, 4));
  EXPECT_GT(child->transform()->version(), seen);
  EXPECT_EQ(heard.calls, calls + 1);
  child->transform()->RemoveListener(&heard);
}

TEST(TransformTest, LookAtPointsForwardAtTheTargetWithoutRoll) {
  struct Case {
    const char* name;
    Vec3 target;
    Vec3 parentEuler;
  };
  const Case cases[] = {
      {"ahead", Vec3(0, 0, 5), Vec3(0)},
      {"behind", Vec3(0, 0, -5), Vec3(0)},
      {"left and up", Vec3(-3, 4, 1), Vec3(0)},
      {"right and down", Vec3(6, -2, -1), Vec3(0)},
      {"behind, just off the axis", Vec3(1e-3f, 0, -5), Vec3(0)},
      {"nearly straight up", Vec3(1e-5f, 9, 0), Vec3(0)},
      {"under a turned and tilted parent", Vec3(2, 3, -4), Vec3(20, 135, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->transform()->SetPosition(Vec3(1, 1, 1));
    parent->transform()->SetEulerAngles(c.parentEuler);
    GameObject* sign = world.CreateObject("sign", parent->transform());
    sign->transform()->SetLocalPosition(Vec3(0.5f, 0, 0));
    const Vec3 from = sign->transform()->position();
    const Vec3 to = from + c.target;
    sign->transform()->LookAt(to);
    EXPECT_TRUE(Near(sign->transform()->forward(), glm::normalize(c.target)));
    const Vec3 right = sign->transform()->right();
    EXPECT_NEAR(glm::length(right), 1.0f, 1e-4f);
    if (std::fabs(glm::normalize(c.target).y) < 0.99f) {
      EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "no roll: the right axis stays level";
      EXPECT_GT(sign->transform()->up().y, 0.0f);
    }
  }
}
