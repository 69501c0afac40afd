#pragma once
// Bullet's dynamic AABB tree broadphase, told which objects never move on
// their own. Bullet files every new object in its "moving" tree and tests it
// against everything there, so N static colliders that overlap one another
// cost N²/2 overlap tests while a level is built, all of them refused later
// by the collision masks. Here static colliders and static triggers go
// straight into the tree of resting objects and are tested against the
// moving tree only: a static pile costs nothing, whatever its size.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

class StaticAwareBroadphase : public btDbvtBroadphase {
public:
    // Objects whose collision group is in `resting_groups` start at rest.
    explicit StaticAwareBroadphase(int resting_groups) : resting_groups_(resting_groups) {}

    btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type, void* user,
                                   int group, int mask, btDispatcher* dispatcher) override;

private:
    int resting_groups_;
};

}  // namespace engine::physics
