// The object model under change: which components the frame loop visits and when, lookups by
// class, world poses through the hierarchy, and destruction of objects with pending work.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Builds a small scene in a Harness, advances its engine by frames or seconds, and compares what
// the scene's components recorded with what the engine should have done. The callback tests record
// into counters; the frame-order and pending-work tests append names to a shared journal that Join
// turns into one line, so a wrong order fails as surely as a missing call. The pose tests record
// nothing and instead recompute each pose from local values through WorldOf. Components hold raw
// pointers to their counters or journal, so these must be set before the first callback and must
// outlive the calls that use them.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  // The space goes in front of an entry once something precedes it, so there is no trailing space:
  // {"A.Update", "B.Update"} gives "A.Update B.Update", and an empty journal gives "".
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

// ------------------------------------------------------------------ which callbacks run

struct Counts {
  int fixed = 0, update = 0, late = 0;
};

class FixedOnly : public Component {
 public:
  // Dereferenced without a null check, so it must be set before the first frame; Add does that
  // straight after AddComponent.
  Counts* n = nullptr;
  void FixedUpdate() override { ++n->fixed; }
};
class UpdateOnly : public Component {
 public:
  Counts* n = nullptr;
  void Update() override { ++n->update; }
};
class LateOnly : public Component {
 public:
  Counts* n = nullptr;
  void LateUpdate() override { ++n->late; }
};
// Inherits its Update from a base class that overrides it.
class InheritsUpdate : public UpdateOnly {
 public:
  void Start() override {}
};
// Overrides out of public reach.
class PrivateOverrides : public Component {
 public:
  Counts* n = nullptr;

 private:
  // Access is checked against the static type of the call, so a virtual call through Component
  // still reaches these, while code outside the class that names PrivateOverrides::Update is
  // refused. Being private must not make the engine think nothing is overridden.
  void FixedUpdate() override { ++n->fixed; }
  void Update() override { ++n->update; }
  void LateUpdate() override { ++n->late; }
};
// Overloads its Update with another signature beside the override.
class OverloadedUpdate : public Component {
 public:
  Counts* n = nullptr;
  void Update() override { ++n->update; }
  // Makes &OverloadedUpdate::Update ambiguous unless a target type picks the signature, so finding
  // the override must not depend on the name being unique.
  void Update(int times) { n->update += times; }
};

struct CallbackCase {
  const char* name;
  // A plain function type hides the component class, which lets one test body serve classes that
  // share no base holding `n`.
  std::function<Counts*(GameObject&)> add;  // returns the counters the component writes to
  bool fixed, update, late;
};

class FrameCallbacks : public ::testing::TestWithParam<CallbackCase> {};

// Each flag is checked in both directions: UpdateOnly must count updates and must also leave
// `fixed` and `late` at zero. Fixed steps are held only to "some or none", since their number
// follows elapsed time rather than the frame count.
TEST_P(FrameCallbacks, RunWhatTheClassOverrides) {
  Harness h;
  GameObject& go = h.engine().CreateGameObject("C");
  Counts* n = GetParam().add(go);
  h.RunSeconds(1);
  EXPECT_EQ(n->fixed > 0, GetParam().fixed) << n->fixed;
  EXPECT_EQ(n->update > 0, GetParam().update) << n->update;
  EXPECT_EQ(n->late > 0, GetParam().late) << n->late;
  if (GetParam().update) {
    // Holds because the component was added before the first frame, so no frame has passed without
    // it. Being listed twice would double the count.
    EXPECT_EQ(n->update, h.time().frameCount);  // every frame, once
  }
  if (GetParam().late) {
    EXPECT_EQ(n->late, h.time().frameCount);
  }
}

template <class T>
Counts* Add(GameObject& go) {
  // Static because the component keeps writing after Add has returned. Each T gets its own
  // instance, so the cases do not share counters.
  static Counts counts;
  // The static survives from one run to the next in the same process, so without this reset a
  // repeated test would start from old counts and miss the comparison with frameCount.
  counts = {};
  go.AddComponent<T>().n = &counts;
  return &counts;
}

