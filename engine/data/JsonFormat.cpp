/*
 * Lays JSON values out as text and tidies the numbers that go into them. FormatJson and
 * FormatJsonAt both hand their value to FormatInto, which recurses and tries each value on one
 * line before it breaks a list or an object up. JsonNumber and TidyFloats shape values, not
 * layout.
 */
#include "engine/data/JsonFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {

namespace {

// One line for whatever fits in kLineWidth columns, else one member per line.
constexpr size_t kLineWidth = 100;

std::string KeyText(const std::string& key) { return OrderedJson(key).dump() + ": "; }

std::string OneLine(const OrderedJson& j) {
    if (j.is_array()) {
        if (j.empty()) return "[]";
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + OneLine(j[i]);
        return s + "]";
    }
    if (j.is_object()) {
        if (j.empty()) return "{}";
        std::string s = "{ ";
        bool first = true;
        for (auto& [k, v] : j.items()) {
            s += (first ? "" : ", ") + KeyText(k) + OneLine(v);
            first = false;
        }
        return s + " }";
    }
    return j.dump();
}

void FormatInto(const OrderedJson& j, size_t indent, size_t used, std::string& out) {
    const std::string line = OneLine(j);
    // A plain value goes out whole however long it is, having no place to break. At indent 2 after
    // the key "position": (12 columns with its space) a list may take 86 columns; a comma after it
    // is not counted.
    if ((!j.is_array() && !j.is_object()) || indent + used + line.size() <= kLineWidth) {
        out += line;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (j.is_array()) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad;
            FormatInto(j[i], indent + 2, 0, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto& [k, v] : j.items()) {
        const std::string key = KeyText(k);
        out += pad + key;
        // The key has used part of the line already, so its width counts against the value; list
        // elements start at the indent and pass 0.
        FormatInto(v, indent + 2, key.size(), out);
        out += ++i < j.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}

} // namespace

std::string FormatJson(const OrderedJson& j) { return FormatJsonAt(j, 0, 0) + "\n"; }

std::string FormatJsonAt(const OrderedJson& j, size_t indent, size_t used) {
    std::string out;
    FormatInto(j, indent, used, out);
    return out;
}

OrderedJson JsonNumber(double d) {
    if (d == 0.0) return 0;
    // Below 1e15 a whole double fits int64_t exactly. NaN and the infinities fail the first test
    // and pass through unchanged.
    if (std::fabs(d) < 1e15 && std::floor(d) == d) return static_cast<int64_t>(d);
    return d;
}

OrderedJson TidyFloats(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: {
            OrderedJson o = OrderedJson::object();
            for (auto& [k, v] : j.items()) o[k] = TidyFloats(v);
            return o;
        }
        case Json::value_t::array: {
            OrderedJson a = OrderedJson::array();
            for (const Json& v : j) a.push_back(TidyFloats(v));
            return a;
        }
        case Json::value_t::number_float: {
            const double d = j.get<double>();
            if (!std::isfinite(d)) return nullptr;
            const float f = static_cast<float>(d);
            if (static_cast<double>(f) != d) return d;
            // The float's shortest decimal is read back as a double: 0.10000000149011612 narrows
            // to 0.1f, prints as "0.1" and returns as the double 0.1, which dumps as 0.1.
            return JsonNumber(std::strtod(fmt::format("{}", f).c_str(), nullptr));
        }
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer: return j.get<int64_t>();
        case Json::value_t::number_unsigned: return j.get<uint64_t>();
        default: return nullptr;
    }
}

} // namespace engine
