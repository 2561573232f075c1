// The run reads top to bottom as a C++20 coroutine: it awaits a wait, an
// echo, a web check or a message box's answer, and the front end's event
// loop calls it back when that is done. Nothing here pumps events.
//
//   Task<T>   a coroutine that another coroutine awaits (co_await Step(ctx)).
//   Job       drives one Task<void> from its start to its end; holds its
//             next step while paused; destroying it cancels whatever the
//             task is waiting for (the awaiting frames are destroyed, and
//             every Pending in them with them).
//   Await<T>  awaits one operation that reports through a callback.
//
// Await into a local, never in the condition of an if or a loop: GCC 12
// loses the temporaries of a later co_await in the same coroutine after
// one in a condition (the frame's copy of them is destroyed early).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/base/pending.h"

namespace kolt {

class Job;

namespace detail {

struct PromiseBase {
    Job* job = nullptr;
    std::coroutine_handle<> continuation;  // the coroutine awaiting this one
    std::exception_ptr failure;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            const std::coroutine_handle<> next = self.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
    T Take() {
        if (failure) std::rethrow_exception(failure);
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() noexcept {}
    void Take() {
        if (failure) std::rethrow_exception(failure);
    }
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    // Awaited by another task: starts at once, on the awaiting task's job.
    bool await_ready() const noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        handle_.promise().job = awaiting.promise().job;
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() { return handle_.promise().Take(); }

private:
    friend class Job;
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

struct JobCanceller {
    void operator()(Job* job) const;
};

class Job {
public:
    // Called once, when the task has run to its end (not when the job is
    // cancelled), with the failure that reached the task's top, if one did;
    // it must deal with that failure.
    using OnFinished = std::function<void(std::exception_ptr failure)>;

    // A job that has not started: its owner holds it before its first step,
    // so a task that ends at once finds its owner holding it. A failure is
    // never dropped: without `onFinished`, or when `onFinished` itself
    // fails, a failure that reaches the top ends the program (std::terminate).
    static std::unique_ptr<Job, JobCanceller> Make(Task<void> task, OnFinished onFinished = {});
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Runs the task up to its first wait; started held (`holds` pauses), it
    // takes its first step only once as many Unpause calls have ended them.
    void Start(int holds = 0);
    bool Finished() const { return finished_; }

    // While paused, an operation that completes keeps its result and the
    // task moves on only when the last pause has ended.
    void Pause();
    void Unpause();

    // Ends the job: at once when none of its code is running, otherwise as
    // soon as it next waits (a modal message box may have let the user ask
    // for the end while the task's code was on the stack). The job deletes
    // itself; use JobPtr, whose deleter calls this.
    void Cancel();

private:
    template <typename T>
    friend class Await;

    Job(Task<void> task, OnFinished onFinished);
    ~Job();
    // Resumes a coroutine of this job whose operation has completed.
    void Resume(std::coroutine_handle<> waiting);
    void AfterStep();

    Task<void> task_;
    OnFinished onFinished_;
    int pauses_ = 0;
    std::coroutine_handle<> held_;
    int depth_ = 0;  // > 0 while the job's code is on the stack
    bool started_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
};

inline void JobCanceller::operator()(Job* job) const { job->Cancel(); }
// Owns a job; letting go of it cancels the job.
using JobPtr = std::unique_ptr<Job, JobCanceller>;

JobPtr StartJob(Task<void> task, Job::OnFinished onFinished = {});

// Awaits one operation that reports through a callback: `start` begins it
// and returns its Pending, which the awaiter keeps until it is done (and
// which is destroyed, so cancelled, with the awaiting frame). An answer
// given before `start` returns goes on without waiting.
template <typename T>
class Await {
public:
    using Report = std::function<void(T)>;
    using Start = std::function<PendingPtr(Report)>;
    explicit Await(Start start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> waiting) {
        Job* job = waiting.promise().job;
        pending_ = start_([this, job, waiting](T result) {
            result_ = std::move(result);
            if (suspended_) job->Resume(waiting);
        });
        if (result_) return false;
        suspended_ = true;
        return true;
    }
    T await_resume() { return std::move(*result_); }

private:
    Start start_;
    PendingPtr pending_;
    std::optional<T> result_;
    bool suspended_ = false;
};

// The result of an operation that only says it is done.
struct Done {};

}  // namespace kolt
