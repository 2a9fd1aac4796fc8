// The input script format: every kind of line, the errors that name the line
// and what was expected, and lines written back that read the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "support/TestSupport.h"

namespace gs {
namespace {

TEST(InputScriptTest, ReadsEveryKindOfLine) {
    // The text mixes spaces, a tab, a CRLF ending, a trailing comment and a last line without a
    // newline, all of which the parser has to accept.
    auto script = InputScript::Parse(
        "# a comment line\n"
        "0.10  touch 1 down 100 200     # finger 1 lands\n"
        "\n"
        "0.20\ttouch 1 move 110 200\r\n"
        "0.30  touch 1 up\n"
        "f40   touch 2 down 500 500\n"
        "f120  mouse down 300 400\n"
        "f121  mouse move 310.5 -4\n"
        "f130  mouse up\n"
        "1.50  key escape\n"
        "1.60  wheel -0.1\n"
        "9     quit",
        "in.txt");
    const auto& ev = script.Events();
    ASSERT_EQ(ev.size(), 10u);
    // The byFrame flag says which stamp applies, time or frame; the other one is expected to stay
    // 0.
    struct Want {
        bool byFrame;
        double time;
        long long frame;
        InputEvent event;
        int line;
    };
    std::vector<Want> want = {
        {false, 0.10, 0, InputEvent::TouchDown(1, {100, 200}), 2},
        {false, 0.20, 0, InputEvent::TouchMove(1, {110, 200}), 4},
        {false, 0.30, 0, InputEvent::TouchUp(1), 5},
        {true, 0, 40, InputEvent::TouchDown(2, {500, 500}), 6},
        {true, 0, 120, InputEvent::MouseDown({300, 400}), 7},
        {true, 0, 121, InputEvent::MouseMove({310.5f, -4}), 8},
        {true, 0, 130, InputEvent::MouseUp(), 9},
        {false, 1.50, 0, InputEvent::KeyDown(KeyCode::Escape), 10},
        {false, 1.60, 0, InputEvent::Wheel(-0.1f), 11},
        {false, 9, 0, InputEvent::Quit(), 12},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(ev[i].byFrame, want[i].byFrame);
        EXPECT_DOUBLE_EQ(ev[i].time, want[i].time);
        EXPECT_EQ(ev[i].frame, want[i].frame);
        // Events are compared with ==, so -0.1 in the text has to become the same float as the
        // literal -0.1f.
        EXPECT_EQ(ev[i].event, want[i].event);
        EXPECT_EQ(ev[i].line, want[i].line);
    }
}

TEST(InputScriptTest, ABadLineNamesTheFileTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Several rows sit on the edges of the number rules: negative and nan times are refused like
    // plain words, and a lone f lacks its digits. The value 1e99 is too large for a float and is
    // refused like inf. The context in a message grows with the words already read, from 'touch'
    // to 'touch 1' to 'touch 1 down'. A control character in a bad word is shown as an escape, so
    // the message stays printable.
    const Case cases[] = {
        {"soon touch 1 up", "in.txt:1: a time in seconds or a frame number (f12) expected, got 'soon'"},
        {"-1 quit", "in.txt:1: a time in seconds or a frame number (f12) expected, got '-1'"},
        {"f-2 quit", "in.txt:1: a time in seconds or a frame number (f12) expected, got 'f-2'"},
        {"f quit", "in.txt:1: a time in seconds or a frame number (f12) expected, got 'f'"},
        {"nan quit", "in.txt:1: a time in seconds or a frame number (f12) expected, got 'nan'"},
        {"# ok\n\n0.5", "in.txt:3: an event (touch, mouse, key, wheel or quit) expected, got the end of the line"},
        {"0.5 tap 1", "in.txt:1: an event (touch, mouse, key, wheel or quit) expected, got 'tap'"},
        {"0.5 touch one down 1 2", "in.txt:1: a finger number after 'touch' expected, got 'one'"},
        {"0.5 touch -1 up", "in.txt:1: a finger number after 'touch' expected, got '-1'"},
        {"0.5 touch 1", "in.txt:1: down, move or up after 'touch 1' expected, got the end of the line"},
        {"0.5 touch 1 press", "in.txt:1: down, move or up after 'touch 1' expected, got 'press'"},
        {"0.5 touch 1 down 100", "in.txt:1: y (pixels) after 'touch 1 down' expected, got the end of the line"},
        {"0.5 touch 1 move x 1", "in.txt:1: x (pixels) after 'touch 1 move' expected, got 'x'"},
        {"0.5 touch 1 down 1 inf", "in.txt:1: y (pixels) after 'touch 1 down' expected, got 'inf'"},
        {"0.5 touch 1 up 3 4", "in.txt:1: the end of the line after 'touch 1 up' expected, got '3'"},
        {"0.5 mouse click", "in.txt:1: down, move or up after 'mouse' expected, got 'click'"},
        {"0.5 mouse move 1", "in.txt:1: y (pixels) after 'mouse move' expected, got the end of the line"},
        {"0.5 key enter", "in.txt:1: a key (escape) after 'key' expected, got 'enter'"},
        {"0.5 wheel", "in.txt:1: an axis value after 'wheel' expected, got the end of the line"},
        {"0.5 wheel 1e99", "in.txt:1: an axis value after 'wheel' expected, got '1e99'"},
        {"0.5 quit now", "in.txt:1: the end of the line after 'quit' expected, got 'now'"},
        {"0.5 touch\x01 1 up", "in.txt:1: an event (touch, mouse, key, wheel or quit) expected, got 'touch\\x01'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "in.txt");
            // Without this line a text that parsed by mistake would pass, since the comparison
            // sits in the catch block.
            ADD_FAILURE() << "parsed";
        } catch (const InputScriptError& e) {
            // The whole message is compared, so a change of wording in the parser has to be
            // repeated in the table.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(InputScriptTest, AWrittenLineReadsBackAsTheSameEvent) {
    // The values are chosen to be hard to write back: 0.1 and a third have no exact binary form,
    // 1e6 may tempt a formatter into exponents, and finger 0 and negative positions are valid.
    const InputEvent events[] = {
        InputEvent::TouchDown(3, {100.125f, 0.1f}), InputEvent::TouchMove(0, {-5, 1e6f}), InputEvent::TouchUp(12),
        InputEvent::MouseDown({1.0f / 3.0f, 2}),    InputEvent::MouseMove({0, 0}),       InputEvent::MouseUp(),
        InputEvent::KeyDown(KeyCode::Escape),       InputEvent::Wheel(-0.1f),            InputEvent::Quit(),
    };
    for (const auto& e : events) {
        // The line is stamped with a frame number, here f77, and not with seconds.
        std::string line = InputScript::FormatLine(77, e);
        SCOPED_TRACE(line);
        auto back = InputScript::Parse(line, "rec.txt").Events();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back[0].byFrame);
        EXPECT_EQ(back[0].frame, 77);
        // Holds only if FormatLine writes enough digits for each float to come back exactly.
        EXPECT_EQ(back[0].event, e);
    }
    // Pins the exact text as well: single spaces, and whole numbers without a decimal point.
    EXPECT_EQ(InputScript::FormatLine(6, InputEvent::TouchDown(1, {100, 200})), "f6 touch 1 down 100 200");
}

TEST(InputScriptTest, AnUnreadableFileIsAnError) {
    test::TempDir dir;
    // A missing file raises the same exception type as a bad line, so callers need just one
    // handler.
    EXPECT_THROW(InputScript::Load((dir.path() / "missing.txt").string()), InputScriptError);
    test::WriteFile(dir.path() / "bad.txt", "0.1 touch 1 down 1 2\n0.2 touch 1 hop\n");
    try {
        InputScript::Load((dir.path() / "bad.txt").string());
        ADD_FAILURE() << "parsed";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.txt:2: down, move or up"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace gs
