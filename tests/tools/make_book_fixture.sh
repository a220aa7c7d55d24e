#!/usr/bin/env bash
# Rebuilds the book-key fixture: the games of book_games and the book that
# the polyglot tool (Debian package "polyglot") builds from them. The test
# replays the games and looks up each position's key in that book, so the
# keys come from a program that shares no code with the engine.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target book_games
./build/book_games 5 > tests/fixtures/book_keys.pgn
/usr/games/polyglot make-book -pgn tests/fixtures/book_keys.pgn -bin tests/fixtures/book_keys.bin -min-game 1
