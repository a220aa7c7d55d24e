# Sourced by the benchmark scripts: every script takes a build directory as
# its first argument (default: the checkout's own "build") and brings the targets a script
# runs up to date before it measures anything, so a figure never comes from a
# stale binary. A build directory that exists is rebuilt from its own source
# tree (as recorded in its cache), so the build of another checkout can be
# measured beside this one; a missing one is configured from this checkout as
# a release build. An up-to-date build costs a second.
#   bench_build DIRECTORY TARGET...   sets $build to DIRECTORY (empty: the default)
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_build() {
  build=${1:-$bench_root/build}
  shift
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$bench_root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" -j8 --target "$@" >/dev/null
}
