/*
 * Checks when components get their callbacks as objects are built, activated, destroyed and
 * replaced by scene loads. Probe and Hook append a line to the shared list g_calls for the
 * callbacks they override, and the tests compare that list, or a slice of it, with the expected
 * order. Time moves only through Frames(n), so whatever the engine puts off to a later frame can
 * be looked at before and after it happens. Tests that care only about later events empty g_calls
 * once their objects stand, which drops the awake and enable lines of creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

// Lives as long as the process, so lines of one test would reach the next if SetUp did not empty
// it. Its order is the order in which the callbacks ran, across all objects.
std::vector<std::string> g_calls;

// Turns each callback into one line made of its name and the event, such as "a.awake", so several
// probes can share g_calls and still be told apart. The order given at construction is what
// ExecutionOrder reports: a probe with -100 starts before one with the default 0.
class Probe : public Component {
public:
    explicit Probe(std::string n, int order = 0) : name(std::move(n)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { g_calls.push_back(name + ".awake"); }
    void OnEnable() override { g_calls.push_back(name + ".enable"); }
    void Start() override { g_calls.push_back(name + ".start"); }
    void OnDisable() override { g_calls.push_back(name + ".disable"); }
    void Update() override { g_calls.push_back(name + ".update"); }
    void FixedUpdate() override { g_calls.push_back(name + ".fixed"); }
    void OnDestroy() override { g_calls.push_back(name + ".destroy"); }
    std::string name;

private:
    int order_;
};

class LifecycleTest : public test::EngineFixture {
protected:
    // The base set-up runs first, so lines logged up to then are dropped and each test begins with
    // an empty list.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, BuildDefersCreationUntilTheBuildIsWhole) {
    {
        // While this object lives, creation callbacks are held back. Its destructor at the closing
        // brace runs them, so the braces decide when they happen and must close before the check
        // on the log.
        Scene::BuildScope build;
        Object& a = CreateObject("a");
        EXPECT_TRUE(a.Add<Probe>("a").isActiveAndEnabled()) << "before its creation callbacks too";
        EXPECT_TRUE(g_calls.empty()) << "no callbacks while the builder is still setting fields";
    }
    // No frame has run yet, so the list holds awake and enable but no start, which comes with the
    // next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.enable"}));
}

TEST_F(LifecycleTest, PoolsStartFirstThenCreationOrder) {
    {
        Scene::BuildScope build;
        CreateObject("x").Add<Probe>("x");
        // Created second but with order -100, so it has to overtake "x". The two probes of order 0
        // keep the order in which they were created.
        CreateObject("pool").Add<Probe>("pool", -100);
        CreateObject("y").Add<Probe>("y");
    }
    g_calls.clear();
    Frames(1);
    // Clearing before the frame removed the awake and enable lines, so the three starts lead the
    // list and the updates of that same frame come after them. The slice needs at least three
    // entries.
    std::vector<std::string> starts(g_calls.begin(), g_calls.begin() + 3);
    EXPECT_EQ(starts, (std::vector<std::string>{"pool.start", "x.start", "y.start"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndStartsNextFrame) {
    Object* o;
    {
        Scene::BuildScope build;
        o = &CreateObject("o");
        o->Add<Probe>("o");
        // Switched off before the scope closes, so the end of the build finds the object inactive
        // and gives it no awake and no enable.
        o->SetActive(false);
    }
    Frames(2);
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    // Activation runs both callbacks inside SetActive itself. Only start waits for a frame, which
    // is why it is missing here.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.awake", "o.enable"}));
    g_calls.clear();
    Frames(1);
    // Has to stop the test when it fails, because front() must not be called on an empty list.
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.front(), "o.start");
    o->SetActive(false);
    o->SetActive(true);
    // The two calls log "o.disable" and then "o.enable". Start would need a further frame, and
    // back() reads just the last line.
    EXPECT_EQ(g_calls.back(), "o.enable") << "awake and start happen once";
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
    Object& parent = CreateObject("p");
    Object& child = CreateObject("c", &parent);
    child.Add<Probe>("c");
    // There is no build scope here, so creation has already logged "c.awake" and "c.enable".
    // Clearing leaves only what the deactivation causes.
    g_calls.clear();
    Probe& probe = *child.Get<Probe>();
    EXPECT_TRUE(probe.isActiveAndEnabled());
    parent.SetActive(false);
    // activeSelf is the object's own flag and does not change with its parent, while
    // activeInHierarchy also needs the objects above it to be active.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(probe.isActiveAndEnabled());
    // The new object hangs two levels below the inactive one, so the state has to come down
    // through "c". Its own flag was never touched.
    EXPECT_FALSE(CreateObject("late", &child).Add<Probe>("late").isActiveAndEnabled())
        << "added under an inactive parent";
    // The exact comparison also shows that "late" was not woken: an awake line for it would stand
    // after "c.disable".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.disable"}));
    // Clears the child's own flag while the parent is inactive. Activating the parent afterwards
    // must not bring the child back, since the child's flag is still off.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    child.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_TRUE(probe.isActiveAndEnabled());
    // The third condition is the component's own flag: it ends isActiveAndEnabled even though the
    // object and its parent are active.
    probe.SetEnabled(false);
    EXPECT_FALSE(probe.isActiveAndEnabled());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    CreateObject("f").Add<Probe>("f");
    // Takes the first frame out of the count, so that the measured second begins with an object
    // that has already started.
    Frames(1);
    auto fixedCount = [] {
        int n = 0;
        // The comparison gives 0 or 1, so the sum is the number of matching lines. Updates are
        // logged in the same list and must not be counted.
        for (auto& c : g_calls) n += c == "f.fixed";
        return n;
    };
    g_calls.clear();
    Frames(60);  // one second: fifty 0.02 s steps
    EXPECT_EQ(fixedCount(), 50);
    g_calls.clear();
    // With a scale of 0 no scaled time builds up, so thirty frames bring no fixed step at all.
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(fixedCount(), 0);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndClearsTheInstance) {
    // The type is local to the test, so its static instance belongs to this test alone. Adding the
    // component sets the pointer, as the assertion below needs.
    struct Manager : Component, Singleton<Manager> {};
    Object& o = CreateObject("m");
    o.Add<Manager>();
    ASSERT_NE(Manager::instance, nullptr);
    o.Destroy();
    EXPECT_NE(Manager::instance, nullptr) << "destruction waits for the next frame";
    Frames(1);
    EXPECT_EQ(Manager::instance, nullptr);
}

TEST_F(LifecycleTest, TemplatesCopyIntoTheSceneAndFindByTag) {
    // A template is a function that builds the object under the parent it is given. Each
    // Instantiate runs it again, so nothing of it is in the scene until then.
    Template meteor = [](Object* parent) -> Object& {
        Object& o = CreateObject("meteor", parent);
        o.tag = "Meteorite";
        o.Add<Probe>("m");
        return o;
    };
    Object& holder = CreateObject("holder");
    Object& a = Instantiate(meteor, &holder);
    EXPECT_EQ(a.transform.parent(), &holder.transform);
    // The holder has no probe, so these two lines come from the copy. They are there without a
    // frame, because no build scope holds them back.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"m.awake", "m.enable"}));
    EXPECT_EQ(Scene::Live().FindWithTag("Meteorite"), &a);
    a.SetActive(false);
    EXPECT_EQ(Scene::Live().FindWithTag("Meteorite"), nullptr) << "only active objects are found";
}

TEST_F(LifecycleTest, SceneLoadDiscardsAllButPersistentObjects) {
    // Two separate types give two separate instance pointers, so the test can see one object
    // survive the load and the other go.
    struct Keeper : Component, Singleton<Keeper> {};
    struct Local : Component, Singleton<Local> {};
    SceneManager::Register(0, "First", [] {
        Object& k = CreateObject("keeper");
        k.Add<Keeper>();
        k.DontDestroyOnLoad();
        CreateObject("local").Add<Local>();
    });
    SceneManager::Register(1, "Second", [] { CreateObject("second"); });
    // LoadNow builds the scene before it returns, unlike LoadScene below, whose effect is looked
    // at only after a frame.
    SceneManager::LoadNow(0);
    ASSERT_NE(Local::instance, nullptr);
    EXPECT_TRUE(SceneManager::LoadScene("Second"));
    Frames(1);
    EXPECT_EQ(SceneManager::activeIndex(), 1);
    EXPECT_EQ(Local::instance, nullptr) << "statics of the old scene are cleared";
    EXPECT_NE(Keeper::instance, nullptr);
    EXPECT_NE(Scene::Live().Find("second"), nullptr);
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressThenDone) {
    SceneManager::Register(0, "A", [] { CreateObject("a"); });
    SceneManager::Register(1, "B", [] { CreateObject("b"); });
    SceneManager::LoadNow(0);
    auto op = SceneManager::LoadSceneAsync(1);
    std::vector<float> seen;
    while (!op->isDone) {
        Frames(1);
        // Asks again after the frame, so the progress of the finished load is left out. The last
        // recorded value is then the 0.9 seen while the load was still waiting.
        if (!op->isDone) seen.push_back(op->progress);
        // Bounds the loop: a load that never finishes fails the test at the twentieth recorded
        // value instead of hanging it.
        ASSERT_LT(seen.size(), 20u);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(SceneManager::activeName(), "B");
    EXPECT_EQ(Scene::Live().Find("a"), nullptr);

    LogCapture log;
    // Only scenes 0 and 1 are registered. The call still returns an operation that can be read,
    // already done and marked as failed, so a loop waiting on isDone ends at once.
    auto bad = SceneManager::LoadSceneAsync(7);
    EXPECT_TRUE(bad->isDone && bad->failed);
    EXPECT_TRUE(log.Contains("scene 7 is not in the build"));
}

// What BuildDue names is what the next frame builds, also with a load asked for while an
// asynchronous one is under way.
TEST_F(LifecycleTest, BuildDueNamesTheSceneTheNextFrameBuilds) {
    // The builders are empty because only the index of the active scene matters here.
    for (int i = 0; i < 3; ++i) SceneManager::Register(i, "S" + std::to_string(i), [] {});
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"nothing asked", [] {}},
        {"a load", [] { SceneManager::LoadScene(1); }},
        {"an asynchronous load under way", [] { SceneManager::LoadSceneAsync(1); }},
        {"a load during an asynchronous one", [] {
             SceneManager::LoadSceneAsync(1);
             SceneManager::LoadScene(2);
         }},
    };
    for (const auto& [name, ask] : cases) {
        SCOPED_TRACE(name);
        // An asynchronous load can outlast the single frame of its case. Without cancelling it, it
        // would finish during the next case and change that case's result. LoadNow then puts scene
        // 0 back as the common start.
        SceneManager::CancelLoads();
        SceneManager::LoadNow(0);
        ask();
        // Must be read before the frame, since the question is what that frame is going to build.
        const std::optional<int> due = SceneManager::BuildDue();
        Frames(1);
        // No case asks for scene 0, so an index still at 0 means that nothing was built and the
        // answer must have been empty. For "a load" the index becomes 1 and due must hold 1.
        EXPECT_EQ(due, SceneManager::activeIndex() != 0 ? std::optional<int>(SceneManager::activeIndex()) : std::nullopt);
    }
}

TEST_F(LifecycleTest, WorldTransformsComposeAndInvert) {
    Object& parent = CreateObject("p");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localRotation = 90;
    parent.transform.localScale = {2, 2, 1};
    Object& child = CreateObject("c", &parent);
    child.transform.localPosition = {5, 0, 0};
    // The local point (5, 0) is scaled by 2 to (10, 0), turned by 90 degrees to (0, 10) and moved
    // by (10, 0), which gives (10, 10). Another order of these steps would give another point.
    Vec3 w = child.transform.position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 10, 1e-4);
    // The world point goes back through the parent: (0, 0) minus (10, 0) is (-10, 0), turned back
    // it is (0, 10), and halved it is a local position of (0, 5).
    child.transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform.position().x, 0, 1e-4);
    EXPECT_NEAR(child.transform.position().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(child.transform.lossyScale().x, 2);
    // Leaving the parent must not move or resize the child, so its local values take over the
    // world values: position 0 and scale 2 instead of its own 1.
    child.transform.SetParent(nullptr);
    EXPECT_NEAR(child.transform.localPosition.x, 0, 1e-4);
    EXPECT_FLOAT_EQ(child.transform.localScale.x, 2) << "world scale kept when re-parenting";
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// Marks every pass of one kind it sees, and runs `hook` once from the next one.
class Hook : public Component {
public:
    explicit Hook(bool fixed) : fixed_(fixed) {}
    void Update() override { Run(false); }
    void FixedUpdate() override { Run(true); }

    // Empty both before a test sets it and after it has run. An empty one is skipped, while the
    // pass is still logged.
    std::function<void()> hook;

private:
    // Both callbacks come here with their kind, and the one that was not asked for is ignored. The
    // line is logged before the hook runs, so it stands ahead of everything the hook brings about.
    void Run(bool fixed) {
        if (fixed != fixed_) return;
        g_calls.push_back(fixed ? "hook.fixed" : "hook.update");
        // The member is emptied before the call, so the function runs once, and a pass entered
        // from inside it would not run it again.
        if (auto h = std::exchange(hook, nullptr)) h();
    }
    bool fixed_;
};

// Overrides no callback, so it puts components into the scene that no pass has to call.
struct Inert : Component {};

TEST_F(LifecycleTest, ChangesMadeDuringAPassReachOnlyTheComponentsAfterTheCaller) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed steps" : "per-frame callbacks");
        // Removes the objects of the first round. Otherwise its probes would log in the second
        // round too.
        Runtime::ResetAll();
        g_calls.clear();
        // Long runs of pooled (inactive) objects between the actors, as in a late game.
        auto pooled = [](int n) {
            for (int i = 0; i < n; ++i) {
                Object& o = CreateObject("pooled");
                o.Add<Probe>("pooled");
                o.Add<Inert>();
                o.SetActive(false);
            }
        };
        // Order -1 puts it ahead of the hook in every pass, so enabling it from the hook comes too
        // late for the pass under way.
        Probe& early = CreateObject("early").Add<Probe>("early", -1);
        Object& hookObject = CreateObject("hook");
        hookObject.Add<Inert>();
        Hook& hook = hookObject.Add<Hook>(fixed);
        pooled(13);
        Probe& later = CreateObject("later").Add<Probe>("later");
        pooled(20);
        Probe& dropped = CreateObject("dropped").Add<Probe>("dropped");
        pooled(3);
        Object& gone = CreateObject("gone");
        gone.Add<Probe>("gone");
        pooled(9);
        Object& back = CreateObject("back");
        back.Add<Probe>("back");
        Object& destroyed = CreateObject("destroyed");
        destroyed.Add<Probe>("destroyed");
        pooled(5);
        // Lets everything start and run before the states are set, so that no probe but "fresh" is
        // new when the hook acts.
        Frames(2);
        early.SetEnabled(false);
        later.SetEnabled(false);
        back.SetActive(false);
        // Captures the locals by reference, which holds because the hook runs inside Frames below,
        // while they are still alive.
        hook.hook = [&] {
            early.SetEnabled(true);
            later.SetEnabled(true);
            dropped.SetEnabled(false);
            gone.SetActive(false);
            back.SetActive(true);
            destroyed.Destroy();
            CreateObject("fresh").Add<Probe>("fresh");
        };
        g_calls.clear();
        // Four frames leave room for two whole passes of either kind. At a sixtieth of a second
        // per frame and 0.02 s per fixed step, some frames have no fixed step.
        Frames(4);
        std::string kind = fixed ? ".fixed" : ".update";
        std::vector<std::string> passes;
        for (auto& c : g_calls)
            if (c.ends_with(kind)) passes.push_back(c.substr(0, c.size() - kind.size()));
        // Keeps two passes, four entries and then five. The minimum matters because resize alone
        // would pad a shorter list with empty strings.
        passes.resize(std::min<size_t>(passes.size(), 9));
        // In the first pass "early" has already been passed by, "dropped" and "gone" are off,
        // "destroyed" still runs because destruction waits, and "fresh" is not reached. The second
        // pass has "early" at its front and "fresh" at its end, without "destroyed".
        EXPECT_EQ(passes, (std::vector<std::string>{"hook", "later", "back", "destroyed",  // same pass
                                                    "early", "hook", "later", "back", "fresh"}));
    }
}

TEST_F(LifecycleTest, DestroyingTwiceOrAChildWithItsParentIsSafe) {
    Object& parent = CreateObject("p");
    Object& child = CreateObject("c", &parent);
    child.Add<Probe>("c");
    // The child is marked by itself and again through its parent, and the parent is marked twice.
    // All of it is settled in the one frame below, and the child still gets a single destroy
    // callback.
    child.Destroy();
    parent.Destroy();
    parent.Destroy();
    Frames(1);
    EXPECT_EQ(Scene::Live().Find("p"), nullptr);
    EXPECT_EQ(Scene::Live().objectCount(), 0u);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.destroy"), 1);
}

TEST_F(LifecycleTest, DestroyingManyInOneFrameLeavesTheSurvivorsInTheirOrder) {
    // Siblings and roots destroyed together leave their lists in one pass: what stays keeps its
    // order and its sibling index, and what went is nowhere to be found.
    Object& holder = CreateObject("holder");
    std::vector<Object*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(&CreateObject("k" + std::to_string(i), &holder));
    // Hangs below "k3", which is destroyed further down, so it must go along although nobody
    // destroys it by name.
    Object& grandchild = CreateObject("g", kids[3]);
    grandchild.Add<Probe>("g");
    std::vector<Object*> roots;
    for (int i = 0; i < 4; ++i) roots.push_back(&CreateObject("r" + std::to_string(i)));
    Frames(1);
    // Takes one child that stands alone and two that are neighbours. After the next frame the
    // pointers to these three must not be used again; the checks below use only kids[5].
    for (int i : {1, 3, 4}) kids[static_cast<size_t>(i)]->Destroy();
    roots[0]->Destroy();
    roots[2]->Destroy();
    Frames(1);
    std::vector<std::string> left;
    for (Transform* t : holder.transform.children()) left.push_back(t->object().name);
    EXPECT_EQ(left, (std::vector<std::string>{"k0", "k2", "k5"}));
    // Its index was 5, and three siblings before it have gone, so it is now 2.
    EXPECT_EQ(kids[5]->transform.GetSiblingIndex(), 2);
    std::vector<std::string> rootNames;
    for (Object* r : Scene::Live().roots()) rootNames.push_back(r->name);
    EXPECT_EQ(rootNames, (std::vector<std::string>{"holder", "r1", "r3"}));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "g.destroy"), 1);
    EXPECT_EQ(Scene::Live().Find("g"), nullptr);
    // What remains is "holder", "k0", "k2", "k5", "r1" and "r3".
    EXPECT_EQ(Scene::Live().objectCount(), 6u);
}

}  // namespace
}  // namespace mw
