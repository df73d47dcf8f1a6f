/*
 * Reads content files as text and finds the line a JSON pointer refers to, so that a message can
 * point into the file. A pointer carries no position, so JsonLine walks the raw text with a
 * Scanner, one token at a time, stepping over the values it does not need. The walk relies on the
 * text having parsed already and guards little beyond the end of the text. FieldName turns the
 * same tokens into a readable name.
 */
#include "content/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace content {

// Default stream formatting keeps six significant digits and drops trailing zeros: 20000 stays
// 20000, 1234567 prints as 1.23457e+06.
std::string Figure(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

bool ReadContentFile(const std::string& path, std::string& text) {
    std::ifstream in(path);
    // Only opening is checked, so an empty file succeeds with empty text.
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool ReadLayoutFile(const std::string& path, std::string& text, std::string& error) {
    if (ReadContentFile(path, text)) return true;
    error = "cannot read the layout " + path;
    return false;
}

namespace {
// "/pieces/3/width" gives "pieces", "3" and "width"; an empty pointer gives no tokens.
std::vector<std::string> Tokens(std::string_view pointer) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < pointer.size() && pointer[at] == '/') {
        const size_t next = pointer.find('/', at + 1);
        // With no further slash, npos as the length takes the rest, and npos in `at` then ends the
        // loop.
        out.emplace_back(pointer.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        at = next;
    }
    return out;
}

bool IsIndex(const std::string& token) {
    // An empty token would pass all_of, so it is ruled out first. The unsigned char matters
    // because isdigit is undefined for negative values.
    return !token.empty() &&
           std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Walks JSON text that is known to parse, keeping count of lines. Comments
// (which the settings files allow) are skipped like spaces.
class Scanner {
public:
    explicit Scanner(std::string_view text) : s_(text) {}
    int line() const { return line_; }
    bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool done() const { return i_ >= s_.size(); }
    void Next() { ++i_; }

    void Space() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i_;
            } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '*') {
                i_ += 2;
                while (i_ + 1 < s_.size() && !(s_[i_] == '*' && s_[i_ + 1] == '/')) line_ += s_[i_++] == '\n';
                // An unclosed comment leaves i_ past the end, which at() and done() both allow
                // for.
                i_ += 2;
            } else {
                break;
            }
        }
    }

    std::string String() {
        std::string out;
        ++i_;  // the opening quote
        while (i_ < s_.size() && s_[i_] != '"') {
            // Stepping over the backslash keeps an escaped quote from ending the string early.
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
            out += s_[i_++];
        }
        ++i_;
        return out;
    }

    // Past one value of any kind.
    void Value() {
        Space();
        if (at('{') || at('[')) {
            const bool object = at('{');
            const char close = object ? '}' : ']';
            ++i_;
            // Skipping space before each test lets at(close) see the bracket, also in an empty
            // object or list.
            for (Space(); !done() && !at(close); Space()) {
                if (object) {
                    String();
                    Space();
                    ++i_;  // ':'
                }
                // The nested call takes the inner commas and brackets, so this loop sees only its
                // own.
                Value();
                Space();
                if (at(',')) ++i_;
            }
            ++i_;
        } else if (at('"')) {
            String();
        } else {
            while (i_ < s_.size() && !std::strchr(",}] \t\r\n/", s_[i_])) ++i_;
        }
    }

private:
    std::string_view s_;
    size_t i_ = 0;
    int line_ = 1;
};
}  // namespace

std::string FieldName(const std::string& pointer) {
    std::string out;
    for (const std::string& t : Tokens(pointer)) {
        // No dot precedes the first name, and an index never gets one: "/2/id" gives "[2].id".
        if (IsIndex(t))
            out += "[" + t + "]";
        else
            out += (out.empty() ? "" : ".") + t;
    }
    return out;
}

int JsonLine(std::string_view text, std::string_view pointer) {
    Scanner sc(text);
    sc.Space();
    int found = sc.line();
    for (const std::string& token : Tokens(pointer)) {
        if (sc.at('{')) {
            sc.Next();
            bool hit = false;
            for (sc.Space(); !sc.done() && !sc.at('}'); sc.Space()) {
                const int keyLine = sc.line();
                const std::string key = sc.String();
                sc.Space();
                sc.Next();  // ':'
                if (key == token) {
                    found = keyLine;
                    hit = true;
                    // Leaves the scanner just before the value, where the next token carries on.
                    break;
                }
                // Skips the whole value, so that keys nested in it are not taken for keys of this
                // object.
                sc.Value();
                sc.Space();
                if (sc.at(',')) sc.Next();
            }
            if (!hit) return found;
            sc.Space();
        } else if (sc.at('[') && IsIndex(token)) {
            const long index = std::stol(token);
            sc.Next();
            sc.Space();
            for (long k = 0; k < index && !sc.done() && !sc.at(']'); ++k) {
                sc.Value();
                sc.Space();
                if (sc.at(',')) sc.Next();
                sc.Space();
            }
            // The list is shorter than the index, so the answer is the line of the list itself.
            if (sc.done() || sc.at(']')) return found;
            found = sc.line();
        } else {
            return found;
        }
    }
    return found;
}

int LineOfOffset(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace content
