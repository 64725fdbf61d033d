#!/usr/bin/env bash
# Lists every C++ file of the repository that differs from .clang-format and
# fails if there is one. Changes nothing: `clang-format-14 -i FILE` rewrites a
# file, `clang-format-14 --dry-run FILE` shows where it differs.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
jobs=${JOBS:-$(nproc)}
# A missing tool or a broken .clang-format would otherwise list every file.
"$format" --dump-config >/dev/null

mapfile -t files < <(find src tests bench tools -type f \
  \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \) | sort)

# One file per call, so the list names exactly the files that differ.
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$jobs" -I{} sh -c '"$1" --dry-run -Werror "$2" >/dev/null 2>&1 || echo "$2"' _ "$format" {} |
  sort)

if [ ${#differ[@]} -gt 0 ]; then
  printf '%s\n' "${differ[@]}"
fi
echo "format-check: ${#differ[@]} of ${#files[@]} C++ files differ from .clang-format"
[ ${#differ[@]} -eq 0 ]
