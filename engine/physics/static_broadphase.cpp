#include "engine/physics/static_broadphase.h"

#include <new>

namespace engine::physics {

namespace {

// Pairs the new proxy with every leaf of a tree its box touches.
struct PairWithLeaves : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    btDbvtProxy* proxy;
    PairWithLeaves(btDbvtBroadphase& b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == proxy) return;
        broadphase.m_paircache->addOverlappingPair(proxy, other);
        ++broadphase.m_newpairs;
    }
};

}  // namespace

btBroadphaseProxy* StaticAwareBroadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max,
                                                      int shape_type, void* user, int group, int mask,
                                                      btDispatcher* dispatcher) {
    if (!(group & resting_groups_) || m_deferedcollide)
        return btDbvtBroadphase::createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
    // As Bullet files an object that has rested for a while: in the resting
    // tree (m_sets[1]), on the resting stage list.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabb_min, aabb_max, user, group, mask);
    const btDbvtVolume box = btDbvtVolume::FromMM(aabb_min, aabb_max);
    proxy->stage = STAGECOUNT;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_sets[1].insert(box, proxy);
    proxy->links[0] = nullptr;
    proxy->links[1] = m_stageRoots[STAGECOUNT];
    if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
    m_stageRoots[STAGECOUNT] = proxy;
    m_fixedleft = m_sets[1].m_leaves;  // the resting tree is tidied over the next frames
    // Whatever rests never pairs with another resting static object; bodies
    // that went to sleep in the resting tree find it again when they wake.
    PairWithLeaves pair(*this, proxy);
    m_sets[0].collideTV(m_sets[0].m_root, box, pair);
    return proxy;
}

}  // namespace engine::physics
