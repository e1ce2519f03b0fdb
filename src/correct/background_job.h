// One job run on a thread of its own, one file per platform (background_job_posix.cc,
// background_job_windows.cc): the session stays answerable while a long job, the first
// build of the suggestions' index, runs beside it.
#ifndef SPELLCHECK_CORRECT_BACKGROUND_JOB_H_
#define SPELLCHECK_CORRECT_BACKGROUND_JOB_H_

#include <atomic>
#include <functional>
#include <memory>

namespace spellcheck {

class BackgroundJob {
 public:
  // Starts `job` on a new thread; when no thread can be had, runs it here, before the
  // constructor returns. REQUIRES: what `job` touches is not changed by others while it
  // runs, and outlives it.
  explicit BackgroundJob(std::function<void()> job);
  // Waits for the job to end.
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Whether the job has ended: what it made may be read from then on.
  bool finished() const { return finished_.load(std::memory_order_acquire); }

  // The platform's thread; what the thread runs.
  struct Thread;
  void run();

 private:
  std::function<void()> job_;
  std::atomic<bool> finished_{false};
  std::unique_ptr<Thread> thread_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_CORRECT_BACKGROUND_JOB_H_
