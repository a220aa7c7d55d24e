// Offline generator of the slider magic data. It finds multipliers with only
// constructive collisions for the fixed shifts (keeping the multipliers that
// are fixed in advance), verifies every one of them, and prints the constant
// tables of board/magics.cpp. Run once by hand; the engine never searches.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Bitboard = uint64_t;

// A multiplier settled in advance for one slider and square. find_magic checks it against every
// occupancy like a searched one, but never replaces it.
struct Fixed {
    bool rook;
    int square;
    uint64_t magic;
};

// The four rook entries from square 56 on are the squares that shift_of gives one index bit fewer,
// so the two lists must change together.
const Fixed fixed_magics[] = {
    {false, 0, 0x0002020202020200ULL}, {true, 0, 0x0080001020400080ULL},
    {true, 56, 0x00FFFCDDFCED714AULL}, {true, 57, 0x007FFCDDFCED714AULL},
    {true, 58, 0x003FFFCDFFD88096ULL}, {true, 63, 0x0001FFFAABFAD1A2ULL},
};

// Walks each ray from s and includes the first occupied square before stopping, so a blocker
// counts as attacked whatever its colour. The square s itself is never in the result.
Bitboard ray_attacks(bool rook, int s, Bitboard occ) {
    static const int rook_dirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    static const int bishop_dirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int (*dirs)[2] = rook ? rook_dirs : bishop_dirs;
    Bitboard result = 0;
    for (int d = 0; d < 4; d++) {
        int f = s % 8 + dirs[d][0], r = s / 8 + dirs[d][1];
        while (f >= 0 && f < 8 && r >= 0 && r < 8) {
            int t = r * 8 + f;
            result |= Bitboard(1) << t;
            if (occ & (Bitboard(1) << t)) break;
            f += dirs[d][0];
            r += dirs[d][1];
        }
    }
    return result;
}

// Collects the squares whose occupancy can change the attacks. The last square of a ray is
// attacked whether occupied or not, so leaving it out halves the subsets per ray without losing
// anything. A rook on square 0 keeps six squares along the rank and six along the file, 12 bits.
Bitboard mask_of(bool rook, int s) {
    static const int rook_dirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    static const int bishop_dirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int (*dirs)[2] = rook ? rook_dirs : bishop_dirs;
    Bitboard result = 0;
    for (int d = 0; d < 4; d++) {
        int f = s % 8 + dirs[d][0], r = s / 8 + dirs[d][1];
        // Stop before the last square of the ray.
        while (f + dirs[d][0] >= 0 && f + dirs[d][0] < 8 && r + dirs[d][1] >= 0 && r + dirs[d][1] < 8) {
            result |= Bitboard(1) << (r * 8 + f);
            f += dirs[d][0];
            r += dirs[d][1];
        }
    }
    return result;
}

int shift_of(bool rook, int s, Bitboard mask) {
    int bits = __builtin_popcountll(mask);
    // Square 56 has 12 mask bits but gets 11 index bits, a shift of 53. Its 4096 occupancies share
    // 2048 slots, which works only if occupancies with equal attacks collide.
    if (rook && (s == 56 || s == 57 || s == 58 || s == 63)) bits--;
    return 64 - bits;
}

// The fixed seed makes runs repeatable. The state carries over from square to square, so changing
// the order or the filter changes later multipliers too. It must not be 0, which the xorshift
// steps would map to 0 forever.
uint64_t rng_state = 0x9E3779B97F4A7C15ULL;
uint64_t next_random() {
    rng_state ^= rng_state >> 12;
    rng_state ^= rng_state << 25;
    rng_state ^= rng_state >> 27;
    return rng_state * 0x2545F4914F6CDD1DULL;
}

// Fills a trial table through the same multiply and shift for every occupancy. Two occupancies may
// land in one slot if their attacks are equal; the first differing pair rejects the multiplier.
// The shift leaves 64 - shift bits, so the index always fits the table.
bool works(uint64_t magic, int shift, const std::vector<Bitboard>& occs, const std::vector<Bitboard>& atts) {
    std::vector<Bitboard> used(size_t(1) << (64 - shift), 0);
    std::vector<char> set(used.size(), 0);
    for (size_t i = 0; i < occs.size(); i++) {
        uint64_t index = (occs[i] * magic) >> shift;
        if (!set[index]) {
            set[index] = 1;
            used[index] = atts[i];
        } else if (used[index] != atts[i]) {
            return false;
        }
    }
    return true;
}

