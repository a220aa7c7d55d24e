// Construction (which builds the global tables once), copying and clearing.
#include "board/position.h"

#include <cstring>

CheckedBoard::CheckedBoard() : key(0), pawn_key(0) {
    for (uint8_t& code : codes) code = PIECE_NONE;
}

Position::Position() {
    if (!tables_ready) {
        init_tables();
        tables_ready = 1;
    }
}

void Position::copy_from(const Position& other) {
    if (&other == this) return;
    copy_from(other, 0);
    // The call above copies the records up to the current ply; this adds the rest. With ply 10
    // that is 256 - 10 - 1 = 245 records from index 11, and at ply 255 none.
    std::memcpy(&states[ply + 1], &other.states[ply + 1], size_t(STATE_STACK_SIZE - ply - 1) * sizeof(PositionState));
}

void Position::copy_from(const Position& other, int first_state) {
    if (&other == this) return;
    // Only the Position part is copied; a derived search thread keeps its own fields.
    std::memcpy(bitboards, other.bitboards, sizeof bitboards);
    std::memcpy(counts, other.counts, sizeof counts);
    occupied = other.occupied;
    std::memcpy(board, other.board, sizeof board);
    side = other.side;
    ply = other.ply;
    // Both ends are included: first_state 30 and ply 40 copy 11 records. first_state must not
    // exceed ply, and older records here keep what they held.
    std::memcpy(&states[first_state], &other.states[first_state], size_t(ply - first_state + 1) * sizeof(PositionState));
    // Points into this object's own stack; the other's pointer would tie the copy to a foreign
    // record.
    state = &states[ply];
}

void Position::clear() {
    for (Bitboard& b : bitboards) b = 0;
    for (int32_t& n : counts) n = 0;
    occupied = 0;
    for (int32_t& p : board) p = PIECE_NONE;
    side = WHITE;
    ply = 0;
    state = &states[0];
    state->key = 0;
    state->pawn_key = 0;
    state->material_key = 0;
    state->captured = PIECE_NONE;
    state->ep_square = SQUARE_NONE;
    state->castling = 0;
    state->checkers = 0;
    state->psq_mg = 0;
    state->psq_eg = 0;
}
