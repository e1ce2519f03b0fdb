// The real POSIX platform's hold of the ending signals: a signal raised during a hold, or
// during a real append's write, is delivered once the hold (the step) ends, not before.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "forwarding_platform.h"
#include "locked_append.h"
#include "platform.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

volatile std::sig_atomic_t delivered = 0;

void count(int) { delivered = delivered + 1; }

TEST(EndingSignalsHoldTest, SignalRaisedDuringAHoldArrivesWhenItEnds) {
  for (const int signal : {SIGUSR1, SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(signal);
    struct sigaction counting = {}, before;
    counting.sa_handler = count;
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(sigaction(signal, &counting, &before), 0);
    delivered = 0;
    {
      const auto outer = systemPlatform().holdEndingSignals();
      {
        const auto inner = systemPlatform().holdEndingSignals();  // Holds nest.
        std::raise(signal);
      }
      EXPECT_EQ(delivered, 0) << "delivered during the hold";
    }
    EXPECT_EQ(delivered, 1) << "not delivered once the hold ended";
    sigaction(signal, &before, nullptr);
  }
}

// The system platform, but the append's write raises SIGUSR1 first and notes whether it
// was delivered before the write.
class SignalDuringTheWrite : public ForwardingPlatform {
 public:
  SignalDuringTheWrite() : ForwardingPlatform(systemPlatform()) {}

  bool write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) override {
    std::raise(SIGUSR1);
    deliveredDuringTheWrite = deliveredDuringTheWrite || delivered != 0;
    return ForwardingPlatform::write(handle, bytes, wrote, err);
  }

  bool deliveredDuringTheWrite = false;
};

TEST(EndingSignalsHoldTest, SignalDuringAnAppendArrivesOnceTheStepIsOver) {
  struct sigaction counting = {}, before;
  counting.sa_handler = count;
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &counting, &before), 0);
  delivered = 0;
  TempDir dir;
  dir.write("Dict.txt", "the");
  SignalDuringTheWrite platform;
  std::string err;
  EXPECT_TRUE(appendAllOrNothing(platform, dir.file("Dict.txt"), "\r\nszat", {}, &err)) << err;
  EXPECT_FALSE(platform.deliveredDuringTheWrite);
  EXPECT_GE(delivered, 1);
  EXPECT_EQ(dir.read("Dict.txt"), "the\r\nszat");
  sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace

}  // namespace spellcheck
