#!/usr/bin/env bash
# clang-tidy (.clang-tidy) on the C++ sources that differ from main: committed on this branch
# since it left main, changed in the work tree, or new. Each is checked with its own command from
# BUILD/compile_commands.json, and any warning fails. A change is held to the checks, the tree
# as a whole is not (older code has findings the checks' authors never fixed): where there is no
# main to compare with, or nothing differs from it (a clean clone of main, as CI has), nothing
# is checked and the script says so.
#   scripts/tidy.sh [BUILD-FOLDER]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "configure first: $db is missing" >&2; exit 1; }
if ! base=$(git merge-base HEAD main 2>/dev/null); then
  echo "clang-tidy: no branch main to compare with; nothing checked"
  exit 0
fi
files=()
while IFS= read -r f; do
  # Only what the build compiles (a source of a configuration not built here has no command).
  if grep -qF "\"file\": \"$PWD/$f\"" "$db"; then files+=("$f"); fi
done < <({
  git diff --name-only --diff-filter=d "$base" -- '*.cpp'
  git ls-files --others --exclude-standard -- '*.cpp'
} | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "clang-tidy: no source differs from main; nothing checked"
  exit 0
fi
echo "clang-tidy: ${#files[@]} source(s) that differ from main"
jobs=$(nproc 2>/dev/null || echo 2)
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2> >(grep -v 'warnings generated' >&2)
