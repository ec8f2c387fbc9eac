#!/usr/bin/env bash
# Lists the C++ files that .clang-format would change and exits 1 if there is any; changes
# nothing. scripts/format.sh makes them right.
#   scripts/check-format.sh            the whole tree
#   scripts/check-format.sh FILE...    just these files
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is missing (scripts/install-deps.sh)" >&2; exit 2; }
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.hpp' '*.cpp' '*.cc' '*.inl')
fi
# --dry-run -Werror fails for a file that would change; one line per such file is enough here.
unformatted=$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 1 -P "${HF_JOBS:-4}" sh -c \
  'clang-format --style=file --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ | LC_ALL=C sort)
if [ -n "$unformatted" ]; then
  echo "$unformatted" | sed 's/$/: not formatted (scripts\/format.sh fixes it)/'
  echo "check-format: $(echo "$unformatted" | wc -l) of ${#files[@]} files would change" >&2
  exit 1
fi