uint64_t find_magic(bool rook, int s, Bitboard mask, int shift) {
    std::vector<Bitboard> occs, atts;
    Bitboard subset = 0;
    do {
        occs.push_back(subset);
        atts.push_back(ray_attacks(rook, s, subset));
        // Steps through all subsets of the mask in rising order: for mask 101 in binary it gives
        // 0, 1, 100, 101, then 0 again, which ends the loop. The do-while is needed because the
        // empty subset comes first.
        subset = (subset - mask) & mask;
    } while (subset);
    for (const Fixed& f : fixed_magics) {
        if (f.rook == rook && f.square == s) {
            if (!works(f.magic, shift, occs, atts)) {
                std::fprintf(stderr, "fixed multiplier fails on square %d\n", s);
                // 0 signals failure to main.
                return 0;
            }
            return f.magic;
        }
    }
    for (;;) {
        // ANDing three draws leaves each bit set about one time in eight, since sparse multipliers
        // succeed more often.
        uint64_t magic = next_random() & next_random() & next_random();
        // A cheap filter ahead of the costly check: it drops candidates that spread the mask
        // poorly into the top byte. It proves nothing, so works still decides.
        if (__builtin_popcountll((mask * magic) & 0xFF00000000000000ULL) < 6) continue;
        if (works(magic, shift, occs, atts)) return magic;
    }
}

void print_table(const char* decl, const uint64_t* values, bool hex) {
    std::printf("%s = {\n", decl);
    for (int s = 0; s < 64; s++) {
        if (s % 4 == 0) std::printf("   ");
        if (hex)
            std::printf(" 0x%016llXULL,", static_cast<unsigned long long>(values[s]));
        else
            std::printf(" %llu,", static_cast<unsigned long long>(values[s]));
        if (s % 4 == 3) std::printf("\n");
    }
    std::printf("};\n\n");
}

void print_ints(const char* decl, const uint64_t* values) {
    std::printf("%s = {\n", decl);
    for (int s = 0; s < 64; s++) {
        if (s % 8 == 0) std::printf("   ");
        std::printf(" %llu,", static_cast<unsigned long long>(values[s]));
        if (s % 8 == 7) std::printf("\n");
    }
    std::printf("};\n\n");
}

}  // namespace

int main() {
    for (int rook = 0; rook <= 1; rook++) {
        uint64_t masks[64], magics[64], shifts[64], starts[64];
        uint64_t next_start = 0;
        for (int s = 0; s < 64; s++) {
            masks[s] = mask_of(rook, s);
            shifts[s] = shift_of(rook, s, masks[s]);
            magics[s] = find_magic(rook, s, masks[s], int(shifts[s]));
            // Stops before this slider's tables are printed, though the bishop's may already be
            // out when a rook square fails.
            if (!magics[s]) return 1;
            starts[s] = next_start;
            // Reserves a slot per mask subset, not per index value: rook square 56 takes 4096
            // entries though its index stays below 2048. Starts count from 0 again for each
            // slider.
            next_start += uint64_t(1) << __builtin_popcountll(masks[s]);
        }
        const char* name = rook ? "rook" : "bishop";
        char decl[128];
        std::printf("// %s parts: %llu entries\n", name, static_cast<unsigned long long>(next_start));
        std::snprintf(decl, sizeof decl, "const Bitboard %s_masks[64]", name);
        print_table(decl, masks, true);
        std::snprintf(decl, sizeof decl, "const uint64_t %s_magics[64]", name);
        print_table(decl, magics, true);
        std::snprintf(decl, sizeof decl, "const int %s_shifts[64]", name);
        print_ints(decl, shifts);
        std::snprintf(decl, sizeof decl, "const int %s_attack_index[64]", name);
        print_ints(decl, starts);
    }
    return 0;
}
