#include "sys/worker_thread.h"

#include "sys/tls_thread_state.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

namespace pelmora {
namespace {

std::atomic<bool> lower_workers{true};

void lower_own_priority() {
  // On Linux the niceness belongs to the thread, so this lowers only the worker.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
}

// The last resort for an exception that a body let out: an escape from a thread's
// function would end the whole program. The body's own objects have been unwound by
// then, so its flags are raised and its files closed; what is left is to say why.
void run_guarded(const WorkerThread::Body& body, const WorkerThread& self) {
  try {
    body(self);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pelmora: a worker thread ended by an error: %s\n", error.what());
  } catch (...) {
    std::fputs("pelmora: a worker thread ended by an unknown error\n", stderr);
  }
}

}  // namespace

struct WorkerThread::State {
  std::uint32_t id = next_run_id();
  std::stop_source stop;
  std::atomic<bool> started{false};
  Body body;
  std::function<void()> finished_callback;
  mutable std::mutex mutex;
  mutable std::condition_variable finished_changed;
  bool finished = false;
};

std::uint32_t next_run_id() {
  static std::atomic<std::uint32_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

WorkerThread WorkerThread::create(Body body) {
  auto state = std::make_shared<State>();
  state->body = std::move(body);
  return WorkerThread(std::move(state));
}

void WorkerThread::start() const {
  if (!state_ || state_->started.exchange(true)) {
    return;
  }
  // The thread keeps the control block alive and owns the body, so the worker frees
  // itself when the body returns, whoever still holds a handle.
  std::thread([state = state_, lower = lower_workers.load(std::memory_order_relaxed)] {
    if (lower) {
      lower_own_priority();
    }
    Body body = std::move(state->body);
    run_guarded(body, WorkerThread(state));
    body = nullptr;
    if (state->finished_callback) {
      run_guarded([&state](const WorkerThread&) { state->finished_callback(); },
                  WorkerThread(state));
      state->finished_callback = nullptr;
    }
    release_tls_thread_state();
    {
      std::lock_guard lock(state->mutex);
      state->finished = true;
    }
    state->finished_changed.notify_all();
  }).detach();
}

void WorkerThread::on_finished(std::function<void()> callback) const {
  if (state_) {
    state_->finished_callback = std::move(callback);
  }
}

void WorkerThread::terminate() const {
  if (state_) {
    state_->stop.request_stop();
  }
}

bool WorkerThread::terminated() const {
  return state_ && state_->stop.stop_requested();
}

std::stop_token WorkerThread::stop_token() const {
  return state_ ? state_->stop.get_token() : std::stop_token();
}

bool WorkerThread::finished() const {
  if (!state_) {
    return true;
  }
  std::lock_guard lock(state_->mutex);
  return state_->finished;
}

bool WorkerThread::wait_finished(std::chrono::steady_clock::time_point deadline) const {
  if (!state_) {
    return true;
  }
  std::unique_lock lock(state_->mutex);
  return state_->finished_changed.wait_until(lock, deadline, [&] { return state_->finished; });
}

bool wait_unless_stopped(const std::stop_token& stop, std::chrono::milliseconds time) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  woken.wait_for(lock, stop, time, [] { return false; });
  return !stop.stop_requested();
}

void run_workers_at_caller_priority() {
  lower_workers.store(false, std::memory_order_relaxed);
}

std::uint32_t WorkerThread::id() const {
  return state_ ? state_->id : 0;
}

}  // namespace pelmora
