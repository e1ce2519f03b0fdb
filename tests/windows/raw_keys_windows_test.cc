// The correction session's keys from a real console: key events put in the console's
// input, as a keyboard puts them, come out as whole keys, and the console is in key mode
// while the keys are taken and as it was after. A console is needed: run on one (under
// wine, from a terminal); without one the tests are skipped, unless
// SPELLCHECK_CONSOLE_PROMISED is set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "raw_keys.h"

namespace spellcheck {

namespace {

INPUT_RECORD keyEvent(WORD virtualKey, wchar_t character, bool down = true) {
  INPUT_RECORD record = {};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

INPUT_RECORD otherEvent(WORD type) {
  INPUT_RECORD record = {};
  record.EventType = type;
  if (type == WINDOW_BUFFER_SIZE_EVENT) record.Event.WindowBufferSizeEvent.dwSize = {100, 40};
  return record;
}

class RawKeysOnTheConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto open = [](const wchar_t* name) {
      return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
    };
    input_ = open(L"CONIN$");
    output_ = open(L"CONOUT$");
    DWORD mode;
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(input_, &mode)) {
      // Where a console is promised (the build's checks run these on one), its lack fails.
      if (std::getenv("SPELLCHECK_CONSOLE_PROMISED") != nullptr) FAIL() << "no console";
      GTEST_SKIP() << "no console here: run the tests on one";
    }
    keyboard_ = _open_osfhandle(reinterpret_cast<intptr_t>(input_), _O_RDONLY);
    screen_ = _open_osfhandle(reinterpret_cast<intptr_t>(output_), 0);
    ASSERT_GE(keyboard_, 0);
    ASSERT_GE(screen_, 0);
    // The terminal the console stands on may put in bytes of its own (script(1) sends the
    // end of its input as one): they are let in and taken off, as each row takes off what
    // it finds before its own events.
    Sleep(100);
    FlushConsoleInputBuffer(input_);
  }

  void TearDown() override {
    // The descriptors own the handles from here on.
    if (keyboard_ >= 0) _close(keyboard_);
    if (screen_ >= 0) _close(screen_);
  }

  void put(const std::vector<INPUT_RECORD>& events) {
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(input_, events.data(), static_cast<DWORD>(events.size()),
                                   &written));
    ASSERT_EQ(written, events.size());
  }

  DWORD inputMode() {
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    return mode;
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  int keyboard_ = -1;
  int screen_ = -1;
};

TEST_F(RawKeysOnTheConsoleTest, KeyEventsComeOutAsWholeKeys) {
  const struct {
    const char* name;
    std::vector<INPUT_RECORD> events;
    Key::Kind kind;
    std::string bytes;
  } cases[] = {
      {"a letter", {keyEvent('R', L'r')}, Key::Kind::Character, "r"},
      {"a letter beyond ASCII", {keyEvent('E', L'\u00e9')}, Key::Kind::Character, "\xc3\xa9"},
      {"a character in two halves",
       {keyEvent(0, 0xd83d), keyEvent(0, 0xde00)},
       Key::Kind::Character,
       "\xf0\x9f\x98\x80"},
      {"a lone second half, then a letter",
       {keyEvent(0, 0xde00), keyEvent('A', L'a')},
       Key::Kind::Character,
       "a"},
      {"Shift held, then a capital",
       {keyEvent(VK_SHIFT, 0), keyEvent('Q', L'Q')},
       Key::Kind::Character,
       "Q"},
      {"releases and focus pass unseen",
       {keyEvent('X', L'x', false), otherEvent(FOCUS_EVENT), keyEvent('1', L'1')},
       Key::Kind::Character,
       "1"},
      {"Enter", {keyEvent(VK_RETURN, L'\r')}, Key::Kind::Enter, ""},
      {"Escape", {keyEvent(VK_ESCAPE, 0x1b)}, Key::Kind::Escape, ""},
      {"Backspace", {keyEvent(VK_BACK, 0x08)}, Key::Kind::Backspace, ""},
      {"an arrow", {keyEvent(VK_LEFT, 0)}, Key::Kind::Other, ""},
      {"Ctrl-A", {keyEvent('A', 0x01)}, Key::Kind::Other, ""},
      {"the window resized", {otherEvent(WINDOW_BUFFER_SIZE_EVENT)}, Key::Kind::Redraw, ""},
  };
  RawKeys keys;
  std::string err;
  ASSERT_TRUE(keys.start(keyboard_, screen_, &err)) << err;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    FlushConsoleInputBuffer(input_);
    put(row.events);
    const Key key = keys.next();
    EXPECT_EQ(key.kind, row.kind);
    EXPECT_EQ(key.bytes, row.bytes);
  }
}

TEST_F(RawKeysOnTheConsoleTest, OnlyAKeyPressCountsAsAKeyWaiting) {
  RawKeys keys;
  std::string err;
  ASSERT_TRUE(keys.start(keyboard_, screen_, &err)) << err;
  EXPECT_FALSE(keys.pending());
  EXPECT_FALSE(keys.waitForKey(0));
  put({keyEvent('X', L'x', false), otherEvent(FOCUS_EVENT)});
  EXPECT_FALSE(keys.pending());
  EXPECT_FALSE(keys.waitForKey(50));  // Woken by the events, which are no key press.
  put({keyEvent(' ', L' ')});
  EXPECT_TRUE(keys.pending());
  EXPECT_TRUE(keys.waitForKey(0));
  const Key key = keys.next();
  EXPECT_EQ(key.kind, Key::Kind::Character);
  EXPECT_EQ(key.bytes, " ");
  EXPECT_FALSE(keys.pending());
}

TEST_F(RawKeysOnTheConsoleTest, KeyModeWhileTheKeysAreTakenAndTheModeBeforeAfter) {
  const DWORD before = inputMode();
  {
    RawKeys keys;
    std::string err;
    ASSERT_TRUE(keys.start(keyboard_, screen_, &err)) << err;
    const DWORD during = inputMode();
    EXPECT_EQ(during & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
    EXPECT_NE(during & ENABLE_PROCESSED_INPUT, 0u);  // Ctrl-C still ends the program.
    RawKeys second;
    EXPECT_FALSE(second.start(keyboard_, screen_, &err));  // One session at a time.
    EXPECT_EQ(err, "the console is in use");
    EXPECT_GT(keys.width(), 0u);
    EXPECT_TRUE(keys.show(std::string(ReverseVideoOn) + "word" + ReverseVideoOff + "\r\n", &err))
        << err;
  }
  EXPECT_EQ(inputMode(), before);
}

}  // namespace

}  // namespace spellcheck
