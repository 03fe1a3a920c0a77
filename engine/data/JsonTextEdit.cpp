#include "engine/data/JsonTextEdit.h"

#include <vector>

#include "engine/data/JsonFormat.h"

namespace engine {

namespace {

// Where each value of a document lies in its text.
struct Span {
    size_t begin = 0, end = 0;  // the value's own text
    char kind = 's';            // 'o' object, 'a' list, 's' anything else
    size_t close = 0;           // of an object or a list: where its closing bracket is
    // Of an object: each member's key text (with quotes) and the key it reads as; of both,
    // the text before each member or element, after the opening bracket or the comma.
    struct Member {
        size_t leadBegin = 0, keyBegin = 0, keyEnd = 0;
        std::string key;
    };
    std::vector<Member> members;
    std::vector<Span> children;
};

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Scanner {
public:
    explicit Scanner(const std::string& text) : t_(text) {}

    void SkipSpace() {
        while (at_ < t_.size() && Space(t_[at_])) ++at_;
    }
    size_t at() const { return at_; }

    // The text parses (the caller made sure), so the scan takes the grammar on trust.
    Span Value() {
        SkipSpace();
        Span s;
        s.begin = at_;
        const char c = at_ < t_.size() ? t_[at_] : '\0';
        if (c == '{' || c == '[') {
            s.kind = c == '{' ? 'o' : 'a';
            const char closing = c == '{' ? '}' : ']';
            ++at_;
            for (;;) {
                Span::Member m;
                m.leadBegin = at_;
                SkipSpace();
                if (at_ >= t_.size() || t_[at_] == closing) break;
                if (s.kind == 'o') {
                    m.keyBegin = at_;
                    String();
                    m.keyEnd = at_;
                    m.key = Json::parse(t_.substr(m.keyBegin, m.keyEnd - m.keyBegin), nullptr, false).get<std::string>();
                    SkipSpace();
                    ++at_;  // ':'
                }
                s.members.push_back(std::move(m));
                s.children.push_back(Value());
                SkipSpace();
                if (at_ < t_.size() && t_[at_] == ',') ++at_;
            }
            s.close = at_;
            ++at_;
        } else if (c == '"') {
            String();
        } else {
            while (at_ < t_.size() && !Space(t_[at_]) && t_[at_] != ',' && t_[at_] != ']' && t_[at_] != '}') ++at_;
        }
        s.end = at_;
        return s;
    }

private:
    void String() {
        ++at_;
        while (at_ < t_.size() && t_[at_] != '"') at_ += t_[at_] == '\\' ? 2 : 1;
        ++at_;
    }

    const std::string& t_;
    size_t at_ = 0;
};

class Patcher {
public:
    explicit Patcher(const std::string& text) : t_(text) {}

    std::string Patch(const Span& s, const OrderedJson& before, const OrderedJson& after) const {
        if (before == after) return Text(s.begin, s.end);
        if (s.kind == 'o' && after.is_object() && !s.members.empty()) return PatchObject(s, before, after);
        if (s.kind == 'a' && after.is_array() && !s.children.empty()) return PatchList(s, before, after);
        return Fresh(after, s.begin);
    }

private:
    std::string Text(size_t from, size_t to) const { return t_.substr(from, to - from); }

    // Spaces that start the line holding `pos`, and the columns from there to `pos`.
    size_t LineStart(size_t pos) const {
        const size_t nl = t_.rfind('\n', pos == 0 ? 0 : pos - 1);
        return nl == std::string::npos || pos == 0 ? 0 : nl + 1;
    }
    size_t Indent(size_t pos) const {
        size_t i = LineStart(pos);
        const size_t from = i;
        while (i < pos && (t_[i] == ' ' || t_[i] == '\t')) ++i;
        return i - from;
    }

    // A value made anew where `pos` is: on its line as FormatJson lays it out there.
    std::string Fresh(const OrderedJson& v, size_t pos) const {
        const size_t indent = Indent(pos);
        return FormatJsonAt(v, indent, pos - LineStart(pos) - indent);
    }
    // The same after a lead of the container (the text before a member or element): a
    // lead with a line break sets the indent; one without keeps the line.
    std::string FreshAfter(const OrderedJson& v, const std::string& lead, size_t linePos, size_t used) const {
        const size_t nl = lead.rfind('\n');
        if (nl != std::string::npos) return FormatJsonAt(v, lead.size() - nl - 1, used);
        const size_t indent = Indent(linePos);
        return FormatJsonAt(v, indent, linePos - LineStart(linePos) - indent + lead.size() + used);
    }

