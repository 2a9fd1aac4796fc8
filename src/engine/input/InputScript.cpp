/*
 * Turns script text into timed events, and a single event back into text. Load reads a whole file
 * for Parse, which cuts comments, splits each line into fields and hands them to a LineReader.
 * ReadWhen and then ReadEvent take fields from that one cursor, so the order of the calls is the
 * grammar. The first wrong field throws, and no partial script is returned. Fields are views into
 * the text, which must outlive the parse of its line.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace gs {

namespace {

// '\r' counts as blank, so a file with CRLF line ends, read in binary, parses the same. '\n' is
// missing because Parse has already split on it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Blanks at the end of a line leave start at the end too, and no empty field is added.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A field as the error message shows it: quoted, clipped, bytes that are not
// printable ASCII as \xNN.
std::string Shown(std::string_view field) {
    constexpr std::size_t kMax = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < field.size() && i < kMax; ++i) {
        // Unsigned, so that a byte above 0x7f gives hex digits from 0 to 15 and not a negative
        // index: 0xe9 is shown as \xe9.
        auto c = static_cast<unsigned char>(field[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (field.size() > kMax) out += "...";
    return out + "'";
}

// Succeeds only when the number fills the entire field: "12x" stops at the x and fails, as does a
// value too large for T.
template <class T>
bool Whole(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// from_chars reads "inf" and "nan" as floats, so the finite check has to follow it.
bool Finite(std::string_view s, float& out) { return Whole(s, out) && std::isfinite(out); }

// Reads one line's fields in order; every miss names what was expected.
class LineReader {
public:
    // The file name is kept by reference and must outlive the reader; in Parse it is the caller's
    // string.
    LineReader(std::vector<std::string_view> fields, const std::string& file, int line)
        : mFields(std::move(fields)), mFile(file), mLine(line) {}

    bool AtEnd() const { return mNext >= mFields.size(); }
    std::string_view Peek() const { return AtEnd() ? std::string_view() : mFields[mNext]; }
    // Past the end: an empty view with no data, and the counter still moves,
    // so FailLast reports the end of the line.
    std::string_view Take() {
        std::string_view f = AtEnd() ? std::string_view() : mFields[mNext];
        ++mNext;
        return f;
    }

    [[noreturn]] void Fail(const std::string& what, std::string_view got) const {
        // A null data pointer marks the end of the line, since a real field points into the text.
        std::string shown = got.data() ? Shown(got) : std::string("the end of the line");
        throw InputScriptError(mFile + ":" + std::to_string(mLine) + ": " + what + " expected, got " + shown);
    }
    // The field just taken was wrong.
    [[noreturn]] void FailLast(const std::string& what) const {
        // Needs a Take before it, because it looks one field behind the cursor.
        Fail(what, mNext - 1 < mFields.size() ? mFields[mNext - 1] : std::string_view());
    }

    float Number(const std::string& what) {
        float v = 0.0f;
        if (!Finite(Take(), v)) FailLast(what);
        return v;
    }
    glm::vec2 Position(const std::string& event) {
        // Both numbers come from the same cursor, so x must be read before y.
        float x = Number("x (pixels) after '" + event + "'");
        float y = Number("y (pixels) after '" + event + "'");
        return {x, y};
    }
    // Refuses leftovers: "touch 1 up 5" fails at the 5 instead of ignoring it.
    void End(const std::string& after) {
        if (!AtEnd()) Fail("the end of the line after '" + after + "'", Peek());
    }

private:
    std::vector<std::string_view> mFields;
    std::size_t mNext = 0;
    const std::string& mFile;
    int mLine;
};

// Sets either frame and byFrame or time alone; the player picks its queue by byFrame.
void ReadWhen(LineReader& r, TimedInputEvent& te) {
    static const char* what = "a time in seconds or a frame number (f12)";
    std::string_view f = r.Take();
    if (!f.empty() && f[0] == 'f') {
        std::string_view digits = f.substr(1);
        // Digits only: from_chars would also take a sign.
        bool ok = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (!ok || !Whole(digits, te.frame)) r.FailLast(what);
        te.byFrame = true;
        return;
    }
    // An empty field fails in Whole, before f[0] is read. The test for '-' catches "-0", which
    // parses to a negative zero that is not below 0.0.
    if (!Whole(f, te.time) || !std::isfinite(te.time) || te.time < 0.0 || f[0] == '-') r.FailLast(what);
}

InputEvent ReadTouch(LineReader& r) {
    std::string_view id = r.Take();
    int finger = 0;
    // Digits only, as from_chars would take "-1"; Whole then rejects a number that does not fit an
    // int.
    bool ok = !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos && Whole(id, finger);
    if (!ok) r.FailLast("a finger number after 'touch'");
    std::string event = "touch " + std::string(id);
    std::string_view action = r.Take();
    InputEvent e;
    if (action == "down") {
        e = InputEvent::TouchDown(finger, r.Position(event + " down"));
    } else if (action == "move") {
        e = InputEvent::TouchMove(finger, r.Position(event + " move"));
    } else if (action == "up") {
        e = InputEvent::TouchUp(finger);
    } else {
        r.FailLast("down, move or up after '" + event + "'");
    }
    r.End(event + " " + std::string(action));
    return e;
}

InputEvent ReadMouse(LineReader& r) {
    std::string_view action = r.Take();
    InputEvent e;
    if (action == "down") {
        e = InputEvent::MouseDown(r.Position("mouse down"));
    } else if (action == "move") {
        e = InputEvent::MouseMove(r.Position("mouse move"));
    } else if (action == "up") {
        e = InputEvent::MouseUp();
    } else {
        r.FailLast("down, move or up after 'mouse'");
    }
    r.End("mouse " + std::string(action));
    return e;
}

// The first word picks the grammar for the rest of the line, and each branch ends with End, here
// or in ReadTouch and ReadMouse.
InputEvent ReadEvent(LineReader& r) {
    std::string_view word = r.Take();
    if (word == "touch") return ReadTouch(r);
    if (word == "mouse") return ReadMouse(r);
    InputEvent e;
    if (word == "key") {
        if (r.Take() != "escape") r.FailLast("a key (escape) after 'key'");
        e = InputEvent::KeyDown(KeyCode::Escape);
        r.End("key escape");
    } else if (word == "wheel") {
        e = InputEvent::Wheel(r.Number("an axis value after 'wheel'"));
        r.End("wheel");
    } else if (word == "quit") {
        e = InputEvent::Quit();
        r.End("quit");
    } else {
        r.FailLast("an event (touch, mouse, key, wheel or quit)");
    }
    return e;
}

// to_chars without a precision writes the shortest text that reads back to the same float, so
// 100.0f becomes "100" and recorded positions lose nothing. The leading space separates the
// fields.
void AppendNumber(std::string& out, float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out += ' ';
    out.append(buf, ec == std::errc() ? end : buf);
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Going past the newline means that a final '\n' adds no extra line, while blank lines
        // inside the text still count in lineNo.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        // The cut comes before the split, so '#' needs no blank before it: "f3 quit#end" is read
        // as "f3 quit".
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto fields = Fields(line);
        if (fields.empty()) continue;
        LineReader r(std::move(fields), fileName, lineNo);
        TimedInputEvent te;
        te.line = lineNo;
        ReadWhen(r, te);
        te.event = ReadEvent(r);
        script.mEvents.push_back(te);
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw InputScriptError(path + ": cannot be read");
    return Parse(text.str(), path);
}

// Writes the grammar that ReadWhen and ReadEvent take, so a change on one side needs the same
// change on the other. Frame and finger must not be negative, and the floats must be finite, for
// the line to read back.
std::string InputScript::FormatLine(long long frame, const InputEvent& e) {
    std::string out = "f" + std::to_string(frame);
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
        out += " touch " + std::to_string(e.finger) + (e.kind == K::TouchDown ? " down" : " move");
        AppendNumber(out, e.position.x);
        AppendNumber(out, e.position.y);
        break;
    case K::TouchUp: out += " touch " + std::to_string(e.finger) + " up"; break;
    case K::MouseDown:
    case K::MouseMove:
        out += e.kind == K::MouseDown ? " mouse down" : " mouse move";
        AppendNumber(out, e.position.x);
        AppendNumber(out, e.position.y);
        break;
    case K::MouseUp: out += " mouse up"; break;
    // The key code is not looked at, as Escape is the only one in KeyCode; a second key needs a
    // case here and in ReadEvent.
    case K::Key: out += " key escape"; break;
    case K::Wheel:
        out += " wheel";
        AppendNumber(out, e.value);
        break;
    case K::Quit: out += " quit"; break;
    }
    return out;
}

}  // namespace gs
