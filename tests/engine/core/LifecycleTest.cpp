/*
 * Builds small scenes in an engine, runs a few frames of chosen length and checks which component
 * callbacks fire and in what order. Probes append to one global list, which the fixture empties
 * before each of its tests and tests clear again to look at a single step. Other tests cover
 * searches by type and name, event listeners, injection and weak references. A registered builder
 * runs anew at each load and the old components are destroyed, so objects must be fetched from the
 * scene again after a reload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/WeakRef.h"
#include "engine/events/Event.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Scene;

// One list for all probes, so it shows the order between objects too. The WeakRef test writes here
// without the fixture; SetUp clears that away if a fixture test follows.
std::vector<std::string> calls;

// Writes each callback it receives as "<name>.<callback>".
class Probe : public Component {
 public:
  explicit Probe(std::string name) : name_(std::move(name)) {}
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFixedStep() override { Note("fixed"); }
  void OnFrame() override { Note("frame"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  const std::string& name() const { return name_; }

 private:
  void Note(const char* what) { calls.push_back(name_ + "." + what); }
  std::string name_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Engine engine;
};

TEST_F(LifecycleTest, LoadCreatesAndEnablesThenStartsOnceBeforeTheFirstStepAndFrame) {
  engine.RegisterScene("match", [](Scene& s) {
    s.CreateObject("a").AddComponent<Probe>("a");
    GameObject& hidden = s.CreateObject("b");
    hidden.AddComponent<Probe>("b");
    // Callbacks wait until the builder returns, so switching b off here still spares it even
    // OnCreate.
    hidden.SetActive(false);
  });
  engine.LoadSceneNow("match");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enable"}));  // b is inactive: nothing yet
  calls.clear();
  // Each 0.02 s frame carries one fixed step, ahead of its OnFrame.
  engine.RunFrames(3, 0.02);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a.start", "a.fixed", "a.frame", "a.fixed", "a.frame", "a.fixed", "a.frame"}));
}

TEST_F(LifecycleTest, ActivationAndDestructionFollowTheObject) {
  engine.RegisterScene("match", [](Scene& s) {
    GameObject& parent = s.CreateObject("parent");
    parent.AddComponent<Probe>("p");
    s.CreateObject("child", &parent.transform()).AddComponent<Probe>("c");
  });
  engine.LoadSceneNow("match");
  engine.RunFrames(1, 0.01);  // starts, no fixed step yet
  calls.clear();
  GameObject& parent = *engine.scene()->FindObject("parent");
  parent.SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.disable", "c.disable"}));
  parent.SetActive(true);
  calls.clear();
  engine.scene()->Destroy(parent);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  // With the 0.01 s frame before, this makes 0.015 s, still too little for a fixed step, so the
  // probes log only OnFrame before the teardown.
  engine.RunFrames(1, 0.005);
  // Marked objects still get this frame's OnFrame. Teardown then goes child first, unlike
  // SetActive(false) above, and both disables come before the first destroy, so OnDestroy runs
  // when parent and child are already disabled.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"p.frame", "c.frame", "c.disable", "p.disable", "c.destroy", "p.destroy"}));
  EXPECT_EQ(engine.scene()->FindObject("child"), nullptr);
  EXPECT_TRUE(engine.scene()->objects().empty());
}

TEST_F(LifecycleTest, InstantiateCopiesComponentsAndChildrenAndStartsThemNextFrame) {
  engine.RegisterScene("match", [](Scene& s) {
    GameObject& prefab = s.CreateObject("effect");
    prefab.SetTag("Effect");
    prefab.transform().SetLocalPosition({1, 2, 3});
    prefab.AddComponent<Probe>("copy");
    s.CreateObject("spark", &prefab.transform()).AddComponent<Probe>("spark");
    // The prefab itself never becomes active, so the entries in the lists below come from the
    // copy.
    prefab.SetActive(false);
  });
  engine.LoadSceneNow("match");
  Scene& scene = *engine.scene();
  GameObject& copy = scene.Instantiate(*scene.FindObject("effect"));
  EXPECT_TRUE(calls.empty()) << "a copy of an inactive object stays inactive";
  // Creates and enables at once, the parent finished before its child; OnStart waits for the next
  // frame.
  copy.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"copy.create", "copy.enable", "spark.create", "spark.enable"}));
  EXPECT_EQ(copy.tag(), "Effect");
  EXPECT_EQ(copy.transform().position(), engine::Vec3(1, 2, 3));
  ASSERT_EQ(copy.transform().childCount(), 1u);
  EXPECT_NE(copy.transform().GetChild(0)->gameObject().GetComponent<Probe>(), nullptr);
  calls.clear();
  engine.RunFrames(1, 0.01);
  EXPECT_EQ(calls, (std::vector<std::string>{"copy.start", "spark.start", "copy.frame", "spark.frame"}));
}

TEST_F(LifecycleTest, FindFirstSeesActiveObjectsAndFindOneSeesAll) {
  engine.RegisterScene("match", [](Scene& s) {
    GameObject& off = s.CreateObject("off");
    off.AddComponent<Probe>("off");
    // The inactive object comes first in the scene, so FindFirst has to pass over it and FindOne
    // must not.
    off.SetActive(false);
    s.CreateObject("on").AddComponent<Probe>("on");
  });
  engine.LoadSceneNow("match");
  EXPECT_EQ(engine.scene()->FindFirst<Probe>()->name(), "on");
  EXPECT_EQ(engine.scene()->FindOne<Probe>()->name(), "off");
  EXPECT_EQ(engine.scene()->FindAll<Probe>(true).size(), 2u);
}

// A second kind, derived from the first, so a search for the base finds both kinds.
class LoudProbe : public Probe {
 public:
  using Probe::Probe;
};

TEST_F(LifecycleTest, SearchesSeeComponentsAddedAndFreedSinceTheLastSearch) {
  engine.RegisterScene("match", [](Scene& s) { s.CreateObject("a").AddComponent<Probe>("a"); });
  engine.LoadSceneNow("match");
  Scene& scene = *engine.scene();
  auto names = [&] {
    std::vector<std::string> found;
    for (const Probe* p : scene.FindAll<Probe>()) found.push_back(p->name());
    return found;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
  // A search that finds nothing must not be remembered as the answer once b brings a LoudProbe.
  EXPECT_EQ(scene.FindOne<LoudProbe>(), nullptr);
  GameObject& b = scene.CreateObject("b");
  b.AddComponent<LoudProbe>("b");
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
  ASSERT_NE(scene.FindOne<LoudProbe>(), nullptr);
  EXPECT_EQ(scene.FindOne<LoudProbe>()->name(), "b");
  b.SetActive(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(scene.FindFirst<LoudProbe>(), nullptr);
  scene.Destroy(*scene.FindObject("a"));
  engine.RunFrames(1, 0.01);
  // b is still inactive, so the search has to include inactive objects to find it; a has been
  // freed by the frame.
  EXPECT_EQ(scene.FindAll<Probe>(true).size(), 1u);
  EXPECT_EQ(scene.FindOne<Probe>()->name(), "b");
}

TEST_F(LifecycleTest, FindObjectFollowsObjectsMadeRenamedAndDestroyedSinceItsLastAnswer) {
  engine.RegisterScene("match", [](Scene&) {});
  engine.LoadSceneNow("match");
  Scene& scene = *engine.scene();
  EXPECT_EQ(scene.FindObject("overlay"), nullptr);
  GameObject& first = scene.CreateObject("overlay");
  EXPECT_EQ(scene.FindObject("overlay"), &first);
  GameObject& other = scene.CreateObject("card");
  EXPECT_EQ(scene.FindObject("card"), &other);
  // A rename has to undo the stored answer for the old name, yet must not displace the earlier
  // object under the new one.
  other.SetName("overlay");
  EXPECT_EQ(scene.FindObject("card"), nullptr);
  EXPECT_EQ(scene.FindObject("overlay"), &first);  // the first by that name
  // More names than answers are kept: the oldest answers give way and are found again.
  for (const char* name : {"a", "b", "c", "d", "e"}) EXPECT_EQ(scene.FindObject(name), nullptr) << name;
  first.SetName("veil");
  EXPECT_EQ(scene.FindObject("overlay"), &other);
  EXPECT_EQ(scene.FindObject("veil"), &first);
  scene.Destroy(other);
  EXPECT_EQ(scene.FindObject("overlay"), nullptr);  // marked: no longer found
  engine.RunFrames(1, 0.01);
  EXPECT_EQ(scene.FindObject("overlay"), nullptr);
  EXPECT_EQ(scene.FindObject("veil"), &first);
}

// Subscribes to a process-wide event while enabled, as the game's listeners do.
struct Hub {
  // Static, so it outlives each scene and engine; a subscription left behind would point at a
  // freed listener.
  static engine::Event<int> onValue;
};
engine::Event<int> Hub::onValue;
int staticCounter = 0;

class Listener : public Component {
 public:
  void OnEnable() override { Hub::onValue.Subscribe(this, &Listener::Receive); }
  void OnDisable() override { Hub::onValue.Unsubscribe(this, &Listener::Receive); }
  void Receive(int v) { received.push_back(v); }
  std::vector<int> received;
};

TEST_F(LifecycleTest, ADisabledAndReenabledListenerReceivesARaiseOnce) {
  engine.RegisterScene("match", [](Scene& s) { s.CreateObject("l").AddComponent<Listener>(); });
  engine.LoadSceneNow("match");
  auto* listener = engine.scene()->FindFirst<Listener>();
  listener->SetEnabled(false);
  Hub::onValue.Raise(1);
  listener->SetEnabled(true);
  Hub::onValue.Raise(2);
  // 1 was raised while the listener was disabled and is lost; 2 arrives a single time although
  // OnEnable has run twice.
  EXPECT_EQ(listener->received, std::vector<int>{2});
  engine.LoadSceneNow("match");
  EXPECT_EQ(Hub::onValue.Count(), 1u) << "the reload's disable unsubscribed the old listener";
}

// Collaborators arrive before OnStart; a reload rebuilds them and keeps static state.
class Manager : public Component {};
class User : public Component {
 public:
  void Inject(engine::Injector& in) override { in.Required(manager, "manager"); }
  void OnCreate() override { injectedAtCreate = manager != nullptr; }
  void OnStart() override {
    injectedAtStart = manager != nullptr;
    ++staticCounter;
  }
  Manager* manager = nullptr;
  // The two flags start at the opposite of what the test expects, so a callback that never ran
  // cannot pass.
  bool injectedAtCreate = true;
  bool injectedAtStart = false;
};

TEST_F(LifecycleTest, ReloadDisablesEverythingRebuildsInjectsBeforeStartAndKeepsStaticState) {
  staticCounter = 0;
  engine.RegisterScene("match", [](Scene& s) {
    // The binding may precede the component, as it is resolved only when the scene has been built.
    s.injector().BindComponent<Manager>();
    GameObject& m = s.CreateObject("manager");
    m.AddComponent<Manager>();
    m.SetActive(false);  // bindings see inactive objects too
    s.CreateObject("user").AddComponent<User>();
    s.CreateObject("probe").AddComponent<Probe>("p");
  });
  engine.LoadSceneNow("match");
  engine.RunFrames(1);
  User* first = engine.scene()->FindFirst<User>();
  // Injection falls between OnCreate and OnStart, so collaborators may not be used in OnCreate.
  EXPECT_FALSE(first->injectedAtCreate);
  EXPECT_TRUE(first->injectedAtStart);
  EXPECT_EQ(first->manager, engine.scene()->FindOne<Manager>());

  calls.clear();
  engine.LoadScene("match");  // at the end of the next frame
  engine.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.fixed", "p.frame", "p.disable", "p.destroy", "p.create", "p.enable"}));
  // The reload ended the last frame with OnEnable; the new User starts only in this one, which
  // takes the counter from 1 to 2.
  engine.RunFrames(1);
  EXPECT_EQ(staticCounter, 2);
  EXPECT_EQ(engine.sceneLoads(), 2);
  EXPECT_TRUE(engine.scene()->FindFirst<User>()->injectedAtStart);
}

TEST(InjectorDeathTest, ARequiredFieldWithoutABindingNamesTheComponentAndTheField) {
  Engine engine;
  engine.RegisterScene("match", [](Scene& s) { s.CreateObject("player").AddComponent<User>(); });
  // The statement runs in a child process and the pattern is searched in its error output; .*
  // leaves room for qualifiers before the type name.
  EXPECT_DEATH(engine.LoadSceneNow("match"), "Manager required by .*User.manager on object 'player'");
}

TEST(InjectorDeathTest, ABoundComponentMissingFromTheSceneIsAnError) {
  Engine engine;
  engine.RegisterScene("match", [](Scene& s) { s.injector().BindComponent<Manager>(); });
  // No component asks for Manager here; the binding alone makes the load fail.
  EXPECT_DEATH(engine.LoadSceneNow("match"), "bound component .*Manager does not exist");
}

TEST(Injector, OptionalFieldsStayEmptyAndInstancesAreHandedOut) {
  struct Service {};
  struct Client : Component {
    void Inject(engine::Injector& in) override {
      in.Optional(manager, "manager");
      in.Required(service, "service");
    }
    // Not null and never to be dereferenced: it shows that Optional writes null when there is no
    // binding, rather than leaving the field as it was.
    Manager* manager = reinterpret_cast<Manager*>(1);
    Service* service = nullptr;
  };
  static Service theService;
  Engine engine;
  engine.RegisterScene("match", [](Scene& s) {
    s.injector().BindInstance(&theService);
    s.CreateObject("c").AddComponent<Client>();
  });
  engine.LoadSceneNow("match");
  auto* client = engine.scene()->FindFirst<Client>();
  EXPECT_EQ(client->manager, nullptr);
  EXPECT_EQ(client->service, &theService);
}

}  // namespace

namespace {

TEST(WeakRef, ExpiresWhenTheComponentIsDestroyedOrTheSceneReloads) {
  engine::Engine engine;
  engine.RegisterScene("match", [](engine::Scene& s) { s.CreateObject("p").AddComponent<Probe>("p"); });
  engine.LoadSceneNow("match");
  engine::WeakRef<Probe> ref = engine.scene()->FindFirst<Probe>();
  ASSERT_NE(ref.Get(), nullptr);
  engine.LoadSceneNow("match");
  // The new scene has a Probe of the same name, yet the reference stays with the old one and must
  // be assigned anew.
  EXPECT_EQ(ref.Get(), nullptr);
  ref = engine.scene()->FindFirst<Probe>();
  engine.scene()->Destroy(*ref.Get());
  EXPECT_NE(ref.Get(), nullptr) << "still there until the end of the frame";
  engine.RunFrames(1);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
