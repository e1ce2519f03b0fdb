// The locked append run in-process on a fake platform: each of its calls failing in turn,
// a lock held by another program, a list replaced under the lock, and the user giving up
// the wait. The list holds its old bytes after any failure and its old bytes and the record
// after success; the ending signals are held from the name check to the close, and no
// longer; `waiting` is called once, when the quiet wait is over.
#include "locked_append.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"

namespace spellcheck {

namespace {

const std::string List = "List.txt";
const std::string Old = "the\r\ncat";
const std::string Record = "\r\nszat";

// The calls of one opening that must run with the ending signals held, and those that
// must not.
bool heldCall(Call call) {
  return call == Call::IdentifyPath || call == Call::FileLength || call == Call::ReadAt ||
         call == Call::Write || call == Call::Sync || call == Call::Truncate ||
         call == Call::SyncFolder;
}
bool freeCall(Call call) {
  return call == Call::OpenForAppending || call == Call::IdentifyFile || call == Call::TryLock ||
         call == Call::Lock || call == Call::Sleep;
}

// The log of calls, one name a call, for the failure messages.
std::string calls(const FakePlatform& fake) {
  std::string names;
  for (const FakePlatform::Event& event : fake.events()) {
    names += std::string(callName(event.call)) + (event.held ? "* " : " ");
  }
  return names;
}

// Each hold begins right before the name check and ends right after the close, holds do
// not nest, and nothing is left held or open.
void expectSignalsHeldFromTheNameCheckToTheClose(const FakePlatform& fake) {
  const std::vector<FakePlatform::Event>& events = fake.events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const FakePlatform::Event& event = events[i];
    SCOPED_TRACE(std::to_string(i) + ": " + callName(event.call) + " in " + calls(fake));
    if (heldCall(event.call)) {
      EXPECT_TRUE(event.held);
    }
    if (freeCall(event.call)) {
      EXPECT_FALSE(event.held);
    }
    if (event.call == Call::Hold) {
      EXPECT_FALSE(event.held);
      ASSERT_LT(i + 1, events.size());
      EXPECT_EQ(events[i + 1].call, Call::IdentifyPath);
    }
    if (event.call == Call::Release) {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(events[i - 1].call, Call::Close);
    }
  }
  EXPECT_FALSE(fake.holding());
  EXPECT_EQ(fake.openHandles(), 0);
}

int countOf(const FakePlatform& fake, Call call) {
  int count = 0;
  for (const FakePlatform::Event& event : fake.events()) count += event.call == call;
  return count;
}

TEST(LockedAppendTest, RecordIsAddedUnderTheLockWithTheSignalsHeld) {
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing list" : "missing list");
    FakePlatform fake;
    if (exists) fake.setFile(List, Old);
    std::string err;
    EXPECT_TRUE(appendAllOrNothing(fake, List, Record, {}, &err));
    EXPECT_EQ(fake.contents(List), (exists ? Old : "") + Record);
    EXPECT_EQ(err, "");
    // Only a created list has its folder synced.
    EXPECT_EQ(countOf(fake, Call::SyncFolder), exists ? 0 : 1);
    EXPECT_EQ(countOf(fake, Call::Hold), 1);
    expectSignalsHeldFromTheNameCheckToTheClose(fake);
  }
}

