#include "deep_stack.h"
#include <exception>
#include <pthread.h>

namespace {

// What the calling thread's own stack takes without help.
constexpr size_t OWN_STACK = 2u << 20;

struct DEEP_JOB {
    const std::function<void()> *work;
    std::exception_ptr error;
};

void *RunJob(void *arg)
{
    auto *job = static_cast<DEEP_JOB *>(arg);
    try {
        (*job->work)();
    } catch (...) {
        job->error = std::current_exception();
    }
    return nullptr;
}

} // namespace

void RunOnDeepStack(size_t stackBytes, const std::function<void()> &work)
{
    if (stackBytes <= OWN_STACK) {
        work();
        return;
    }
    DEEP_JOB job{&work, nullptr};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attr, stackBytes) == 0 &&
                         pthread_create(&thread, &attr, RunJob, &job) == 0;
    pthread_attr_destroy(&attr);
    if (!started) {
        // No thread could be had: the own stack is the only one left.
        work();
        return;
    }
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
}
