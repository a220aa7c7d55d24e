// Helpers for the evaluation tests: positions from FEN on the heap, the FEN
// of a position, its colour mirror, and the contribution of each term alone.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval/pawns.h"
#include "eval/terms.h"

namespace eval_test {

// Positions are built from FEN, written back as FEN or mirrored, and single evaluation terms are
// run in isolation on them. The term helpers share one pattern: compute the material or pawn entry
// if needed, start with a fresh EvalScratch, run the terms in dependency order and return the
// sums. Since king safety and passed pawns use what eval_pieces gathers, that term runs first and
// its own sums are then discarded.
inline std::unique_ptr<Position> from_fen(const std::string& fen) {
    auto pos = std::make_unique<Position>();
    pos->set_fen(fen);
    return pos;
}

// The first four FEN fields of a position.
inline std::string fen_of(const Position& pos) {
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            Piece p = pos.board[make_square(file, rank)];
            if (p == PIECE_NONE) {
                empty++;
                continue;
            }
            // A run of empty squares is written as one digit just before the piece that ends it. A
            // run reaching the h-file is written after the loop, so an empty rank becomes 8.
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += piece_letters[p];
        }
        if (empty) fen += char('0' + empty);
        if (rank) fen += '/';
    }
    fen += pos.side == WHITE ? " w " : " b ";
    const int castling = pos.state->castling;
    std::string rights;
    if (castling & CASTLE_WHITE_SHORT) rights += 'K';
    if (castling & CASTLE_WHITE_LONG) rights += 'Q';
    if (castling & CASTLE_BLACK_SHORT) rights += 'k';
    if (castling & CASTLE_BLACK_LONG) rights += 'q';
    fen += rights.empty() ? "-" : rights;
    fen += ' ';
    fen += square_names[pos.state->ep_square];
    // The name stored for SQUARE_NONE has already been appended, so its two characters are
    // replaced by the dash. This relies on that name being two characters long.
    if (pos.state->ep_square == SQUARE_NONE) fen.replace(fen.size() - 2, 2, "-");
    return fen;
}

// Ranks mirrored, colours swapped, side to move swapped, castling rights and
// the en-passant square mirrored.
inline std::string mirror_fen(const Position& pos) {
    std::string fen;
    // Reading from rank 1 upwards while FEN lists rank 8 first is what mirrors the board.
    for (int rank = 0; rank < 8; rank++) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            Piece p = pos.board[make_square(file, rank)];
            if (p == PIECE_NONE) {
                empty++;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            // The colour is the lowest bit of a piece code, so the flip keeps the type and swaps
            // the owner. Empty squares never get here.
            fen += piece_letters[p ^ 1];
        }
        if (empty) fen += char('0' + empty);
        if (rank < 7) fen += '/';
    }
    fen += pos.side == WHITE ? " b " : " w ";
    const int castling = pos.state->castling;
    std::string rights;
    // Black's rights are written as White's and the other way round, still in the order KQkq.
    if (castling & CASTLE_BLACK_SHORT) rights += 'K';
    if (castling & CASTLE_BLACK_LONG) rights += 'Q';
    if (castling & CASTLE_WHITE_SHORT) rights += 'k';
    if (castling & CASTLE_WHITE_LONG) rights += 'q';
    fen += rights.empty() ? "-" : rights;
    fen += ' ';
    // XOR with 56 flips the three rank bits and keeps the file, so e3 becomes e6. SQUARE_NONE is
    // tested first because it has no rank to flip.
    fen += pos.state->ep_square == SQUARE_NONE ? "-" : square_names[pos.state->ep_square ^ 56];
    return fen;
}

inline std::unique_ptr<Position> mirror_of(const Position& pos) { return from_fen(mirror_fen(pos)); }

// The comparison and the stream operator let GoogleTest check both numbers at once and print them
// on failure.
struct Sums {
    int mg, eg;
    bool operator==(const Sums& o) const { return mg == o.mg && eg == o.eg; }
};

inline std::ostream& operator<<(std::ostream& os, const Sums& s) {
    return os << "(" << s.mg << ", " << s.eg << ")";
}

// Computed directly rather than probed, so no entry stored earlier can be returned.
inline MaterialEntry material_of(const Position& pos) {
    MaterialEntry entry;
    material_entry_compute(pos, entry);
    return entry;
}

inline PawnEntry pawns_of(const Position& pos) {
    PawnEntry entry;
    pawn_entry_compute(pos, entry);
    return entry;
}

inline EvalScratch fresh_scratch() {
    // The terms add to the scratch, so it is value-initialised; leftovers would end up in the
    // sums.
    EvalScratch scratch{};
    return scratch;
}

// eval_pieces alone; the scratch it filled is returned through `out`.
inline Sums pieces_sums(const Position& pos, const MaterialEntry& entry, EvalScratch* out = nullptr) {
    EvalScratch scratch = fresh_scratch();
    eval_pieces(pos, scratch, entry);
    // The copy hands over the attacked sets and attacker counts as well as the sums.
    if (out) *out = scratch;
    return {scratch.mg, scratch.eg};
}

inline Sums patterns_sums(const Position& pos) {
    EvalScratch scratch = fresh_scratch();
    eval_patterns(pos, scratch);
    return {scratch.mg, scratch.eg};
}

// eval_king_safety alone, on the attacker counts eval_pieces collected.
inline Sums king_safety_sums(const Position& pos, const MaterialEntry& entry) {
    EvalScratch scratch = fresh_scratch();
    eval_pieces(pos, scratch, entry);
    // Without this reset the result would be piece score plus king safety. The counts stay for the
    // next call.
    scratch.mg = scratch.eg = 0;
    eval_king_safety(pos, scratch, entry);
    return {scratch.mg, scratch.eg};
}

// eval_passed_pawns alone, on the attacked sets eval_pieces collected.
inline Sums passed_sums(const Position& pos) {
    const MaterialEntry entry = material_of(pos);
    const PawnEntry pawns = pawns_of(pos);
    EvalScratch scratch = fresh_scratch();
    eval_pieces(pos, scratch, entry);
    // Again only the sums go; the attacked sets are still needed.
    scratch.mg = scratch.eg = 0;
    eval_passed_pawns(pos, scratch, pawns);
    return {scratch.mg, scratch.eg};
}

struct Scales {
    int white, black;
    bool operator==(const Scales& o) const { return white == o.white && black == o.black; }
};

inline std::ostream& operator<<(std::ostream& os, const Scales& s) {
    return os << "[" << s.white << ", " << s.black << "]";
}

inline Scales scale_factors(const Position& pos) {
    const MaterialEntry entry = material_of(pos);
    EvalScratch scratch = fresh_scratch();
    eval_scale_factors(pos, scratch, entry);
    // The factors are read from the scratch, after eval_scale_factors has worked on the position,
    // and not from the material entry.
    return {scratch.scale[WHITE], scratch.scale[BLACK]};
}

}  // namespace eval_test