// A record made from the file's tail: it is read under the lock, with the signals held,
// and holds the last TailBytes bytes at most; a read that fails writes nothing.
TEST(LockedAppendTest, RecordMadeFromTheTailReadUnderTheLock) {
  const std::string longList = std::string(300, 'a') + "\r\nzork";
  const struct {
    const char* name;
    std::string before;  // "<missing>": no list.
    std::string wantTail;
  } cases[] = {
      {"missing list: no tail", "<missing>", ""},
      {"empty list: no tail", "", ""},
      {"a short list: all of it", "a\n", "a\n"},
      {"a long list: its last bytes", longList, longList.substr(longList.size() - TailBytes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    if (c.before != "<missing>") fake.setFile(List, c.before);
    std::string seen = "<not called>";
    std::string err;
    EXPECT_TRUE(appendAllOrNothing(
        fake, List,
        [&](std::string_view tail) {
          seen = std::string(tail);
          return std::string("szat\n");
        },
        {}, &err))
        << err;
    EXPECT_EQ(seen, c.wantTail);
    EXPECT_EQ(fake.contents(List), (c.before == "<missing>" ? "" : c.before) + "szat\n");
    expectSignalsHeldFromTheNameCheckToTheClose(fake);
  }
  FakePlatform fake;
  fake.setFile(List, Old);
  fake.failCall(Call::ReadAt, 1, "Input/output error");
  std::string err;
  EXPECT_FALSE(appendAllOrNothing(
      fake, List, [](std::string_view) { return std::string("szat\n"); }, {}, &err));
  EXPECT_EQ(err, "Input/output error");
  EXPECT_EQ(fake.contents(List), Old);
  EXPECT_EQ(fake.openHandles(), 0);
}

// Every call of the append fails in turn, the first, second, ... of its kind, until the
// fault no longer happens. A failure of the name check only sends the append round again,
// and one of the folder sync comes after the record is on the disk: neither costs the
// record. Every other fault does, with its reason.
TEST(LockedAppendTest, AnyCallFailingLeavesTheOldBytesAndSaysWhy) {
  const struct {
    Call call;
    const char* reason;
    bool shortWrites;
    bool lockedElsewhere;  // Until waited for, so that the blocking lock is called.
    bool costsTheRecord;
  } cases[] = {
      {Call::OpenForAppending, "Permission denied", false, false, true},
      {Call::IdentifyFile, "Input/output error", false, false, true},
      {Call::TryLock, "No locks available", false, false, true},
      {Call::Lock, "No locks available", false, true, true},
      {Call::IdentifyPath, "No such file or directory", false, false, false},
      {Call::FileLength, "Input/output error", false, false, true},
      {Call::Write, "No space left on device", false, false, true},
      {Call::Write, "No space left on device", true, false, true},
      {Call::Sync, "Input/output error", false, false, true},
      {Call::SyncFolder, "Input/output error", false, false, false},
  };
  for (const auto& c : cases) {
    for (const bool exists : {true, false}) {
      if (c.lockedElsewhere && !exists) continue;  // A missing list has no lock to hold.
      bool fired = true;
      for (int at = 1; fired; ++at) {
        SCOPED_TRACE(std::string(callName(c.call)) + (c.shortWrites ? " (short writes)" : "") +
                     " failing at " + std::to_string(at) + (exists ? "" : ", list missing"));
        ASSERT_LT(at, 20) << "the fault never stops happening";
        FakePlatform fake;
        if (exists) fake.setFile(List, Old);
        if (c.lockedElsewhere) fake.holdLockElsewhere(List, -1);
        if (c.shortWrites) fake.shortenWrites();
        fake.failCall(c.call, at, c.reason);
        std::string err;
        const bool added = appendAllOrNothing(fake, List, Record, {}, &err);
        fired = fake.faultFired();
        const std::string old = exists ? Old : "";
        EXPECT_EQ(fake.contents(List), added ? old + Record : old) << calls(fake);
        EXPECT_EQ(added, !(fired && c.costsTheRecord)) << calls(fake);
        if (!added) {
          EXPECT_EQ(err, c.reason);
        }
        expectSignalsHeldFromTheNameCheckToTheClose(fake);
      }
    }
  }
}

// The cut-back after a failed write may fail too; the reason told is the write's.
TEST(LockedAppendTest, FailedCutBackAfterAFailedWriteTellsTheWritesReason) {
  const struct {
    Call failing;
    int at;
  } cases[] = {{Call::Truncate, 1}, {Call::Sync, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(callName(c.failing));
    FakePlatform fake;
    fake.setFile(List, Old);
    fake.failCall(Call::Write, 1, "No space left on device");
    fake.failCall(c.failing, c.at, "Input/output error");
    std::string err;
    EXPECT_FALSE(appendAllOrNothing(fake, List, Record, {}, &err));
    EXPECT_EQ(err, "No space left on device");
    EXPECT_EQ(fake.contents(List), Old);
    expectSignalsHeldFromTheNameCheckToTheClose(fake);
  }
}

// The lock is tried every 20 ms; `waiting` is called once the quiet wait of 500 ms is
// over (the fake's clock counts the milliseconds slept), and then the lock is waited for.
TEST(LockedAppendTest, HeldLockIsTriedQuietlyThenWaitingIsCalledOnce) {
  const struct {
    const char* name;
    int otherLetsGoAt;  // Negative: once waited for.
    bool goOn;          // What `waiting` answers.
    int waitingCalls;
    bool added;
  } cases[] = {
      {"let go within the quiet wait", 100, true, 0, true},
      {"let go as the quiet wait ends", QuietLockWaitMilliseconds, true, 0, true},
      {"let go after the quiet wait", QuietLockWaitMilliseconds + 60, true, 1, true},
      {"let go once waited for", -1, true, 1, true},
      {"the user gives up", -1, false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.setFile(List, Old);
    fake.holdLockElsewhere(List, c.otherLetsGoAt);
    std::vector<int> calledAt;
    const auto waiting = [&] {
      calledAt.push_back(fake.clock());
      EXPECT_FALSE(fake.holding());
      return c.goOn;
    };
    std::string err;
    EXPECT_EQ(appendAllOrNothing(fake, List, Record, waiting, &err), c.added);
    EXPECT_EQ(fake.contents(List), c.added ? Old + Record : Old);
    ASSERT_EQ(static_cast<int>(calledAt.size()), c.waitingCalls);
    if (c.waitingCalls == 1) {
      EXPECT_EQ(calledAt[0], QuietLockWaitMilliseconds);
    }
    // The blocking wait comes only after `waiting` said to go on.
    EXPECT_EQ(countOf(fake, Call::Lock), c.waitingCalls == 1 && c.goOn ? 1 : 0);
    if (!c.added) {
      EXPECT_EQ(err, "Another program holds the lock");
    }
    expectSignalsHeldFromTheNameCheckToTheClose(fake);
  }
}

// A list replaced under the lock (an editor that saves by renaming) is let go and opened
// again, at most eight times in all; the word goes to the list the name holds then.
TEST(LockedAppendTest, ListReplacedUnderTheLockIsOpenedAgainAtMostEightTimes) {
  const struct {
    int replacements;
    bool added;
  } cases[] = {{1, true}, {MaxAppendOpenings - 1, true}, {MaxAppendOpenings, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("replaced " + std::to_string(c.replacements) + " times");
    FakePlatform fake;
    fake.setFile(List, Old);
    fake.replaceUnderLock(c.replacements);
    std::string err;
    EXPECT_EQ(appendAllOrNothing(fake, List, Record, {}, &err), c.added);
    EXPECT_EQ(fake.contents(List), c.added ? Old + Record : Old);
    EXPECT_EQ(countOf(fake, Call::OpenForAppending),
              c.added ? c.replacements + 1 : MaxAppendOpenings);
    if (!c.added) {
      EXPECT_EQ(err, "Replaced each time it was locked");
    }
    expectSignalsHeldFromTheNameCheckToTheClose(fake);
  }
}

TEST(LockedAppendTest, NothingButARegularFileTakesARecord) {
  FakePlatform fake;
  fake.setFile(List, Old);
  fake.makeNotRegular(List);
  std::string err;
  EXPECT_FALSE(appendAllOrNothing(fake, List, Record, {}, &err));
  EXPECT_EQ(err, "Not a regular file");
  EXPECT_EQ(fake.contents(List), Old);
  EXPECT_EQ(countOf(fake, Call::TryLock), 0);
  expectSignalsHeldFromTheNameCheckToTheClose(fake);
}

}  // namespace

}  // namespace spellcheck
