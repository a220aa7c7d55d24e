// Scale factors: the material entry judges the material alone; here the board
// adjusts them: pawn-ending rules per colour, one draw rule per small ending
// (written for a normalised frame where the pawn runs up files a to d), and
// opposite-coloured bishops.
#include <algorithm>

#include "eval/geometry.h"
#include "eval/terms.h"

namespace {

constexpr int MANY_MEN = 9;  // beyond this many men on each side no rule applies
constexpr int FULL_SCALE = 16;
constexpr int OPPOSITE_BISHOPS_SCALE = 8;

// Squares count along the ranks from a1 = 0, so flipping the low three bits mirrors the file and
// flipping the next three mirrors the rank: g2 (14) becomes b2 (9) or g7 (54).
constexpr Square mirror_files(Square s) { return s ^ 7; }
constexpr Square mirror_ranks(Square s) { return s ^ 56; }

// Valid only in the normalised frame, where the pawn moves up the board whatever its real colour.
Square promotion_square(Square pawn) { return make_square(square_file(pawn), 7); }

// Pawn-ending rules for colour x; f is x's factor.
void pawn_ending_rules(const Position& pos, const MaterialEntry& entry, Color x, int& f) {
    const Color y = x ^ 1;
    const Bitboard pawns = pos.bitboards[WHITE_PAWN + x];
    const Bitboard bishops = pos.bitboards[WHITE_BISHOP + x];
    const Square enemy_king = bit_scan(pos.bitboards[WHITE_KING + y]);
    const SideFlags flags = entry.side_flags[x];
    // Without pawns the factor stays as the material entry gave it, and the scans below would have
    // no square to find.
    if (!pawns) return;

    Square rearmost = x == WHITE ? bit_scan(pawns) : bit_scan_reverse(pawns);
    Square front = x == WHITE ? bit_scan_reverse(pawns) : bit_scan(pawns);
    int file = square_file(rearmost);
    // An enemy pawn on a neighbouring file ahead of the rearmost pawn could be captured and take a
    // pawn off its file, so the single-file rules are dropped in that case.
    bool single_file = (pawns & ~file_masks[file]) == 0 &&
                       (pos.bitboards[WHITE_PAWN + y] & adjacent_files(file) &
                        ranks_ahead(x, square_rank(rearmost))) == 0;
    if (single_file) {
        if (flags & SIDE_BISHOPS_PAWNS) {
            Square queening = make_square(square_file(front), x == WHITE ? 7 : 0);
            // The wrong-coloured bishop draw. With a white pawn on a5, a bishop on e3 and the
            // black king on b7, a8 is a light square the dark bishop cannot control, so White's
            // factor becomes 0.
            if ((file == 0 || file == 7) && square_distance(enemy_king, queening) <= 1 &&
                !(bishops & same_colour_squares(queening)))
                f = 0;
        }
        if (flags & SIDE_ONE_BISHOP_PAWNS) {
            // The king blocks the front pawn from a square whose colour no bishop of x can reach,
            // so a bishop cannot drive it away.
            if ((square_bit(enemy_king) & forward_file(x, front)) && !(bishops & same_colour_squares(enemy_king)))
                f = 1;
        }
    }
    if (flags & SIDE_KNIGHT_PAWN) {
        Square pawn = bit_scan(pawns);
        // A pawn already on its seventh rank is excluded. Taking the minimum keeps a factor that
        // is already lower.
        if ((square_bit(enemy_king) & forward_file(x, pawn)) && relative_rank(x, pawn) != 6) f = std::min(f, 1);
    }
}

// Queen against a pawn on its seventh rank: the queen side cannot win when its
// king is too far from the promotion square. List: P, Kp, Qn, Kq.
bool queen_against_seventh_rank_pawn(const Square* list, int s) {
    const Square p = list[0], kp = list[1], qn = list[2], kq = list[3];
    // Uses empty-board attacks, so men standing between the queen and the king are ignored.
    const bool queen_sees_king = (queen_empty_attacks[qn] & square_bit(kp)) != 0;
    // t is the largest distance from kq to the promotion square that still avoids the draw; -1
    // means no rule applies. With p on a7, kp on b7 and the pawn side to move, t is 3, so a
    // distance of 4 fires; with the queen side to move, t is 4 and it does not.
    int t = -1;
    if (p == A7) {
        if (kp == B7 || kp == B8)
            t = s == 0 ? 3 : 4;
        else if (kp == A8 || ((kp == C7 || kp == C8) && qn != A8)) {
            if (s == 0 || square_file(qn) == 1) t = 4;
        }
    } else if (p == C7) {
        if (kp == C8)
            t = s == 0 ? 4 : 5;
        else if (kp == B7 || kp == B8)
            t = (queen_sees_king ? 4 : 3) - (s == 0 ? 1 : 0);
        else if (kp == D7 || kp == D8)
            t = (queen_sees_king ? 5 : 4) - (s == 0 ? 1 : 0);
        else if ((kp == A7 || kp == A8) && qn != C8) {
            if (s == 0 || square_file(qn) == 1) t = 3;
        } else if ((kp == E7 || kp == E8) && qn != C8) {
            if (s == 0 || square_file(qn) == 3) t = 4;
        }
    }
    return t >= 0 && square_distance(kq, promotion_square(p)) > t;
}

// The piece stands on or attacks a square of the pawn's file ahead of it.
bool guards_pawn_path(Square pawn, Square piece, Bitboard attacks) {
    // Testing White's direction is enough for both colours, because the list has already been
    // turned so that the pawn moves up.
    return ((square_bit(piece) | attacks) & forward_file(WHITE, pawn)) != 0;
}

// The draw rule of the entry's kind; pawn_side is the colour that owns the pawn.
bool kind_rule_fires(const Position& pos, EndgameKind kind) {
    // The first switch settles who owns the pawn, the second applies the rule. A new kind has to
    // be added to both, or it returns false.
    Color pawn_side;
    switch (kind) {
        case ENDGAME_KQKP: case ENDGAME_KRKP: case ENDGAME_KBKP: case ENDGAME_KNKP:
        case ENDGAME_KKNP: case ENDGAME_KRKRP: case ENDGAME_KBKBP:
            pawn_side = BLACK;
            break;
        case ENDGAME_KPKQ: case ENDGAME_KPKR: case ENDGAME_KPKB: case ENDGAME_KPKN:
        case ENDGAME_KNPK: case ENDGAME_KRPKR: case ENDGAME_KBPKB:
            pawn_side = WHITE;
            break;
        default:
            return false;
    }
    Square list[ENDGAME_SQUARE_LIST_SIZE];
    collect_endgame_squares(pos, list, pawn_side);
    // 0 when the pawn's side is to move, 1 when the other side is.
    const int s = pos.side == pawn_side ? 0 : 1;

    switch (kind) {
        case ENDGAME_KQKP: case ENDGAME_KPKQ:
            return queen_against_seventh_rank_pawn(list, s);
        case ENDGAME_KRKP: case ENDGAME_KPKR:
            return draw_rule_krkp(pos, s, list);
        case ENDGAME_KBKP: case ENDGAME_KPKB:  // P, Kp, B, Kb
            // Only the bishop's own king counts as a blocker; the pawn and its king are left out
            // of the occupancy.
            return guards_pawn_path(list[0], list[2], bishop_attacks(list[2], square_bit(list[3])));
        case ENDGAME_KNKP: case ENDGAME_KPKN:  // P, Kp, N, Kn
            // Reaching only a8 does not count against an a-pawn. With the pawn on a6, a knight on
            // b5 covers a7 and fires the rule, while one on c7 covers only a8 of the path and does
            // not.
            return ((square_bit(list[2]) | knight_attack_table[list[2]]) & forward_file(WHITE, list[0]) &
                    ~square_bit(A8)) != 0;
        case ENDGAME_KNPK: case ENDGAME_KKNP:  // P, N, Kp, lone king
            return list[0] == A7 && square_distance(list[3], A8) <= 1;
        case ENDGAME_KRPKR: case ENDGAME_KRKRP:
            return draw_rule_krpkr(pos, list);
        case ENDGAME_KBPKB: case ENDGAME_KBKBP:
            return draw_rule_kbpkb(pos, list);
        default:
            return false;
    }
}

}  // namespace