// The closing lambda makes each case's name part of the test's name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Engine, FrameCallbacks,
                         ::testing::Values(CallbackCase{"FixedOnly", Add<FixedOnly>, true, false, false},
                                           CallbackCase{"UpdateOnly", Add<UpdateOnly>, false, true, false},
                                           CallbackCase{"LateOnly", Add<LateOnly>, false, false, true},
                                           CallbackCase{"InheritedFromItsBase", Add<InheritsUpdate>, false, true, false},
                                           CallbackCase{"PrivateOverrides", Add<PrivateOverrides>, true, true, true},
                                           CallbackCase{"OverloadBesideTheOverride", Add<OverloadedUpdate>, false,
                                                        true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes its callbacks to a journal; `onUpdate` acts on the others during its Update.
class Actor : public Component {
 public:
  // Note writes through this unchecked, so it must be set before Start. An Actor added in
  // mid-frame can get it right after AddComponent because its Start waits for the next frame.
  std::vector<std::string>* journal = nullptr;
  std::function<void(Actor&)> onUpdate;
  void Start() override { Note("Start"); }
  void Update() override {
    // Noted before the action runs, so that whatever the action triggers at once lands after it,
    // as in "A.Update B.OnDisable".
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("Late"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Reads the object's name even from OnDestroy, so the component must still be able to reach its
  // GameObject at that point.
  void Note(const char* what) { journal->push_back(gameObject().name + "." + what); }
};

struct DuringFrameCase {
  const char* name;
  // Acts during A's Update, A being first in the list and B second.
  std::function<void(Engine&, Actor& a, Actor& b, std::vector<std::string>& journal)> act;
  // Compared as exact text: a callback that is extra, missing or out of place fails the case.
  const char* thisFrame;  // the journal of the frame in which it acted
  const char* nextFrame;
};

class DuringFrame : public ::testing::TestWithParam<DuringFrameCase> {};

// The action runs inside A's Update, while the engine is in the middle of its pass and B is still
// to come. One frame shows the immediate effect and the next shows the settled state.
TEST_P(DuringFrame, KeepsTheOrderOfTheLoop) {
  std::vector<std::string> journal;  // outlives the engine, which reports its teardown
  Harness h;
  Engine& e = h.engine();
  // Creation order puts A ahead of B in the update list, which the expected texts rely on.
  auto& a = e.CreateGameObject("A").AddComponent<Actor>();
  auto& b = e.CreateGameObject("B").AddComponent<Actor>();
  a.journal = b.journal = &journal;
  // Gets both Starts out of the way; clearing the journal then leaves just the frame under test.
  h.RunFrames(2);
  journal.clear();
  // onUpdate is called on each of A's updates, so this flag confines the action to the first
  // recorded frame and leaves the second to show its aftermath.
  bool once = true;
  a.onUpdate = [&](Actor& self) {
    if (once) GetParam().act(e, self, b, journal);
    once = false;
  };
  h.RunFrames(1);
  EXPECT_EQ(Join(journal), GetParam().thisFrame);
  journal.clear();
  h.RunFrames(1);
  EXPECT_EQ(Join(journal), GetParam().nextFrame);
  EXPECT_EQ(e.errorCount(), 0) << e.lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Engine, DuringFrame,
    ::testing::Values(
        DuringFrameCase{"AddedStartsNextFrame",
                        [](Engine& e, Actor&, Actor&, std::vector<std::string>& j) {
                          // N is absent from the frame that made it, even from its late pass. In
                          // the next frame its Start comes ahead of the whole update pass, while
                          // its Update takes its place behind B.
                          e.CreateGameObject("N").AddComponent<Actor>().journal = &j;
                        },
                        "A.Update B.Update A.Late B.Late", "N.Start A.Update B.Update N.Update A.Late B.Late N.Late"},
        DuringFrameCase{"AddedToAnObjectUpdatingLater",
                        [](Engine&, Actor&, Actor& b, std::vector<std::string>& j) {
                          // The new Actor shares B's object and hence its name, so "B.Update
                          // B.Update" is two components running once each. It must wait a frame
                          // although B's own turn is still ahead.
                          b.gameObject().AddComponent<Actor>().journal = &j;
                        },
                        "A.Update B.Update A.Late B.Late", "B.Start A.Update B.Update B.Update A.Late B.Late B.Late"},
        DuringFrameCase{"DisabledStopsAtOnce",
                        [](Engine&, Actor&, Actor& b, std::vector<std::string>&) { b.SetEnabled(false); },
                        "A.Update B.OnDisable A.Late", "A.Update A.Late"},
        DuringFrameCase{"DeactivatedStopsAtOnce",
                        [](Engine&, Actor&, Actor& b, std::vector<std::string>&) { b.gameObject().SetActive(false); },
                        "A.Update B.OnDisable A.Late", "A.Update A.Late"},
        DuringFrameCase{"SelfDisabledSkipsItsLateUpdate",
                        [](Engine&, Actor& a, Actor&, std::vector<std::string>&) { a.SetEnabled(false); },
                        "A.Update A.OnDisable B.Update B.Late", "B.Update B.Late"},
        // Destruction waits for the end of the frame; nothing is called on it after that.
        DuringFrameCase{"DestroyedGoesAtTheEndOfTheFrame",
                        [](Engine& e, Actor&, Actor& b, std::vector<std::string>&) { e.Destroy(&b.gameObject()); },
                        "A.Update B.Update A.Late B.Late B.OnDisable B.OnDestroy", "A.Update A.Late"},
        DuringFrameCase{"DestroyedComponentGoesAtTheEndOfTheFrame",
                        [](Engine& e, Actor&, Actor& b, std::vector<std::string>&) { e.Destroy(&b); },
                        "A.Update B.Update A.Late B.Late B.OnDisable B.OnDestroy", "A.Update A.Late"},
        DuringFrameCase{"DisabledThenDestroyed",
                        [](Engine& e, Actor&, Actor& b, std::vector<std::string>&) {
                          // OnDisable is reported here, at once, so the destruction at the end of
                          // the frame adds OnDestroy without a second OnDisable.
                          b.SetEnabled(false);
                          e.Destroy(&b.gameObject());
                        },
                        "A.Update B.OnDisable A.Late B.OnDestroy", "A.Update A.Late"},
        DuringFrameCase{"ReenabledRunsFromItsPlaceAtTheEnd",
                        [](Engine&, Actor&, Actor& b, std::vector<std::string>&) {
                          // B had started in the warm-up frames, so enabling it again brings no
                          // second Start. It still gets exactly one Update in this frame, after
                          // A's.
                          b.SetEnabled(false);
                          b.SetEnabled(true);
                        },
                        "A.Update B.OnDisable B.Update A.Late B.Late", "A.Update B.Update A.Late B.Late"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ lookups by class

class Shape : public Component {
 public:
  virtual float Area() const = 0;
};
// Some of these classes are final and others, such as Disc, are open to derivation, so the lookups
// below cover both kinds.
class Square final : public Shape {
 public:
  float Area() const override { return 1; }
};
class Disc : public Shape {
 public:
  float Area() const override { return 3.14f; }
};
// Adds nothing of its own; it puts two levels between a component and Shape, so a lookup has to
// climb further than the direct base.
class Ring final : public Disc {};
// An interface beside Component that a component class implements.
class Hittable {
 public:
  virtual ~Hittable() = default;
  virtual int Hits() const = 0;
};
// Hittable is not derived from Component, so its part of a Target lies at another address than the
// Component part. Finding it takes a real cast across the bases, not a reinterpretation of the
// pointer.
class Target final : public Component, public Hittable {
 public:
  int Hits() const override { return 7; }
};
class Plain final : public Component {};

// A holds a Ring, and B holds a Square and a Target, so the same question has different answers on
// the two objects.
TEST(Engine, GetComponentFindsAClassThroughItsBases) {
  Harness h;
  Engine& e = h.engine();
  GameObject& a = e.CreateGameObject("A");
  GameObject& b = e.CreateGameObject("B");
  auto& ring = a.AddComponent<Ring>();
  auto& square = b.AddComponent<Square>();
  auto& target = b.AddComponent<Target>();
  // Asked twice each, so that an answer remembered for one class cannot leak into another.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a.GetComponent<Ring>(), &ring);
    EXPECT_EQ(a.GetComponent<Disc>(), &ring);
    EXPECT_EQ(a.GetComponent<Shape>(), &ring);
    EXPECT_EQ(a.GetComponent<Square>(), nullptr);
    EXPECT_EQ(a.GetComponent<Hittable>(), nullptr);
    EXPECT_EQ(a.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(b.GetComponent<Shape>(), &square);
    EXPECT_EQ(b.GetComponent<Disc>(), nullptr);
    EXPECT_EQ(b.GetComponent<Target>(), &target);
    ASSERT_NE(b.GetComponent<Hittable>(), nullptr);
    // The call goes through the returned pointer, so it also proves that the pointer was adjusted
    // to the Hittable part.
    EXPECT_EQ(b.GetComponent<Hittable>()->Hits(), 7);
    // An object's Transform precedes the components added to it, so asking for the common base
    // yields the Transform and not the Square.
    EXPECT_EQ(b.GetComponent<Component>(), &b.transform());
    EXPECT_EQ(a.GetComponent<Transform>(), &a.transform());
    // The search upwards begins with the object itself; A has no parent and still gets an answer.
    EXPECT_EQ(a.GetComponentInParent<Transform>(), &a.transform());
  }
  std::vector<Shape*> shapes;
  e.FindObjectsOfType(shapes);
  // The vector compares in order: Ring was added before Square.
  EXPECT_EQ(shapes, (std::vector<Shape*>{&ring, &square}));
  // No frame runs between this and the next lookup, so the square is merely marked for destruction
  // and must already be hidden.
  e.Destroy(&square);
  EXPECT_EQ(b.GetComponent<Shape>(), nullptr) << "a component on its way out is not found";
}

// Disc sits two levels down under Left, and Square one level down under Right. Finding Disc first
// shows that Left's whole branch is searched before Right, not level by level.
TEST(Engine, GetComponentInChildrenFindsTheFirstInDepthOrder) {
  Harness h;
  Engine& e = h.engine();
  GameObject& root = e.CreateGameObject("Root");
  GameObject& left = e.CreateGameObject("Left", &root.transform());
  GameObject& deep = e.CreateGameObject("Deep", &left.transform());
  GameObject& right = e.CreateGameObject("Right", &root.transform());
  auto& disc = deep.AddComponent<Disc>();
  auto& square = right.AddComponent<Square>();
  EXPECT_EQ(root.GetComponentInChildren<Shape>(), &disc);
  EXPECT_EQ(root.GetComponentInChildren<Square>(), &square);
  std::vector<Shape*> all;
  root.GetComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<Shape*>{&disc, &square}));
  EXPECT_EQ(deep.GetComponentInParent<Transform>(), &deep.transform());
  // Deep itself stays switched on; an inactive ancestor is enough to hide its Disc.
  left.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Shape>(), &square) << "inactive children are skipped";
  EXPECT_EQ(root.GetComponentInChildren<Shape>(true), &disc);
}

// ------------------------------------------------------------------ world poses

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  // The engine and WorldOf may reach a pose by different sequences of float operations, so exact
  // equality would fail on rounding. The tolerance is absolute and applies per axis.
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// World pose from the local values alone, composed afresh along the parents.
struct Pose {
  Matrix4x4 matrix;
  Quaternion rotation;
  Vector3 scale;
};
// Climbs to the root and composes on the way back, reading local values and parent links but none
// of the world getters under test, so a stale value there cannot leak into the expectation. The
// parent stands on the left of each product, and swapping the sides would change the result.
// Scales multiply per axis: a parent of (2, 3, 0.5) over a child of (1, 2, 1) gives (2, 6, 0.5).
Pose WorldOf(const Transform& t) {
  Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  if (!t.parent()) return {local, t.localRotation(), t.localScale()};
  Pose p = WorldOf(*t.parent());
  return {p.matrix * local, p.rotation * t.localRotation(), Vector3::Scale(p.scale, t.localScale())};
}

struct PoseCase {
  const char* name;
  // Receives the parent, which has a child and a grandchild below it, and an unrelated root. Cases
  // that need the child take it with GetChild(0).
  std::function<void(Transform& parent, Transform& other)> act;
};

class WorldPose : public ::testing::TestWithParam<PoseCase> {};

// Changes something above or beside the child, then checks child and grandchild without running a
// frame, so the update cannot be left to the frame loop. The expectation is rebuilt from the local
// values after the change; whether a reparent kept the world pose is therefore not decided here
// but in ReparentingKeepsTheWorldPoseWhenAsked.
TEST_P(WorldPose, ChildrenSeeAParentsChangeAtOnce) {
  Harness h;
  Engine& e = h.engine();
  GameObject& other = e.CreateGameObject("Other");
  // A place and turn of its own make reparenting under it differ from having no parent.
  other.transform().SetLocalPosition({-4, 1, 2});
  other.transform().SetLocalRotation(Quaternion::Euler(0, -30, 0));
  GameObject& parent = e.CreateGameObject("Parent");
  GameObject& child = e.CreateGameObject("Child", &parent.transform());
  GameObject& grandchild = e.CreateGameObject("Grandchild", &child.transform());
  parent.transform().SetLocalPosition({1, 2, 3});
  parent.transform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
  child.transform().SetLocalPosition({0, 1, 2});
  child.transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
  // An uneven scale below a rotated parent makes a wrong multiplication order visible in the
  // grandchild.
  child.transform().SetLocalScale({1, 2, 1});
  grandchild.transform().SetLocalPosition({1, 0, 0});
  // Read everything once, so that any remembered value would be stale after the change.
  for (Transform* t : {&parent.transform(), &child.transform(), &grandchild.transform()}) {
    (void)t->position();
    (void)t->rotation();
    (void)t->lossyScale();
    (void)t->localToWorldMatrix();
    (void)t->InverseTransformPoint({1, 1, 1});
  }
  // A system that copies poses skips a transform whose change count stands still.
  Pose before[2] = {WorldOf(child.transform()), WorldOf(grandchild.transform())};
  // Taken after the reads above, so a count that moved because of reading is not mistaken for the
  // change.
  uint32_t counts[2] = {child.transform().poseChanges(), grandchild.transform().poseChanges()};
  GetParam().act(parent.transform(), other.transform());
  int k = 0;
  for (Transform* t : {&child.transform(), &grandchild.transform()}) {
    SCOPED_TRACE(t->gameObject().name);
    Pose want = WorldOf(*t);
    // A point away from the origin and off the axes also moves under a pure rotation or scale,
    // which the origin would not show.
    Vector3 was = before[k].matrix.MultiplyPoint3x4({1, 2, 3});
    // The demand goes one way: a moved pose must raise a different count, but an unmoved one may
    // keep or change it. ReparentKeepingWorld is such a case, as the pose should come out the
    // same.
    if (Vector3::Distance(was, want.matrix.MultiplyPoint3x4({1, 2, 3})) > 1e-4f) {
      EXPECT_NE(t->poseChanges(), counts[k]) << "its world pose changed";
    }
    ++k;
    Vector3 at = want.matrix.MultiplyPoint3x4({0, 0, 0});
    ExpectNear(t->position(), at, "position");
    ExpectNear(t->lossyScale(), want.scale, "scale");
    // Directions are taken from the composed rotation because the matrix's columns also carry the
    // scale and need not have unit length.
    ExpectNear(t->forward(), want.rotation * Vector3::forward(), "forward");
    ExpectNear(t->up(), want.rotation * Vector3::up(), "up");
    ExpectNear(t->localToWorldMatrix().MultiplyPoint3x4({1, 2, 3}), want.matrix.MultiplyPoint3x4({1, 2, 3}), "matrix");
    ExpectNear(t->TransformPoint({0, 0, 1}), want.matrix.MultiplyPoint3x4({0, 0, 1}), "TransformPoint");
    // A round trip: the freshly composed matrix carries (0, 1, 0) into the world and the transform
    // must bring it back, which fails if its inverse was left over from before the change.
    ExpectNear(t->InverseTransformPoint(want.matrix.MultiplyPoint3x4({0, 1, 0})), {0, 1, 0}, "InverseTransformPoint");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, WorldPose,
    ::testing::Values(
        PoseCase{"SetLocalPosition", [](Transform& p, Transform&) { p.SetLocalPosition({5, -1, 0}); }},
        PoseCase{"SetPosition", [](Transform& p, Transform&) { p.SetPosition({-2, 0, 7}); }},
        PoseCase{"Translate", [](Transform& p, Transform&) { p.Translate({0, 0, 3}); }},
        PoseCase{"SetRotation", [](Transform& p, Transform&) { p.SetRotation(Quaternion::Euler(0, 90, 0)); }},
        PoseCase{"SetLocalEulerAngles", [](Transform& p, Transform&) { p.SetLocalEulerAngles({45, 0, 0}); }},
        PoseCase{"Rotate", [](Transform& p, Transform&) { p.Rotate({0, 30, 0}); }},
        PoseCase{"RotateAround", [](Transform& p, Transform&) { p.RotateAround({0, 0, 0}, {0, 1, 0}, 60); }},
        PoseCase{"LookAt", [](Transform& p, Transform&) { p.LookAt(Vector3{10, 0, 0}); }},
        PoseCase{"SetLocalScale", [](Transform& p, Transform&) { p.SetLocalScale({2, 3, 0.5f}); }},
        PoseCase{"ReparentKeepingLocal", [](Transform& p, Transform& o) { p.SetParent(&o, false); }},
        PoseCase{"ReparentKeepingWorld", [](Transform& p, Transform& o) { p.SetParent(&o, true); }},
        PoseCase{"NewParentMoves",
                 [](Transform& p, Transform& o) {
                   // The child's position is read between this and the moves below, so a value
                   // remembered under the new parent must be dropped again when that parent moves
                   // and scales.
                   p.SetParent(&o, false);
                   (void)p.GetChild(0)->position();
                   o.SetLocalPosition({0, 10, 0});
                   o.SetLocalScale({2, 2, 2});
                 }},
        PoseCase{"OldParentMovesAfterLeaving",
                 [](Transform& p, Transform& o) {
                   // Bound before the reparenting, because afterwards the child is no longer among
                   // p's children and GetChild(0) would not reach it.
                   Transform& child = *p.GetChild(0);
                   child.SetParent(&o, true);
                   (void)child.position();
                   // Far enough that a child still tied to its old parent would be plainly off.
                   p.SetLocalPosition({100, 0, 0});
                 }},
        PoseCase{"UnparentedChild",
                 [](Transform& p, Transform&) {
                   Transform& child = *p.GetChild(0);
                   // Keeping the local values turns (0, 1, 2) into the child's world position, and
                   // the parent's later move must not reach it.
                   child.SetParent(nullptr, false);
                   p.SetLocalPosition({100, 0, 0});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, ReparentingKeepsTheWorldPoseWhenAsked) {
  Harness h;
  Engine& e = h.engine();
  GameObject& a = e.CreateGameObject("A");
  GameObject& b = e.CreateGameObject("B");
  GameObject& c = e.CreateGameObject("C", &a.transform());
  a.transform().SetPosition({1, 0, 0});
  b.transform().SetPosition({0, 0, 5});
  // With B turned, C's new local position cannot be the plain difference (1, 1, -5); it has to be
  // turned back into B's frame as well.
  b.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  c.transform().SetLocalPosition({0, 1, 0});
  // A's (1, 0, 0) plus the local (0, 1, 0).
  ExpectNear(c.transform().position(), {1, 1, 0}, "before");
  c.transform().SetParent(&b.transform(), true);
  ExpectNear(c.transform().position(), {1, 1, 0}, "kept");
  // B goes from z = 5 to z = 6, so C must shift by one along z, to (1, 1, 1).
  b.transform().SetPosition({0, 0, 6});
  ExpectNear(c.transform().position(), {1, 1, 1}, "follows the new parent");
  a.transform().SetPosition({50, 0, 0});
  ExpectNear(c.transform().position(), {1, 1, 1}, "not the old one");
}

// ------------------------------------------------------------------ destruction with pending work

class Busy : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  void Fire() { journal->push_back(gameObject().name + ".Fire"); }
  void Other() { journal->push_back(gameObject().name + ".Other"); }
  // Never finishes by itself; it ends when it is stopped or its component goes. Each resumption
  // reads members through `this`, so it must not be resumed after the component is gone.
  Routine Tick() {
    for (;;) {
      co_await WaitForSeconds{0.25f};
      journal->push_back(gameObject().name + ".Tick");
    }
  }
};

// Four objects carry the same three kinds of work, and each loses a different part: A everything,
// B one of two routines, C its repeating call, and D, later, its component. What remains in the
// journal shows whether a removal touched a neighbour.
TEST(Engine, DestroyingAnObjectStopsOnlyItsOwnRoutinesAndDelayedCalls) {
  std::vector<std::string> journal;
  Harness h;
  Engine& e = h.engine();
  std::vector<Busy*> busy;
  for (const char* name : {"A", "B", "C", "D"}) {
    auto& b = e.CreateGameObject(name).AddComponent<Busy>();
    b.journal = &journal;
    busy.push_back(&b);
  }
  for (Busy* b : busy) {
    b->InvokeRepeating(&Busy::Fire, 0.25f, 0.25f);
    b->Invoke(&Busy::Other, 0.25f);
  }
  RoutineId bTick{};
  for (Busy* b : busy) {
    RoutineId id = b->StartCoroutine(b->Tick());
    // B will have two routines of the same function, so the id is the one way to say which of them
    // to stop.
    if (b == busy[1]) bTick = id;
  }
  // Started after D's routine, which is why the expected text has "B.Tick" behind "D.Tick".
  busy[1]->StartCoroutine(busy[1]->Tick());
  e.Destroy(&busy[0]->gameObject());
  busy[2]->CancelInvoke(&Busy::Fire);
  busy[1]->StopCoroutine(bTick);  // its second routine goes on
  EXPECT_FALSE(busy[2]->IsInvoking(&Busy::Fire));
  EXPECT_TRUE(busy[2]->IsInvoking(&Busy::Other));
  EXPECT_TRUE(busy[3]->IsInvoking(&Busy::Fire));
  // Just past the first due time of 0.25 s and well short of the second at 0.5 s, so each piece of
  // work runs once.
  h.RunSeconds(0.26);
  // Routines come ahead of delayed calls, and within each group the order is that of creation,
  // undisturbed by the removals.
  EXPECT_EQ(Join(journal), "C.Tick D.Tick B.Tick B.Fire B.Other C.Other D.Fire D.Other");
  EXPECT_FALSE(busy[3]->IsInvoking(&Busy::Other)) << "a call that has run is no longer pending";
  EXPECT_TRUE(busy[3]->IsInvoking(&Busy::Fire));
  journal.clear();
  // Destroys the component alone, not its object; its repeating call and routine must go with it
  // all the same.
  e.Destroy(busy[3]);
  h.RunSeconds(0.25);
  EXPECT_EQ(Join(journal), "C.Tick B.Tick B.Fire");
  // C's routine and B's second one.
  EXPECT_EQ(e.routines().RunningCount(), 2u);
  EXPECT_EQ(e.errorCount(), 0) << e.lastError();
}

class Caller : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  void Long() { Note("Long"); }
  void Short() { Note("Short"); }
  void Again() { Note("Again"); }
  void Chain() {
    Note("Chain");
    Invoke(&Caller::Again, 0);  // made during the pass: waits for the next frame
  }

 private:
  // The frame number in each entry pins down when a call ran as well as its order: "B.Short@4".
  void Note(const char* what) { journal->push_back(gameObject().name + "." + what + "@" + std::to_string(time().frameCount)); }
};

TEST(Engine, DelayedCallsRunWhenDueAndInTheOrderMade) {
  std::vector<std::string> journal;
  Harness h(0.125);  // eight frames a second, exact in binary
  Engine& e = h.engine();
  auto& a = e.CreateGameObject("A").AddComponent<Caller>();
  auto& b = e.CreateGameObject("B").AddComponent<Caller>();
  a.journal = b.journal = &journal;
  // Due at 10 s, which is 80 frames of 0.125 s. As the oldest pending call it must not hold back
  // later ones that fall due sooner.
  a.Invoke(&Caller::Long, 10.0f);
  h.RunFrames(2);
  // Two frames have put the clock at 0.25 s, so this is due at 0.5 s, in frame 4. Chain and B's
  // Long fall due at the same moment and must run in the order they were made.
  b.Invoke(&Caller::Short, 0.25f);  // made later, due long before the first
  a.InvokeRepeating(&Caller::Chain, 0.25f, 0.5f);
  b.Invoke(&Caller::Long, 0.25f);
  // Reaches frame 6. Chain's repeat, 0.5 s after frame 4, would come in frame 8, so it appears
  // once; its Again, asked for with no delay, appears in frame 5.
  h.RunFrames(4);
  EXPECT_EQ(Join(journal), "B.Short@4 A.Chain@4 B.Long@4 A.Again@5");
  journal.clear();
  a.CancelInvoke(&Caller::Chain);
  // Half a frame long: the call runs in the first frame that reaches its due time, here frame 7.
  b.Invoke(&Caller::Short, 0.0625f);
  h.RunFrames(1);
  EXPECT_EQ(Join(journal), "B.Short@7");
  EXPECT_TRUE(a.IsInvoking(&Caller::Long));
  EXPECT_EQ(e.errorCount(), 0) << e.lastError();
}

TEST(Engine, ManyPendingCallsAndRoutinesGoWithTheirObjects) {
  Harness h;
  Engine& e = h.engine();
  std::vector<std::string> journal;
  std::vector<Ref<Busy>> busy;
  // Enough entries that removing half of them in batches reshuffles the engine's lists many times
  // over.
  for (int i = 0; i < 300; ++i) {
    auto& b = e.CreateGameObject("B" + std::to_string(i)).AddComponent<Busy>();
    b.journal = &journal;
    b.InvokeRepeating(&Busy::Fire, 1.0f, 1.0f);
    b.StartCoroutine(b.Tick());
    busy.emplace_back(&b);
  }
  // Every other object goes, a few per frame, while the rest keep their work.
  for (int i = 0; i < 300; i += 2) {
    e.Destroy(&busy[size_t(i)]->gameObject());
    // A frame runs at i = 0, 20, ... 280, so one object goes in the first batch and ten in each
    // later one. The nine left from 282 to 298 wait for the extra frame after the loop.
    if (i % 20 == 0) h.RunFrames(1);
  }
  h.RunFrames(1);
  EXPECT_EQ(e.routines().RunningCount(), 150u);
  for (int i = 1; i < 300; i += 2) EXPECT_TRUE(busy[size_t(i)]->IsInvoking(&Busy::Fire)) << i;
  journal.clear();
  // Together with the frames already run, this has to pass the first Fire at 1 s and stop short of
  // the second at 2 s, giving one per survivor.
  h.RunSeconds(1.01);
  int fires = 0;
  // The survivors' routines write ".Tick" entries to the same journal, so the calls are picked out
  // by their ending.
  for (auto& s : journal) fires += s.ends_with(".Fire");
  EXPECT_EQ(fires, 150);
  EXPECT_EQ(e.errorCount(), 0) << e.lastError();
}

}  // namespace
