/*
 * Checks how templates and live scene objects become new objects in the scene, and what the copies
 * share with their source. Assets turns a path into a cached template, a TemplateRef adds a check
 * of the root's class, and Instantiate builds the object tree, applies fields, points internal
 * references at the new objects and runs the creation hooks of active ones before it returns. The
 * tests act on the fixture's runtime and on the asset caches, so Assets::Clear changes what later
 * loads return.
 */
#include "engine/assets/Instantiate.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/Probes.hpp"

namespace engine::testing {
namespace {

using InstantiateTest = AssetsTest;

// The index counts direct children only, so deeper objects take nested calls, as in
// ChildOf(ChildOf(root, 0), 0).
SceneObject& ChildOf(const SceneObject& o, int index) { return o.transform().GetChild(index)->sceneObject(); }

TEST_F(InstantiateTest, TemplatesAreParsedOnce) {
    auto first = Assets::LoadTemplate("Templates/Probe/Linked");
    auto second = Assets::LoadTemplate("Templates/Probe/Linked");
    // The second load must hand back the very template of the first, not an equal one parsed
    // again.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->file(), "Templates/Probe/Linked.template.json");
    EXPECT_EQ(first->objectCount(), 3u);
    EXPECT_TRUE(first->RootHas<ProbeBehaviour>());
    // Base classes count as a match: the root's ProbeBehaviour is also a Behaviour.
    EXPECT_TRUE(first->RootHas<Behaviour>());
    EXPECT_FALSE(first->RootHas<ProbeMarker>());
}

TEST_F(InstantiateTest, ReferencesPointIntoTheirOwnCopy) {
    auto tpl = Assets::LoadTemplate("Templates/Probe/Linked");
    SceneObject& a = Instantiate(*tpl);
    SceneObject& b = Instantiate(*tpl);
    // Two copies are needed, since with one a reference shared between copies would go unnoticed.
    // The expected addresses come from walking each copy's own transforms, from root to child to
    // point.
    for (SceneObject* root : {&a, &b}) {
        SceneObject& child = ChildOf(*root, 0);
        SceneObject& point = ChildOf(child, 0);
        auto* rootProbe = root->GetComponent<ProbeBehaviour>();
        auto* childProbe = child.GetComponent<ProbeBehaviour>();
        ASSERT_NE(rootProbe, nullptr);
        ASSERT_NE(childProbe, nullptr);
        EXPECT_EQ(rootProbe->target(), &child);
        EXPECT_EQ(rootProbe->peer(), childProbe);
        EXPECT_EQ(childProbe->peer(), rootProbe);
        EXPECT_EQ(rootProbe->point(), &point.transform());
        ASSERT_EQ(rootProbe->list().size(), 3u);
        EXPECT_EQ(rootProbe->list()[0].Get(), &child);
        // The null entry keeps its place; dropping it would shift the root from index 2 to 1.
        EXPECT_FALSE(rootProbe->list()[1]);
        EXPECT_EQ(rootProbe->list()[2].Get(), root);
        EXPECT_FLOAT_EQ(rootProbe->speed(), 2.5f);
    }
    EXPECT_NE(a.GetComponent<ProbeBehaviour>()->target(), b.GetComponent<ProbeBehaviour>()->target());
}

TEST_F(InstantiateTest, CreationHooksRunBeforeInstantiateReturnsWithFieldsApplied) {
    auto* probe = Instantiate(TemplateRef<ProbeBehaviour>::Load("Templates/Probe/Linked"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->createdCount, 1);
    EXPECT_EQ(probe->enabledCount, 1);
    // The two AtCreation members hold what the hook saw, so these checks fail if fields or
    // references are set after it has run.
    EXPECT_FLOAT_EQ(probe->speedAtCreation, 2.5f);
    EXPECT_TRUE(probe->targetAtCreation);
    EXPECT_EQ(probe->peer()->createdCount, 1);
}

TEST_F(InstantiateTest, InactiveObjectsGetTheirHookAtFirstActivation) {
    SceneObject& root = Instantiate(*Assets::LoadTemplate("Templates/Probe/Linked"));
    SceneObject& point = ChildOf(ChildOf(root, 0), 0);
    EXPECT_FALSE(point.activeSelf());
    // Two components on this object match ProbeBehaviour. This lookup yields the enabled one,
    // whose enabledCount reaches 1 below, while that of the derived one stays 0.
    auto* probe = point.GetComponent<ProbeBehaviour>();
    auto* derived = point.GetComponent<ProbeDerived>();
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(probe->createdCount, 0);
    EXPECT_EQ(derived->createdCount, 0);
    // A derived class gets its base's fields too; enabled: false is kept.
    EXPECT_EQ(derived->_extra, 7);
    EXPECT_FLOAT_EQ(derived->speed(), 4.0f);
    EXPECT_FALSE(derived->enabled());

    // Activation runs the creation hook of both components, but the enable hook only of the one
    // that is enabled.
    point.SetActive(true);
    EXPECT_EQ(probe->createdCount, 1);
    EXPECT_EQ(probe->enabledCount, 1);
    EXPECT_EQ(derived->createdCount, 1);
    EXPECT_EQ(derived->enabledCount, 0);
}

TEST_F(InstantiateTest, TheCopyKeepsTheTemplatesLocalPoseUnderItsParent) {
    SceneObject& holder = runtime.CreateObject("Holder");
    // The holder is moved so that local and world position differ: the root's local x of 1 becomes
    // 10 + 1 = 11 in the world.
    holder.transform().SetPosition({10, 0, 0});
    SceneObject& root = Instantiate(*Assets::LoadTemplate("Templates/Probe/Linked"), &holder.transform());
    EXPECT_EQ(root.name(), "Linked");
    EXPECT_EQ(ChildOf(root, 0).name(), "Child");
    EXPECT_EQ(root.transform().parent(), &holder.transform());
    EXPECT_EQ(root.transform().localPosition(), Vector3(1, 2, 0));
    EXPECT_NEAR(root.transform().localEulerAngles().z, 30.0f, 1e-3);
    EXPECT_EQ(root.transform().localScale(), Vector3(1, -1, 1));
    EXPECT_EQ(root.layer(), 5);
    EXPECT_NEAR(root.transform().position().x, 11.0f, 1e-5);
}

TEST_F(InstantiateTest, AWorldPoseFormPlacesTheRoot) {
    SceneObject& holder = runtime.CreateObject("Holder");
    holder.transform().SetPositionAndRotation({3, 4, 0}, Quaternion::Euler(0, 0, 90));
    // The pose given here is in world space even with a parent. Taken as local under a holder
    // turned by 90 degrees, the 45 would end up as 135 in the world. Only position and rotation
    // are replaced; the scale still comes from the template.
    auto* probe = Instantiate(TemplateRef<ProbeBehaviour>::Load("Templates/Probe/Linked"), Vector3(-2, 1, 0),
                              Quaternion::Euler(0, 0, 45), &holder.transform());
    Transform& t = probe->transform();
    EXPECT_EQ(t.parent(), &holder.transform());
    EXPECT_NEAR(t.position().x, -2.0f, 1e-4);
    EXPECT_NEAR(t.position().y, 1.0f, 1e-4);
    EXPECT_NEAR(t.eulerAngles().z, 45.0f, 1e-3);
    EXPECT_EQ(t.localScale(), Vector3(1, -1, 1));
}

TEST_F(InstantiateTest, TypedReferencesCheckTheRootClass) {
    // The class is checked on loading, before anything is built, so a wrong reference fails where
    // it is read and not at a later spawn.
    EXPECT_THROW(TemplateRef<ProbeMarker>::Load("Templates/Probe/Linked"), AssetError);
    SceneObject* plain = Instantiate(TemplateRef<SceneObject>::Load("Templates/Probe/Plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<ProbeMarker>()->_value, 4);
    // An empty reference is a mistake of the caller and not a bad asset, hence the different
    // exception type.
    EXPECT_THROW(Instantiate(TemplateRef<ProbeMarker>()), std::invalid_argument);
}

TEST_F(InstantiateTest, ATemplateMayReferToItself) {
    auto* spawner = Instantiate(TemplateRef<ProbeSpawner>::Load("Templates/Probe/Spawner"));
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->_template);
    auto* second = Instantiate(spawner->_template);
    ASSERT_NE(second, nullptr);
    // The reference inside the second copy is the same asset again, so spawning can go on from
    // copy to copy without a new template each time.
    EXPECT_EQ(second->_template, spawner->_template);
}

// Values read once per template must follow the caches: a template kept
// across Clear reads its references again, and a template that names itself
// is freed once the caches and its copies let go of it.
TEST_F(InstantiateTest, ReadOnceValuesFollowTheAssetCaches) {
    // This handle is held on purpose: it keeps the template alive after Clear has dropped it from
    // the cache.
    auto old = TemplateRef<ProbeSpawner>::Load("Templates/Probe/Spawner");
    auto* before = Instantiate(old);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->_template, old);

    Assets::Clear();
    auto fresh = TemplateRef<ProbeSpawner>::Load("Templates/Probe/Spawner");
    ASSERT_NE(fresh, old);
    auto* after = Instantiate(old);
    ASSERT_NE(after, nullptr);
    // The path inside old is looked up again after Clear, so its new copy refers to the newly
    // cached asset. Had the first result been kept, this would still be old.
    EXPECT_EQ(after->_template, fresh);
    EXPECT_EQ(Instantiate(fresh)->_template, fresh);

    // Weak pointers watch both assets without keeping them alive. The strong holders then go in
    // turn: first the local handles, then the object of before, whose _template still held old.
    std::weak_ptr<const TemplateAsset> oldAsset = old.shared(), freshAsset = fresh.shared();
    old = {};
    fresh = {};
    runtime.DestroyImmediate(before->sceneObject());
    EXPECT_TRUE(oldAsset.expired());
    // after and the copy made from fresh both hold fresh through _template, so they have to go
    // before the cache is its last holder.
    for (SceneObject* root : runtime.activeScene().GetRootObjects()) runtime.DestroyImmediate(*root);
    EXPECT_FALSE(freshAsset.expired());  // still cached
    Assets::Clear();
    EXPECT_TRUE(freshAsset.expired());
}

TEST_F(InstantiateTest, CloningCopiesFieldsAndRemapsReferencesInsideTheCopy) {
    // Stays outside the tree of a, for the case where a reference must not be remapped.
    SceneObject& outside = runtime.CreateObject("Outside");
    auto* outsideProbe = outside.AddComponent<ProbeBehaviour>();

    SceneObject& a = runtime.CreateObject("A");
    SceneObject& b = runtime.CreateObject("B", &a.transform());
    b.transform().SetLocalPosition({0, 3, 0});
    b.SetLayer(7);
    auto* marker = b.AddComponent<ProbeMarker>();
    marker->_value = 7;
    auto* probe = a.AddComponent<ProbeBehaviour>();
    // Mixes both cases: the object and the transform lie inside the copied tree, the peer outside
    // it.
    probe->Set(6, &b, outsideProbe, &b.transform());
    probe->SetEnabled(false);

    SceneObject& copy = Instantiate(a);
    EXPECT_NE(&copy, &a);
    EXPECT_EQ(copy.name(), "A");
    ASSERT_EQ(copy.transform().childCount(), 1);
    SceneObject& copyB = ChildOf(copy, 0);
    EXPECT_EQ(copyB.name(), "B");
    EXPECT_EQ(copyB.layer(), 7);
    EXPECT_EQ(copyB.transform().localPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(copyB.GetComponent<ProbeMarker>()->_value, 7);

    auto* copyProbe = copy.GetComponent<ProbeBehaviour>();
    ASSERT_NE(copyProbe, nullptr);
    EXPECT_FLOAT_EQ(copyProbe->speed(), 6.0f);
    EXPECT_EQ(copyProbe->target(), &copyB);  // inside: the copy's own
    EXPECT_EQ(copyProbe->point(), &copyB.transform());
    EXPECT_EQ(copyProbe->peer(), outsideProbe);  // outside: the same object
    EXPECT_FALSE(copyProbe->enabled());
    // Being disabled does not hold back the creation hook; the inactive objects in the tests above
    // do have to wait for it.
    EXPECT_EQ(copyProbe->createdCount, 1);
    // The original is untouched.
    EXPECT_EQ(probe->target(), &b);
}

TEST_F(InstantiateTest, CloningAComponentReturnsTheCopysCounterpart) {
    SceneObject& holder = runtime.CreateObject("Holder");
    SceneObject& original = Instantiate(*Assets::LoadTemplate("Templates/Probe/Linked"));
    SceneObject& child = ChildOf(original, 0);
    auto* childProbe = child.GetComponent<ProbeBehaviour>();

    // Passing a component copies its object with everything below it and returns the matching
    // component of the copy. Objects above it, here the original root, are not copied.
    ProbeBehaviour* copy = Instantiate(*childProbe, &holder.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, childProbe);
    EXPECT_EQ(copy->sceneObject().name(), "Child");
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    // Its peer was the original root, outside the copied branch: kept.
    EXPECT_EQ(copy->peer(), original.GetComponent<ProbeBehaviour>());
    // The inactive grandchild came along, still waiting for its hook.
    SceneObject& point = ChildOf(copy->sceneObject(), 0);
    EXPECT_FALSE(point.activeSelf());
    EXPECT_EQ(point.GetComponent<ProbeDerived>()->_extra, 7);
    EXPECT_EQ(point.GetComponent<ProbeBehaviour>()->createdCount, 0);
}

TEST_F(InstantiateTest, CloningAnUnregisteredComponentIsAnError) {
    SceneObject& o = runtime.CreateObject("Odd");
    o.AddComponent<ProbeUnregistered>();
    // Counted once Odd exists, so the comparison at the end shows that a failed clone leaves no
    // half-built object in the scene.
    std::size_t before = runtime.activeScene().objectCount();
    try {
        Instantiate(o);
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("ProbeUnregistered"), std::string::npos) << e.what();
    }
    EXPECT_EQ(runtime.activeScene().objectCount(), before);
}

TEST_F(InstantiateTest, RegisteringANameTwiceIsAnErrorButTheSameClassIsNot) {
    class ClashA : public Component {};
    class ClashB : public Component {};
    const RegisteredType& first = ComponentRegistry::Register<ClashA>("ProbeClash");
    // Name and class pair one to one. Repeating the same pair returns the existing entry, so
    // registering again does no harm, while a second class for the name or a second name for the
    // class throws.
    EXPECT_EQ(&ComponentRegistry::Register<ClashA>("ProbeClash"), &first);
    EXPECT_THROW(ComponentRegistry::Register<ClashB>("ProbeClash"), std::logic_error);
    EXPECT_THROW(ComponentRegistry::Register<ClashA>("ProbeClashAlias"), std::logic_error);
    // The refused calls must leave no trace: the name still leads to the first entry, and ClashB
    // has none.
    EXPECT_EQ(ComponentRegistry::Find("ProbeClash"), &first);
    EXPECT_EQ(ComponentRegistry::Find<ClashB>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
