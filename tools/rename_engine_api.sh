#!/usr/bin/env bash
# Renames the engine's own PascalCase calls to the camelCase the rest of its API uses
# (SetActive -> setActive, Instantiate -> instantiate, StartCoroutine -> startCoroutine, ...)
# over every *.cpp and *.h of the tree. Only calls, template uses and qualified names are
# rewritten (the name followed by "(" or "<", or preceded by "::"), so texts such as log lines
# keep their words. Names the game's own classes also use (Play, Show, Hide, Clear, Destroy) and
# types (WaitSeconds, NextFrame) are left alone. Running it again changes nothing.
#
#   tools/rename_engine_api.sh [DIR]      (default: the repository)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
names=(
  SetActive Instantiate StartCoroutine StopAllCoroutines
  FindWithTag FindAllWithTag FindObjectOfTypeIncludingInactive FindObjectOfType
  SetTrigger SetBool GetBool MovePosition MoveRotation AddForce Invoke
  CallHandler ClearHandlers LoadAd IsLoaded Vertical Horizontal Describe
)
script=()
for n in "${names[@]}"; do
  lower="$(printf '%s' "${n:0:1}" | tr '[:upper:]' '[:lower:]')${n:1}"
  script+=(-e "s/\\b${n}\\([[:space:]]*[(<]\\)/${lower}\\1/g" -e "s/::${n}\\b/::${lower}/g")
done
cd "$root"
find . -path ./build\* -prune -o -path ./.git -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 sed -i "${script[@]}"
echo "rename_engine_api: done in $root"
