#pragma once
#include <functional>

namespace toolkit {

using Callback = std::function<void()>;

// Projections taken by the list functions (ListExt).
template <class T, class O>
using TypeExtract = std::function<O(const T&)>;

template <class T>
using FloatExtract = std::function<float(const T&)>;

} // namespace toolkit
