// Everything one search thread owns: its own position (the base), its killer
// moves, its private material, pawn and quiescence tables, and the fields by
// which the thread pool drives it.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board/position.h"
#include "board/slot_count.h"
#include "search/table_memory.h"

struct MaterialEntry;
struct PawnEntry;
struct QuiescenceEntry;
struct SplitPoint;

constexpr int MAX_PLY = 150;

// A one-shot flag with its own lock and condition variable. The flag is
// written only under the lock; a spinning waiter also reads it without.
struct ThreadSignal {
    std::atomic<uint8_t> raised;
    pthread_cond_t cond;
    pthread_mutex_t lock;

    void init();
    void destroy();
    void raise();
    void wait();
    // Watches the flag for up to `spin_ns` nanoseconds before sleeping on the
    // condition, so a signal raised soon is taken without a kernel wake-up.
    void wait_spinning(int64_t spin_ns);
    void lower();
};

enum ThreadState : int32_t { THREAD_SEARCH = 0, THREAD_IDLE = 1, THREAD_HELP = 2, THREAD_EXIT = 3 };

// Entry counts of every thread's material, pawn and quiescence tables, set by
// each construction from the options.
extern SlotCount material_table_size;
extern SlotCount pawn_table_size;
extern SlotCount quiescence_table_size;

class SearchThread : public Position {
public:
    std::atomic<Move> killers[MAX_PLY][2];
    MaterialEntry* material_table;
    PawnEntry* pawn_table;
    QuiescenceEntry* quiescence_table;
    std::atomic<uint8_t> abort;
    int32_t index;
    pthread_t handle;
    std::atomic<int32_t> thread_state;
    ThreadSignal go;
    ThreadSignal done;
    // The block holding the three tables, mapped lazily; a pool thread faults
    // it in when it starts, so its searches never wait on a page fault.
    TableMemory tables;
    // Nodes this thread searched in the current search, and since its last
    // time check. Only the owner counts (the command thread and the master
    // reset them while the thread sleeps), and the pair has a line of its own,
    // so counting never writes a line that another thread reads.
    alignas(64) std::atomic<uint64_t> nodes{0};
    std::atomic<int32_t> nodes_since_check{0};

    SearchThread();
    ~SearchThread();
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // The searches run on the thread's own position (search/*_search.cpp,
    // search/qsearch.cpp); should_stop is the stop check after every move.
    void iterative_deepening();
    int search_root(int alpha, int beta, int depth);
    int search_pv(uint8_t reply, Move* pv, int alpha, int beta, int ply, int depth);
    int search(int beta, bool null_allowed, int ply, int depth, Move excluded);
    int qsearch(Move* pv, int alpha, int beta, int ply, int depth);
    int move_depth(Move move, bool gives_check, bool single_reply, uint8_t reply, uint8_t& child_reply, int depth);
    int move_depth_by_check(Move move, bool gives_check, bool keep_depth, int depth);
    int search_reduced(int alpha, int child_ply, int depth, int reduction);
    bool should_stop();
    // Every node counts itself; a call of the root search adds to the nodes only.
    void count_node() {
        nodes.store(nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        nodes_since_check.store(nodes_since_check.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    void count_root_node() { nodes.store(nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    void clear_killers();
    void fault_in_tables();
    bool is_killer(int ply, Move move) const {
        return move == killers[ply][0].load(std::memory_order_relaxed) ||
               move == killers[ply][1].load(std::memory_order_relaxed);
    }
    // The move loops of a shared node (search/split_point.cpp).
    void search_split(SplitPoint& sp);
    void search_split_pv(SplitPoint& sp);
};

// A node's line: its move, then the child's line (ended by 0), cut to the
// plies left below `ply`.
inline void pv_update(Move* pv, Move move, const Move* child_pv, int ply) {
    pv[0] = move;
    int i = 0;
    for (; i < MAX_PLY - ply && child_pv[i] != 0; ++i) pv[i + 1] = child_pv[i];
    pv[i + 1] = 0;
}
