// The chess position: bitboards and board array kept in step, and a stack of
// per-ply states holding keys, rights and piece-square sums. The object holds
// no pointer but `state` and no resource, so it copies as one flat block.
#pragma once

#include <string>

#include "board/tables.h"
#include "board/types.h"

struct PositionState {
    uint64_t key;
    uint64_t pawn_key;
    uint64_t material_key;
    int32_t captured;
    int32_t rule50;
    int32_t ep_square;
    int32_t castling;
    Bitboard checkers;
    int32_t move;
    int32_t psq_mg;
    int32_t psq_eg;
};

// The last board whose men the consistency check found in their sets, as
// one byte a square, with the XOR of its men's zobrist_psq entries (of all
// men, and of the pawns). Always a board and its own sums, whatever the
// position around it holds, so the check's vector form can recompute a
// board's keys from the squares where it differs
// (board/position_check_vectors.h); the portable form leaves it alone.
struct CheckedBoard {
    uint8_t codes[64];
    uint64_t key;
    uint64_t pawn_key;

    CheckedBoard();  // the empty board
};

// Room for a compacted game (see compact_states) plus the deepest search line.
constexpr int STATE_STACK_SIZE = 256;

class Position {
public:
    Bitboard bitboards[14];
    int32_t counts[14];
    Bitboard occupied;
    int32_t board[64];
    int32_t side;
    int32_t ply;
    PositionState states[STATE_STACK_SIZE];
    PositionState* state;
    // Kept by the consistency check alone, never copied: any board with its
    // own sums serves.
    mutable CheckedBoard checked;

    Position();
    Position(const Position&) = delete;
    Position& operator=(const Position&) = delete;

    // Copies the board and the whole state stack; the second form copies
    // only the records from `first_state` to the current one, for a copy
    // whose searches never look further back.
    void copy_from(const Position& other);
    void copy_from(const Position& other, int first_state);
    void clear();

    // Set-up and printing.
    void set_start();
    void set_fen(const std::string& fen);
    void print() const;

    // Consistency check.
    bool is_consistent() const;

    // Attacks on the position's own occupancy. Inside members the free
    // functions of board/tables.h need the :: prefix (these names hide them).
    Bitboard knight_attacks(Square s) const { return knight_attack_table[s]; }
    Bitboard bishop_attacks(Square s) const { return ::bishop_attacks(s, occupied); }
    Bitboard rook_attacks(Square s) const { return ::rook_attacks(s, occupied); }
    Bitboard queen_attacks(Square s) const { return ::queen_attacks(s, occupied); }
    Bitboard king_attacks(Square s) const { return king_attack_table[s]; }

    // Move generation.
    void gen_captures(MoveList& list) const;
    void gen_quiets(MoveList& list) const;
    void gen_checks(MoveList& list) const;
    void gen_evasions(MoveList& list) const;
    bool square_is_attacked(Square s, Color c) const;

    // Making and unmaking moves. Every make ends with the consistency check;
    // the second form of move_do runs `on_key` with the new position key
    // just before it, for work the check need not delay.
    void move_do(Move m);
    template <class OnKey>
    void move_do(Move m, OnKey on_key) {
        move_make(m);
        on_key(state->key);
        check_made();
    }
    void move_undo();
    void move_do_en_passant(Move m);
    void move_do_null();
    void move_undo_quiet(Move m);
    void move_undo_capture(Move m);
    void move_undo_en_passant(Move m);
    void move_undo_promotion(Move m);

    // Legality and gives-check.
    Bitboard discovered_check_candidates(Square king_square) const;
    Bitboard discovered_check_candidates() const;  // against the enemy king
    bool move_is_pseudo_legal(Move m) const;
    bool move_is_legal(Move m) const;
    bool move_is_check(Move m) const;
    // The same with the candidates against the enemy king already known,
    // for a node that asks of many moves.
    bool move_is_check(Move m, Bitboard candidates) const;

    // Static exchange and move values.
    int move_see(Move m) const;
    int move_value(Move m) const;
    bool move_is_dangerous(Move m) const;

    // Game-history and position queries.
    bool is_draw() const;
    bool is_check_sequence(int search_ply) const;
    // The oldest state record that is_draw and is_check_sequence can read,
    // here or at any node below, while the search is on iteration `iteration`.
    int oldest_state_read(int iteration) const;
    bool pawn_is_passed(Square s) const;
    bool move_is_check_or_passer(Move m) const;
    bool move_pushes_passer(Move m) const;
    bool is_few_pieces() const;
    void compact_states();

    // Move text and book key.
    std::string move_to_san(Move m);
    void move_do_uci(const std::string& text);
    uint64_t book_key() const;

private:
    // The two halves of a make, kept together by move_do: the move itself,
    // then the consistency check, which ends the program when it fails.
    void move_make(Move m);
    void check_made() const;
};
