// The real Windows console control handler during a real append: called from another
// thread, as Windows calls it for Ctrl-C, it must not return while the append holds the
// console events, and once the step is over it returns FALSE, so that the system's own
// handler ends the program.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "forwarding_platform.h"
#include "locked_append.h"
#include "platform.h"
#include "windows_console_events.h"

namespace spellcheck {

namespace {

std::atomic<bool> stepOver{false};
std::atomic<bool> returnedBeforeTheStepWasOver{false};

DWORD WINAPI sendControlC(void*) {
  const BOOL handled = windows::endOnceTheAppendIsOver(CTRL_C_EVENT);
  if (!stepOver) returnedBeforeTheStepWasOver = true;
  return static_cast<DWORD>(handled);
}

// The system platform, but the first write of the append (made while the console events
// are held) starts the handler on a thread of its own and gives it time to return.
class ControlCDuringTheWrite : public ForwardingPlatform {
 public:
  ControlCDuringTheWrite() : ForwardingPlatform(systemPlatform()) {}

  HANDLE handlerThread = nullptr;
  bool handlerWaited = false;  // The handler had not returned when the write went on.

  bool write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) override {
    if (handlerThread == nullptr) {
      handlerThread = CreateThread(nullptr, 0, sendControlC, nullptr, 0, nullptr);
      handlerWaited =
          handlerThread != nullptr && WaitForSingleObject(handlerThread, 200) == WAIT_TIMEOUT;
    }
    return ForwardingPlatform::write(handle, bytes, wrote, err);
  }

  // The step's last call, made while the events are still held: the step is over once the
  // hold that follows it ends, so a handler that returns now returned in time.
  void close(int handle) override {
    if (handlerThread != nullptr) stepOver = true;
    ForwardingPlatform::close(handle);
  }
};

TEST(ConsoleEventsTest, ControlCWaitsUntilTheAppendIsOverThenPassesTheEventOn) {
  const std::filesystem::path list =
      std::filesystem::temp_directory_path() /
      ("spellcheck-console-events-" + std::to_string(GetCurrentProcessId()) + ".txt");
  std::filesystem::remove(list);
  ControlCDuringTheWrite platform;
  std::string err;
  const bool added = appendAllOrNothing(platform, list.string(), "\r\nszat", {}, &err);
  ASSERT_NE(platform.handlerThread, nullptr);
  ASSERT_EQ(WaitForSingleObject(platform.handlerThread, INFINITE), WAIT_OBJECT_0);
  DWORD handled = TRUE;
  ASSERT_TRUE(GetExitCodeThread(platform.handlerThread, &handled));
  CloseHandle(platform.handlerThread);

  EXPECT_TRUE(added) << err;
  EXPECT_TRUE(platform.handlerWaited);
  EXPECT_FALSE(returnedBeforeTheStepWasOver);
  EXPECT_EQ(handled, static_cast<DWORD>(FALSE));  // The system's handler takes it next.
  std::ifstream in(list, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\r\nszat");
  in.close();
  std::filesystem::remove(list);
}

}  // namespace

}  // namespace spellcheck
