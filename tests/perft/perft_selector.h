// Move-tree walks through the search's own move selector, on a search thread
// with no killers and no table move: leaf counting, and a check that the
// quiescence selector hands out exactly what it should at every node.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/types.h"
#include "search/move_selector.h"
#include "search/search_thread.h"

inline uint64_t selector_perft(SearchThread& thread, int depth) {
    if (depth <= 0) return 1;
    MoveSelector selector(thread, 0, 0);
    uint64_t leaves = 0;
    int ratio = 0;
    while (const Move m = selector.next_move(thread, ratio)) {
        thread.move_do(m);
        leaves += depth == 1 ? 1 : selector_perft(thread, depth - 1);
        thread.move_undo();
    }
    return leaves;
}

inline std::vector<Move> selector_legal_moves(SearchThread& thread) {
    std::vector<Move> moves;
    MoveSelector selector(thread, 0, 0);
    int ratio = 0;
    while (const Move m = selector.next_move(thread, ratio)) moves.push_back(m);
    return moves;
}

// At depth 0 and not in check, the quiescence selector must give the legal
// captures and promotions whose exchange value is not negative, then the legal
// quiet moves that give check with a non-negative exchange value (and, as the
// check generator lists them, every quiet move of a king that itself shields a
// discovered check), each exactly once. In check it gives every legal move.
inline bool quiescence_selector_agrees(SearchThread& thread) {
    std::vector<Move> legal = selector_legal_moves(thread);
    std::vector<Move> captures, checks;
    if (thread.state->checkers) {
        captures = legal;
    } else {
        const Color us = thread.side;
        const Square own_king = bit_scan(thread.bitboards[make_piece(us, KING)]);
        const Square enemy_king = bit_scan(thread.bitboards[make_piece(us ^ 1, KING)]);
        const bool king_shields = thread.discovered_check_candidates(enemy_king) & square_bit(own_king);
        for (const Move m : legal) {
            const MoveType type = move_type(m);
            if (thread.move_see(m) < 0) continue;
            if (type == MOVE_CAPTURE || type == MOVE_EN_PASSANT || move_is_promotion(m)) {
                captures.push_back(m);
            } else if (type == MOVE_QUIET) {
                thread.move_do(m);
                const bool check = thread.state->checkers != 0;
                thread.move_undo();
                if (check || (king_shields && move_from(m) == own_king)) checks.push_back(m);
            }
        }
    }
    std::vector<Move> got;
    MoveSelector selector(thread, 0, 0, QuiescenceSelector{});
    int ratio = 0;
    while (const Move m = selector.next_move(thread, ratio)) {
        got.push_back(m);
        if (got.size() > legal.size()) return false;
    }
    if (got.size() != captures.size() + checks.size()) return false;
    std::vector<Move> head(got.begin(), got.begin() + captures.size());
    std::vector<Move> tail(got.begin() + captures.size(), got.end());
    std::sort(head.begin(), head.end());
    std::sort(tail.begin(), tail.end());
    std::sort(captures.begin(), captures.end());
    std::sort(checks.begin(), checks.end());
    return head == captures && tail == checks;
}

struct QuiescenceWalk {
    uint64_t nodes = 0;
    uint64_t mismatches = 0;
    std::vector<Move> first_mismatch;  // the moves leading to it
};

// Checks every node of the tree down to `depth` plies, leaves included.
inline void quiescence_selector_walk(SearchThread& thread, int depth, QuiescenceWalk& walk,
                                     std::vector<Move>& path) {
    ++walk.nodes;
    if (!quiescence_selector_agrees(thread) && walk.mismatches++ == 0) walk.first_mismatch = path;
    if (depth <= 0) return;
    for (const Move m : selector_legal_moves(thread)) {
        path.push_back(m);
        thread.move_do(m);
        quiescence_selector_walk(thread, depth - 1, walk, path);
        thread.move_undo();
        path.pop_back();
    }
}
