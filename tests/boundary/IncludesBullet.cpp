/*
 * Needs Bullet's headers on the include path in order to compile.
 */
#include <btBulletDynamicsCommon.h>

btDiscreteDynamicsWorld* world = nullptr;
