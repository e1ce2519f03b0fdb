// The real POSIX platform's hold of the ending signals: a signal raised during a hold is
// delivered once the hold ends, not before.
#include <gtest/gtest.h>

#include <csignal>

#include "platform.h"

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

}  // namespace

}  // namespace spellcheck
