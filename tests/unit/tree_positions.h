// The positions whose move trees the tests walk, and how deep: the standard
// perft positions and two more.
#pragma once

namespace tree_positions {

inline const char* const TREE_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    // Checks of every kind, en passant out of check, promotions with check.
    "4k3/8/8/2pP4/3K4/8/8/8 w - c6 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R b KQkq - 0 1",
};

#ifdef TORVANE_SANITIZED
constexpr int TREE_DEPTH = 2;
#else
constexpr int TREE_DEPTH = 3;
#endif

}  // namespace tree_positions