void collect_endgame_squares(const Position& pos, Square* list, Color c) {
    static constexpr int kinds[6] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
    int n = 0;
    // Men of c come first, then the opponent's, each in the order of kinds. The rules read fixed
    // positions, so they depend on this order and on the exact material of their kind. One place
    // is kept for the terminator.
    for (Color colour : {c, c ^ 1})
        for (int kind : kinds)
            for (Bitboard b = pos.bitboards[make_piece(colour, kind)]; b && n < ENDGAME_SQUARE_LIST_SIZE - 1;)
                list[n++] = bit_pop(b);
    list[n] = SQUARE_NONE;

    Bitboard own_pawns = pos.bitboards[WHITE_PAWN + c];
    // Taken from the board before the list is rewritten, and applied to every square so relative
    // positions survive. A black pawn on g3 (22) is mirrored to b3 (17) and then to b6 (41).
    bool flip_files = own_pawns && square_file(bit_scan(own_pawns)) >= 4;
    for (int i = 0; i < n; i++) {
        if (flip_files) list[i] = mirror_files(list[i]);
        if (c == BLACK) list[i] = mirror_ranks(list[i]);
    }
}

bool draw_rule_krkp(const Position&, int s, const Square* list) {
    const Square p = list[0], kp = list[1], r = list[2], kr = list[3];
    const Square queening = promotion_square(p);
    int d = square_distance(kp, p);
    // The king may stand two files from the pawn at a similar rank. With the rook side to move,
    // that counts only if the rook is on the file between them.
    if (d == 2 && std::abs(square_rank(kp) - square_rank(p)) <= 1) {
        if (s == 1 && square_file(r) != (square_file(kp) + square_file(p)) / 2) return false;
    } else if (d != 1) {
        return false;
    }
    // Counts moves: the king's way to the promotion square plus the pawn's remaining steps,
    // adjusted below for a king in the way, a badly placed rook and the side to move.
    int t = square_distance(kp, queening) + (7 - square_rank(p));
    if (kp == queening) t += 1;
    if (kp == p + 8) {
        if (square_file(p) == 0) return false;
        t += 1;
    }
    if (square_rank(r) != 7 && square_file(r) != square_file(p)) t -= 1;
    if (s == 0) t -= 1;
    // With the pawn on c6, its king on d7, the rook on h1 and the pawn side to move, t is 1 + 2 -
    // 1 - 1 = 1, so a rook-side king three away from c8 is too late.
    return t < square_distance(kr, queening);
}

