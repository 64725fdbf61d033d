#!/usr/bin/env bash
# Lists the functions longer than a limit (default 60 lines, counted from the
# line that names the function to its closing brace), longest first:
#   tools/long-functions.sh [--check] [-n LINES] [DIR_OR_FILE...]   (default: src)
# A function may keep its length with a reason, given in the comment right
# above it as "// Long function: why"; those are listed apart. --check exits 1
# when a long function has no reason.
#
# Uses universal-ctags' end lines, so it reads the code as text and needs no
# compile commands; a lambda counts towards the function that holds it.
set -euo pipefail

limit=60
check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=1; shift ;;
    -n) limit="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || set -- src

cd "$(dirname "$0")/.."
if ! command -v ctags-universal >/dev/null 2>&1; then
  echo "long-functions: ctags-universal not found (tools/install-deps.sh installs universal-ctags)" >&2
  exit 2
fi

long=$(ctags-universal -x -R --languages=C++ --langmap=C++:+.h --kinds-C++=f --fields=+ne \
  --_xformat='%e %n %F %N %s' "$@" |
  awk -v limit="$limit" '
    $1 != "-" && $4 !~ /^__anon/ {
      len = $1 - $2 + 1
      if (len > limit) {
        scope = ($5 == "-") ? "" : $5 "::"
        gsub(/__anon[0-9a-f]+::/, "", scope)  # unnamed namespaces
        printf "%4d  %s:%d  %s%s\n", len, $3, $2, scope, $4
      }
    }' |
  sort -k1,1nr -k2,2)

# The comment block right above line $2 of file $1 gives a reason.
has_reason() {
  local file="$1" line="$2" text
  while [ "$line" -gt 1 ]; do
    line=$((line - 1))
    text=$(sed -n "${line}p" "$file")
    case "$text" in
      *"// Long function:"*) return 0 ;;
      *//* | template*) ;;  # still the comment (or template line) above it
      *) return 1 ;;
    esac
  done
  return 1
}

unexplained=()
explained=()
while IFS= read -r row; do
  [ -n "$row" ] || continue
  where=$(awk '{print $2}' <<<"$row")
  if has_reason "${where%:*}" "${where##*:}"; then explained+=("$row"); else unexplained+=("$row"); fi
done <<<"$long"

echo "Functions over $limit lines with no reason given: ${#unexplained[@]}"
for row in "${unexplained[@]}"; do echo "$row"; done
echo "Over $limit lines with a reason (\"// Long function:\" above them): ${#explained[@]}"
for row in "${explained[@]}"; do echo "$row"; done
[ "$check" -eq 0 ] || [ ${#unexplained[@]} -eq 0 ]
