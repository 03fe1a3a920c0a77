/*
 * Turns data values into field values and records a fault, with object and field path, for each
 * one that does not fit. A class's Fields calls the reader once per field; that notes the name,
 * marks it as current with Enter, and lets ReadAny pick one of the detail functions below. Range
 * checks and the report of unknown keys come after the fields are read, because they rely on what
 * was read and asked for. References to other objects are only queued in the load context, to be
 * bound later. A fault clears ok() but does not stop the reading, so one pass can report several.
 */
#include "engine/data/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/data/NearestName.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

FieldReader::FieldReader(DataNode source, LoadContext& ctx, std::string objectPath, std::string fieldPrefix,
                         SceneObject* object, SceneObject* base)
    : source_(source), ctx_(ctx), objectPath_(std::move(objectPath)), prefix_(std::move(fieldPrefix)),
      fieldBuilt_(false), object_(object), base_(base) {}

// Built on first request after Enter or Leave and then cached: prefix "body" and name "mass" give
// "body.mass". The returned reference is to that cache, so copy it if it must outlast the current
// field.
const std::string& FieldReader::fieldPath() const {
    if (!fieldBuilt_) {
        if (!name_)
            field_ = prefix_;
        else if (prefix_.empty())
            field_ = name_;
        else
            field_.assign(prefix_).append(".").append(name_);
        fieldBuilt_ = true;
    }
    return field_;
}

// Nothing sets ok_ back to true, so one fault marks the whole reader as failed.
void FieldReader::Fail(const std::string& message) {
    ok_ = false;
    ctx_.Error(objectPath_, fieldPath(), message);
}

void FieldReader::Warn(const std::string& message) { ctx_.Warning(objectPath_, fieldPath(), message); }

void FieldReader::Expected(const std::string& what, DataNode found) {
    Fail("expected " + what + ", found " + found.Describe());
}

std::vector<std::string> FieldReader::DeclaredNames() const {
    std::vector<std::string> names;
    // Compares the text, not the pointers, so a name asked for twice is listed once, at its first
    // place.
    for (const char* n : declared_)
        if (std::find(names.begin(), names.end(), n) == names.end()) names.emplace_back(n);
    return names;
}

// Call this once all fields have been visited; a field not yet asked for would be reported as
// unknown.
int FieldReader::ReportUnknownKeys(std::initializer_list<std::string_view> ignore) {
    const std::vector<std::string> unknown = UnusedKeys(ignore);
    if (unknown.empty()) return 0;
    const std::vector<std::string> known = DeclaredNames();
    for (const std::string& key : unknown) {
        // The key stands in as the current field so that the fault's path ends in it. Enter keeps
        // only the pointer, which stays valid because the list of unknown keys outlives the
        // matching Leave.
        const char* outer = Enter(key.c_str());
        Fail("unknown field" + DidYouMean(key, known));
        Leave(outer);
    }
    return static_cast<int>(unknown.size());
}

std::vector<std::string> FieldReader::UnusedKeys(std::initializer_list<std::string_view> ignore) const {
    // A key was asked for exactly when its value was handed out.
    std::vector<std::string> out;
    for (const DataNode::Entry& e : source_.Entries()) {
        // Nodes are equal when they view the same value in the document, not when contents match,
        // so two keys that both hold 1 are still told apart.
        if (std::find(consumed_.begin(), consumed_.end(), e.value) != consumed_.end()) continue;
        if (std::find(ignore.begin(), ignore.end(), e.key) != ignore.end()) continue;
        out.emplace_back(e.key);
    }
    return out;
}

