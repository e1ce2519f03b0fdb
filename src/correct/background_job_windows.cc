/*
 * Runs the job on a Win32 thread, or on the caller's when CreateThread fails. The release store
 * follows the job, so finished() also publishes its results.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "background_job.h"

namespace spellcheck {

struct BackgroundJob::Thread {
  HANDLE handle = nullptr;
};

namespace {

DWORD WINAPI runJob(void* job) {
  static_cast<BackgroundJob*>(job)->run();
  return 0;
}

}  // namespace

void BackgroundJob::run() {
  job_();
  finished_.store(true, std::memory_order_release);
}

BackgroundJob::BackgroundJob(std::function<void()> job) : job_(std::move(job)) {
  thread_ = std::make_unique<Thread>();
  thread_->handle = CreateThread(nullptr, 0, runJob, this, 0, nullptr);
  if (thread_->handle == nullptr) {
    thread_.reset();
    run();
  }
}

BackgroundJob::~BackgroundJob() {
  if (thread_ && thread_->handle != nullptr) {
    // The thread uses this object until run() returns; closing the handle alone would not wait.
    WaitForSingleObject(thread_->handle, INFINITE);
    CloseHandle(thread_->handle);
  }
}

}  // namespace spellcheck
