#pragma once
#include <cassert>

// A rule of the engine's lifecycle contract broken by its caller: debug builds stop
// here; release builds do what the contract says of the case (refuse it, as a rule).
#define SKY_CONTRACT(condition, rule) assert((condition) && rule)