bool draw_rule_krpkr(const Position&, const Square* list) {
    const Square p = list[0], rook = list[1], king = list[2], r = list[3], k = list[4];
    const Square queening = promotion_square(p);
    if (k == queening) return square_file(p) < square_file(r);
    if (square_bit(k) & forward_file(WHITE, p)) return true;
    // The pawn's own rook blocks its promotion while the other rook attacks from behind. With p on
    // a7, king on b5 and r on a1, the distance 2 exceeds 1 and the rule fires; with r on a4 it
    // must exceed 2 and does not.
    if (square_rank(p) == 6 && rook == queening && (k == G7 || k == H7) && square_file(r) == square_file(p))
        return square_rank(r) >= 3 ? square_distance(king, p) > 2 : square_distance(king, p) > 1;
    return false;
}

bool draw_rule_kbpkb(const Position&, const Square* list) {
    const Square p = list[0], bishop = list[1], b = list[3], k = list[4];
    // Mirroring all squares together keeps the colour comparison valid, so it can be made in the
    // normalised frame.
    if (same_square_colour(bishop, b)) return false;
    return guards_pawn_path(p, b, bishop_attacks(b, square_bit(k)));
}

void eval_scale_factors(const Position& pos, EvalScratch& scratch, const MaterialEntry& entry) {
    if (pos.counts[WHITE_PIECES] > MANY_MEN && pos.counts[BLACK_PIECES] > MANY_MEN) {
        scratch.scale[WHITE] = scratch.scale[BLACK] = FULL_SCALE;
        return;
    }
    // Work on copies: the entry is shared through the material table and must not take on changes
    // that depend on this board.
    int w = entry.scale[WHITE], b = entry.scale[BLACK];
    pawn_ending_rules(pos, entry, WHITE, w);
    pawn_ending_rules(pos, entry, BLACK, b);

    if (kind_rule_fires(pos, EndgameKind(entry.kind))) {
        // Both sides are capped at 1, and a factor already at 0 stays there.
        w = std::min(w, 1);
        b = std::min(b, 1);
    }

    if (entry.flags & MATERIAL_OPPOSITE_BISHOPS) {
        Square wb = bit_scan(pos.bitboards[WHITE_BISHOP]), bb = bit_scan(pos.bitboards[BLACK_BISHOP]);
        if (!same_square_colour(wb, bb)) {
            // Comes last and halves only an untouched 16, so factors lowered by the material entry
            // or the rules above are kept.
            if (w == FULL_SCALE) w = OPPOSITE_BISHOPS_SCALE;
            if (b == FULL_SCALE) b = OPPOSITE_BISHOPS_SCALE;
        }
    }
    scratch.scale[WHITE] = w;
    scratch.scale[BLACK] = b;
}
