#include "search/threads.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "board/output.h"
#include "search/root_moves.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/split_point.h"
#include "uci/option_values.h"

#ifdef TORVANE_SANITIZED
// Instrumented code needs deeper frames than the release build.
constexpr size_t THREAD_STACK_SIZE = 16 * 1024 * 1024;
#else
constexpr size_t THREAD_STACK_SIZE = 2 * 1024 * 1024;
#endif

SearchThread* threads[MAX_THREADS];
int32_t thread_count = -1;
std::atomic<uint8_t> split_allowed{0};

namespace {

pthread_attr_t thread_attributes;

struct MasterState {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    bool busy = false;
};
MasterState master;

void master_finished() {
    pthread_mutex_lock(&master.lock);
    master.busy = false;
    pthread_cond_broadcast(&master.changed);
    pthread_mutex_unlock(&master.lock);
}

void wait_master_idle() {
    pthread_mutex_lock(&master.lock);
    while (master.busy) pthread_cond_wait(&master.changed, &master.lock);
    pthread_mutex_unlock(&master.lock);
}

int32_t online_processors() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    if (count < 1) count = 1;
    if (count > MAX_THREADS) count = MAX_THREADS;
    return static_cast<int32_t>(count);
}

}  // namespace

void threads_create() {
    if (option_threads == -1)
        option_threads = online_processors();
    else
        threads_destroy();
    thread_count = option_threads;

    if (pthread_attr_init(&thread_attributes) != 0 ||
        pthread_attr_setstacksize(&thread_attributes, THREAD_STACK_SIZE) != 0) {
        out_line("Can not set new stack size!");
        std::exit(1);
    }
    for (int32_t i = 0; i < thread_count; ++i) {
        SearchThread* thread = new SearchThread();
        thread->index = i;
        thread->thread_state.store(THREAD_IDLE, std::memory_order_relaxed);
        thread->abort.store(0, std::memory_order_relaxed);
        threads[i] = thread;
        if (pthread_create(&thread->handle, &thread_attributes, thread_main_loop, thread) != 0) {
            out_line("Can not create thread[" + std::to_string(i) + "]!");
            std::exit(1);
        }
    }
    // Each new thread faults its tables in before its first report, so the
    // threads are all started first and do that at the same time.
    for (int32_t i = 0; i < thread_count; ++i) threads[i]->done.wait();
    split_allowed.store(1, std::memory_order_relaxed);
}

void threads_destroy() {
    if (thread_count <= 0) return;
    // The threads must never disappear under a running search.
    if (threads_master_busy()) {
        search_stop();
        print_bestmove();
    }
    for (int32_t i = thread_count - 1; i >= 0; --i) {
        SearchThread* thread = threads[i];
        thread->thread_state.store(THREAD_EXIT, std::memory_order_relaxed);
        thread->abort.store(1, std::memory_order_relaxed);
        thread->go.raise();
        pthread_join(thread->handle, nullptr);
        delete thread;
        threads[i] = nullptr;
    }
    pthread_attr_destroy(&thread_attributes);
    thread_count = 0;
}

void threads_start_master(const Position& position) {
    pthread_mutex_lock(&master.lock);
    while (master.busy) pthread_cond_wait(&master.changed, &master.lock);
    master.busy = true;
    pthread_mutex_unlock(&master.lock);

    SearchThread* thread = threads[0];
    thread->copy_from(position);
    thread->abort.store(0, std::memory_order_relaxed);
    thread->thread_state.store(THREAD_SEARCH, std::memory_order_relaxed);
    thread->go.raise();
}

// The stop flag is already raised; the master leaves its search at its next
// check and reports. The request itself is never overwritten, so a stop that
// arrives before the master has woken still gets its search and its report.
void threads_stop_master() { wait_master_idle(); }

void threads_wait_master() { wait_master_idle(); }

bool threads_master_busy() {
    pthread_mutex_lock(&master.lock);
    bool busy = master.busy;
    pthread_mutex_unlock(&master.lock);
    return busy;
}

void* thread_main_loop(void* argument) {
    SearchThread* thread = static_cast<SearchThread*>(argument);
    thread->fault_in_tables();
    for (;;) {
        int32_t state = thread->thread_state.load(std::memory_order_relaxed);
        if (state == THREAD_EXIT) return nullptr;
        if (state == THREAD_SEARCH) {
            thread->clear_killers();
            thread->iterative_deepening();
            thread->thread_state.store(THREAD_IDLE, std::memory_order_relaxed);
            master_finished();
        } else if (state == THREAD_HELP) {
            split_point_help(*thread);
        }
        thread->done.raise();
        // A helper is usually handed the next split within a millisecond, so
        // it watches for it a while before it sleeps; the master sleeps at once.
        if (thread->index == 0)
            thread->go.wait();
        else
            thread->go.wait_spinning(SIGNAL_SPIN_NS);
        thread->done.lower();
    }
}
