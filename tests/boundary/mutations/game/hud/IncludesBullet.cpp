// Bullet by its long path under the system folder.
// expect: of bullet, which only engine/physics includes
#include <bullet/btBulletDynamicsCommon.h>
