#include "app/base/task.h"

namespace kolt {

namespace {

// noexcept: a failure that gets out of here ends the program.
void Report(const Job::OnFinished& finished, const std::exception_ptr& failure) noexcept {
    if (finished) {
        finished(failure);
    } else if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace

Job::Job(Task<void> task, OnFinished onFinished)
    : task_(std::move(task)), onFinished_(std::move(onFinished)) {
    task_.handle_.promise().job = this;
}

Job::~Job() = default;  // the task's frames go with task_

JobPtr Job::Make(Task<void> task, OnFinished onFinished) {
    return JobPtr(new Job(std::move(task), std::move(onFinished)));
}

void Job::Start(int holds) {
    if (started_) return;
    started_ = true;
    pauses_ += holds;
    Resume(task_.handle_);
}

void Job::Pause() { ++pauses_; }

void Job::Unpause() {
    if (pauses_ == 0 || --pauses_ > 0 || !held_) return;
    Resume(std::exchange(held_, {}));
}

void Job::Resume(std::coroutine_handle<> waiting) {
    if (cancelled_ || finished_) return;
    if (pauses_ > 0) {
        held_ = waiting;
        return;
    }
    ++depth_;
    waiting.resume();
    AfterStep();
}

void Job::AfterStep() {
    if (!finished_ && !cancelled_ && task_.handle_.done()) {
        finished_ = true;
        // The owner may let go of the job from here: that only marks it.
        const OnFinished finished = std::move(onFinished_);
        Report(finished, task_.handle_.promise().failure);
    }
    if (--depth_ == 0 && cancelled_) delete this;
}

void Job::Cancel() {
    if (depth_ > 0) {
        cancelled_ = true;
        return;
    }
    delete this;
}

JobPtr StartJob(Task<void> task, Job::OnFinished onFinished) {
    JobPtr job = Job::Make(std::move(task), std::move(onFinished));
    job->Start();
    return job;
}

}  // namespace kolt
