// Small helpers for the move tests: positions on the heap, moves by their
// coordinate text, and move lists as sets of texts.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/position.h"

namespace move_test {

inline std::unique_ptr<Position> from_fen(const std::string& fen) {
    auto pos = std::make_unique<Position>();
    pos->set_fen(fen);
    return pos;
}

inline std::unique_ptr<Position> start_position() {
    auto pos = std::make_unique<Position>();
    pos->set_start();
    return pos;
}

inline MoveList empty_list() {
    MoveList list;
    list.count = 0;
    list.cursor = 0;
    return list;
}

// Every pseudo-legal move, as the generators give them.
inline MoveList pseudo_legal_moves(const Position& pos) {
    MoveList list = empty_list();
    pos.gen_captures(list);
    pos.gen_quiets(list);
    return list;
}

// The generated move with this coordinate text, castling included; 0 if none.
inline Move find_move(const Position& pos, const std::string& text) {
    const MoveList list = pseudo_legal_moves(pos);
    for (int i = 0; i < list.count; ++i)
        if (move_to_uci(list.moves[i]) == text) return list.moves[i];
    return 0;
}

// Plays moves given as coordinate texts; each must exist.
inline bool play(Position& pos, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        const Move m = find_move(pos, text);
        if (m == 0 || !pos.move_is_legal(m)) return false;
        pos.move_do(m);
    }
    return true;
}

inline std::vector<std::string> texts(const MoveList& list) {
    std::vector<std::string> result;
    for (int i = 0; i < list.count; ++i) result.push_back(move_to_uci(list.moves[i]));
    return result;
}

inline std::vector<int> scores(const MoveList& list) {
    return std::vector<int>(list.scores, list.scores + list.count);
}

inline std::set<Move> legal_set(const Position& pos, const MoveList& list) {
    std::set<Move> result;
    for (int i = 0; i < list.count; ++i)
        if (pos.move_is_legal(list.moves[i])) result.insert(list.moves[i]);
    return result;
}

}  // namespace move_test
