#pragma once
#include <string>

#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Two localized texts, one per line, put into this object's UI text (or 3D text)
// before the first frame.
class TwoLineLocText : public MonoValues {
public:
    void Start() override;

    template <class V>
    void Fields(V& v) {
        v("keyTop", keyTop);
        v("keyBottom", keyBottom);
    }

    std::string keyTop;
    std::string keyBottom;
};

} // namespace toolkit
