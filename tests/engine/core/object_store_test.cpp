// The store answers per-frame questions ("every canvas", "this object's
// rect") from lists and look-ups it keeps; these tests change the scene under
// them and check that the answers follow.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"

namespace {

struct Panel : engine::Component {};
struct Fancy : Panel {};  // found as a Panel too
struct Marker : engine::Component {};
// Not a component: found through a cross-cast.
struct Clickable {
    virtual ~Clickable() = default;
};
struct Button : engine::Component, Clickable {};

template <class T>
std::vector<std::string> names(const std::vector<T*>& v) {
    std::vector<std::string> out;
    for (auto* p : v) out.push_back(p->name());
    return out;
}

TEST(ObjectStoreTypeLists, FollowAddsRemovalsAndActivityInCreationOrder) {
    engine::Engine e;
    auto& a = e.create_object("A");
    a.add_component<Panel>();
    EXPECT_EQ(names(e.all<Panel>()), (std::vector<std::string>{"A"}));  // the list exists from here on
    auto& b = e.create_object("B");
    b.add_component<Fancy>();
    auto& c = e.objects().create_detached("C");
    c.add_component<Panel>();
    EXPECT_EQ(names(e.all<Panel>()), (std::vector<std::string>{"A", "B"}));  // not live yet
    e.objects().adopt(c);
    EXPECT_EQ(names(e.all<Panel>()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(e.all<Fancy>()), (std::vector<std::string>{"B"}));

    a.set_active(false);
    b.get_component<Fancy>()->set_enabled(false);
    EXPECT_EQ(names(e.all<Panel>()), (std::vector<std::string>{"C"}));
    EXPECT_EQ(e.first<Panel>(), c.get_component<Panel>());
    a.set_active(true);
    EXPECT_EQ(e.first<Panel>(), a.get_component<Panel>());

    e.destroy(*a.get_component<Panel>());
    EXPECT_EQ(names(e.all<Panel>()), (std::vector<std::string>{"C"}));  // marked: already gone from answers
    e.frame(1.0 / 60);
    EXPECT_EQ(names(e.all<Panel>()), (std::vector<std::string>{"C"}));
    e.destroy_immediate(c);
    EXPECT_TRUE(e.all<Panel>().empty());
    EXPECT_EQ(e.first<Marker>(), nullptr);
}

TEST(ObjectStoreTypeLists, InterfacesAreListedThroughCrossCasts) {
    engine::Engine e;
    auto& o = e.create_object("B");
    o.add_component<Button>();
    EXPECT_EQ(e.all<Clickable>().size(), 1u);
    e.create_object("B2").add_component<Button>();
    EXPECT_EQ(e.all<Clickable>().size(), 2u);
    EXPECT_EQ(e.first<Clickable>(), static_cast<Clickable*>(o.get_component<Button>()));
}

TEST(ObjectStoreLookups, GetComponentFollowsAddsAndDestruction) {
    engine::Engine e;
    auto& o = e.create_object("O");
    EXPECT_EQ(o.get_component<Marker>(), nullptr);  // "none" is remembered too...
    auto& m = o.add_component<Marker>();
    EXPECT_EQ(o.get_component<Marker>(), &m);  // ...and forgotten when one comes
    auto& f = o.add_component<Fancy>();
    EXPECT_EQ(o.get_component<Panel>(), &f);
    auto& p = o.add_component<Panel>();
    EXPECT_EQ(o.get_component<Panel>(), &f);  // still the first in attach order
    e.destroy(f);
    EXPECT_EQ(o.get_component<Panel>(), &p);  // marked for destruction: skipped at once
    e.frame(1.0 / 60);
    EXPECT_EQ(o.get_component<Panel>(), &p);
    EXPECT_EQ(o.get_component<Fancy>(), nullptr);

    // Built detached (the loader's way), then adopted.
    auto& d = e.objects().create_detached("D");
    EXPECT_EQ(d.get_component<Marker>(), nullptr);
    auto& dm = d.add_component<Marker>();
    EXPECT_EQ(d.get_component<Marker>(), &dm);
    e.objects().adopt(d);
    EXPECT_EQ(d.get_component<Marker>(), &dm);
    e.destroy(d);
    EXPECT_EQ(d.get_component<Marker>(), nullptr);
}

TEST(EngineModules, AreFoundAfterLaterAdds) {
    struct Alpha : engine::EngineModule {};
    struct Beta : engine::EngineModule {};
    engine::Engine e;
    auto& a = e.add_module<Alpha>();
    EXPECT_EQ(e.module<Beta>(), nullptr);
    auto& b = e.add_module<Beta>();
    EXPECT_EQ(e.module<Beta>(), &b);
    EXPECT_EQ(e.module<Alpha>(), &a);
}

}  // namespace
