// The engine naming a test fixture.
// expect: reaches tests/support/TempDir.h, of tests, which nothing checked includes
#include "tests/support/TempDir.h"