namespace {
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

// A key missing from the data is never a fault, even if the field's default lies outside the
// range. Both limits are allowed values.
void FieldReader::Within(const char* name, const float& value, float lo, float hi) {
    if ((value >= lo && value <= hi) || !source_.Member(name).Exists()) return;
    const char* outer = Enter(name);
    Fail(Number(value) + " is outside the range " + Number(lo) + " .. " + Number(hi));
    Leave(outer);
}

// Stops at the first component out of range, so a vector gives at most one fault. The scalar
// overload repeats the test and looks up whether the key is present.
void FieldReader::Within(const char* name, const Vector3& value, float lo, float hi) {
    for (int i = 0; i < 3; ++i)
        if (!(value[i] >= lo && value[i] <= hi)) return Within(name, value[i], lo, hi);
}

// Likewise one fault at most for the whole list, quoting the first number that is out of range.
void FieldReader::Within(const char* name, const std::vector<Vector3>& points, float lo, float hi) {
    for (const Vector3& p : points)
        for (int i = 0; i < 3; ++i)
            if (!(p[i] >= lo && p[i] <= hi)) return Within(name, p[i], lo, hi);
}

namespace detail {

// A double that is finite can still be too large for a float (1e39 becomes inf).
static bool FitsFloat(double d) { return std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max(); }

// On failure the field keeps the value it had. The check comes before the cast, as a double beyond
// float's range cannot be converted meaningfully.
bool ReadFloat(FieldReader& r, DataNode j, float& out) {
    if (!j.IsNumber()) return r.Expected("a number", j), false;
    const double d = j.Number();
    if (!FitsFloat(d)) return r.Expected("a number within the range of a float", j), false;
    out = static_cast<float>(d);
    return true;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// With colour set, out must have room for four floats whatever the data's form, since the text
// form and the three-number list both fill in alpha.
bool ReadVec(FieldReader& r, DataNode j, float* out, int n, bool colour) {
    if (colour && j.IsString()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string s = j.String();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so "#RRGGBB" is opaque.
            float v[4] = {0, 0, 0, 1};
            // Each step of 2 reads one digit pair after the '#'. For "#FF8000", i = 0, 2, 4 gives
            // 255/255 = 1, 128/255 = about 0.5 and 0; at i = 6 the loop ends and alpha keeps its
            // 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) return r.Expected("a colour \"#RRGGBB[AA]\"", j), false;
                v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            // Copied only once every digit has parsed, so a bad digit leaves the field unchanged.
            for (int i = 0; i < 4; ++i) out[i] = v[i];
            return true;
        }
        return r.Expected("a colour \"#RRGGBB[AA]\"", j), false;
    }
    // A colour may be given as three numbers; other vectors need exactly n.
    const bool alphaOptional = colour && j.IsArray() && j.Size() == 3;
    if (!j.IsArray() || (j.Size() != static_cast<size_t>(n) && !alphaOptional))
        return r.Expected("a list of " + std::to_string(n) + " numbers", j), false;
    for (size_t i = 0; i < j.Size(); ++i) {
        const DataNode e = j[i];
        if (!e.IsNumber())
            return r.Expected("a list of " + std::to_string(n) + " numbers", j), false;
        const double d = e.Number();
        if (!FitsFloat(d)) return r.Expected("numbers within the range of a float", e), false;
        out[i] = static_cast<float>(d);
    }
    if (alphaOptional) out[3] = 1.f;
    return true;
}

// Data gives a rotation as three Euler angles, not as four quaternion numbers.
bool ReadQuat(FieldReader& r, DataNode j, Quaternion& out) {
    Vector3 e;
    if (!ReadVec(r, j, &e[0], 3, false)) return false;
    out = EulerToQuat(e);
    return true;
}

// Accepts the bits as an integer, one layer name, or a list of names. Names for layers 0 and 3
// give 1 | 8 = 9, and an empty list gives 0.
bool ReadLayerMask(FieldReader& r, DataNode j, LayerMask& out) {
    if (j.IsInteger()) {
        out.value = static_cast<uint32_t>(j.Integer());
        return true;
    }
    auto one = [&](DataNode n, uint32_t& bits) {
        if (!n.IsString()) return r.Expected("layer names", n), false;
        const std::string name = n.String();
        const int l = LayerMask::NameToLayer(name);
        // A negative index means the name is unknown; it must be caught before the shift below,
        // which is undefined for negative counts.
        if (l < 0) return r.Fail("unknown layer \"" + name + "\"" + DidYouMean(name, ProjectSettings::Get().LayerNames())), false;
        bits |= 1u << l;
        return true;
    };
    uint32_t bits = 0;
    if (j.IsString()) {
        if (!one(j, bits)) return false;
    } else if (j.IsArray()) {
        for (size_t i = 0; i < j.Size(); ++i)
            if (!one(j[i], bits)) return false;
    } else {
        return r.Expected("a list of layer names", j), false;
    }
    // Reached only when every name was found, so one unknown name leaves the old mask in place.
    out.value = bits;
    return true;
}

// Stores the paths as they are now, because the reader will have moved on to other fields when the
// reference is bound. The bind made in ReadAny holds the field's address, so the field must stay
// where it is until then.
void AddPendingRef(FieldReader& r, const std::string& path, std::function<bool(SceneObject*)> bind) {
    r.context().refs.push_back(
        {r.base(), path, r.objectPath(), r.fieldPath(), std::move(bind), r.object(), r.context().file});
}

SceneObject* ComponentObject(Component* c) { return c ? &c->gameObject() : nullptr; }

// Suggestions come from the running world's templates; with no current world the fault is still
// recorded, just without one.
void NoSuchTemplate(FieldReader& r, const std::string& name) {
    ObjectWorld* w = ObjectWorld::Current();
    r.Fail("no template named \"" + name + "\"" + (w ? DidYouMean(name, w->templates().Names()) : std::string()));
}

} // namespace detail
} // namespace engine
