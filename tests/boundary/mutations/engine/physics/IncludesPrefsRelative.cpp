// A sibling system, through a relative path.
// expect: reaches engine/prefs/PlayerPrefs.h, of engine/prefs (rank 300): engine/physics (rank 300) includes only lower ranks
#include "../prefs/PlayerPrefs.h"