    std::string Lead(const Span& s, size_t i) const {
        const Span::Member& m = s.members[i];
        return Text(m.leadBegin, s.kind == 'o' ? m.keyBegin : s.children[i].begin);
    }
    // The lead of a new member at place `j`: that of the old one at its place, else the
    // last one's (a first lead after the bracket may differ from those after a comma).
    std::string LeadAt(const Span& s, size_t j) const {
        if (j < s.members.size()) return Lead(s, j);
        return Lead(s, s.members.size() >= 2 ? s.members.size() - 1 : 0);
    }
    std::string Closing(const Span& s) const { return Text(s.children.back().end, s.close); }

    std::string PatchObject(const Span& s, const OrderedJson& before, const OrderedJson& after) const {
        std::string out = "{";
        size_t j = 0;
        // How this object spells "key": value, from its first member.
        const Span::Member& first = s.members[0];
        const std::string colon = Text(first.keyEnd, s.children[0].begin);
        for (auto it = after.begin(); it != after.end(); ++it, ++j) {
            if (j) out += ",";
            size_t old = s.members.size();
            for (size_t i = 0; i < s.members.size(); ++i)
                if (s.members[i].key == it.key()) {
                    old = i;
                    break;
                }
            if (old < s.members.size() && before.contains(it.key())) {
                const Span::Member& m = s.members[old];
                // A member kept in its place keeps its lead; one that moved takes its new place's.
                out += (old == j ? Lead(s, old) : LeadAt(s, j)) + Text(m.keyBegin, s.children[old].begin) +
                       Patch(s.children[old], before[it.key()], it.value());
            } else {
                const std::string lead = LeadAt(s, j);
                const std::string key = OrderedJson(it.key()).dump() + colon;
                out += lead + key + FreshAfter(it.value(), lead, s.members[std::min(j, s.members.size() - 1)].leadBegin, key.size());
            }
        }
        return out + Closing(s) + "}";
    }

    static const OrderedJson* NameOf(const OrderedJson& v) {
        if (!v.is_object()) return nullptr;
        const auto it = v.find("name");
        return it != v.end() && it->is_string() ? &*it : nullptr;
    }

    std::string PatchList(const Span& s, const OrderedJson& before, const OrderedJson& after) const {
        const size_t n = s.children.size(), m = after.size();
        std::vector<bool> used(n, false);
        std::vector<size_t> from(m, n);  // the old element each new one is made from
        auto take = [&](size_t j, auto&& same) {
            if (j < n && !used[j] && same(j)) return used[j] = true, from[j] = j, true;
            for (size_t i = 0; i < n; ++i)
                if (!used[i] && same(i)) return used[i] = true, from[j] = i, true;
            return false;
        };
        for (size_t j = 0; j < m; ++j) take(j, [&](size_t i) { return i < before.size() && before[i] == after[j]; });
        for (size_t j = 0; j < m; ++j) {
            if (from[j] < n) continue;
            const OrderedJson* name = NameOf(after[j]);
            if (name) take(j, [&](size_t i) { const OrderedJson* o = NameOf(before[i]); return o && *o == *name; });
        }
        for (size_t j = 0; j < m; ++j)
            if (from[j] == n && j < n && !used[j] && before[j].type() == after[j].type() && !NameOf(before[j]) &&
                !NameOf(after[j]))
                used[j] = true, from[j] = j;
        std::string out = "[";
        for (size_t j = 0; j < m; ++j) {
            if (j) out += ",";
            const std::string lead = LeadAt(s, j);
            out += lead;
            if (from[j] < n)
                out += Patch(s.children[from[j]], before[from[j]], after[j]);
            else
                out += FreshAfter(after[j], lead, s.members[std::min(j, n - 1)].leadBegin, 0);
        }
        if (m == 0) return "[]";
        return out + Closing(s) + "]";
    }

    const std::string& t_;
};

} // namespace

std::string PatchJsonText(const std::string& text, const OrderedJson& before, const OrderedJson& after) {
    Scanner scan(text);
    const Span root = scan.Value();
    const std::string patched =
        text.substr(0, root.begin) + Patcher(text).Patch(root, before, after) + text.substr(root.end);
    // What the patch wrote must read as `after`; text it could not follow (keys given
    // twice) is written out whole instead.
    const OrderedJson check = OrderedJson::parse(patched, nullptr, false);
    if (check.is_discarded() || check != after) return FormatJson(after);
    return patched;
}

} // namespace engine
