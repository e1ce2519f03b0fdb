/*
 * Runs the job on a std::thread that the destructor joins. The release store follows the job, so
 * whoever sees finished() true also sees its results.
 */
#include <system_error>
#include <thread>

#include "background_job.h"

namespace spellcheck {

struct BackgroundJob::Thread {
  std::thread thread;
};

void BackgroundJob::run() {
  job_();
  finished_.store(true, std::memory_order_release);
}

BackgroundJob::BackgroundJob(std::function<void()> job) : job_(std::move(job)) {
  try {
    thread_ = std::make_unique<Thread>();
    thread_->thread = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // Leaves the destructor nothing to join.
    thread_.reset();
    run();
  }
}

BackgroundJob::~BackgroundJob() {
  if (thread_ && thread_->thread.joinable()) thread_->thread.join();
}

}  // namespace spellcheck
