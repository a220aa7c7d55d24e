// The pool of search threads. Thread 0, the master, runs the iterative
// deepening of every search; the others only work when the master shares a
// node with them. The command thread builds and tears down the pool and starts,
// stops and waits for the master. Whether the master is searching is one busy
// flag under one mutex and condition variable, set by the command thread when
// it hands out a search and cleared by the master when the search has ended,
// so a stop or a wait can neither miss the end of a search nor return on the
// report of an earlier one.
#pragma once

#include <atomic>
#include <cstdint>

class Position;
class SearchThread;

constexpr int MAX_THREADS = 16;
// How long a thread watches a signal that usually comes within a millisecond
// before it sleeps on it: an idle helper its next split, the master the end of
// a helper's share.
constexpr int64_t SIGNAL_SPIN_NS = 500 * 1000;

extern SearchThread* threads[MAX_THREADS];
extern int32_t thread_count;
// Whether the master may share a node with the helpers.
extern std::atomic<uint8_t> split_allowed;

void threads_create();
void threads_destroy();
void threads_start_master(const Position& position);
void threads_stop_master();
void threads_wait_master();
bool threads_master_busy();
void* thread_main_loop(void* thread);
