#!/usr/bin/env bash
# The house style, checked: clang-format must leave every source file as it is, and clang-tidy
# (the bug-prone and performance checks of .clang-tidy) must find nothing in the project's own
# code. Uses the compile commands of a configured build folder.
#
#   tools/lint.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
jobs="${LD_LINT_JOBS:-$(nproc)}"
for tool in clang-format clang-tidy; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is missing (tools/setup.sh)" >&2; exit 1; }
done
[ -f "$build/compile_commands.json" ] || {
  echo "lint: no $build/compile_commands.json; configure the build first (cmake -S . -B $build)" >&2
  exit 1
}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "== clang-format (${#sources[@]} files) =="
clang-format --dry-run --Werror "${sources[@]}"

# Only the translation units the build compiles: the compile commands know their flags.
mapfile -t units < <(git ls-files '*.cpp' | while read -r f; do
  grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done)
echo "== clang-tidy (${#units[@]} files, $jobs at a time) =="
printf '%s\n' "${units[@]}" |
  xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
echo "lint: clean"
