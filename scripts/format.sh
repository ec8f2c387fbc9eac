#!/usr/bin/env bash
# Formats every C++ file of the tree in place with .clang-format (clang-format from Debian).
#   scripts/format.sh            the whole tree
#   scripts/format.sh FILE...    just these files
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/install-deps.sh)" >&2; exit 2; }
if [ "$#" -gt 0 ]; then
  clang-format -i --style=file "$@"
else
  git ls-files -z '*.h' '*.hpp' '*.cpp' '*.cc' '*.inl' | xargs -0 -r -n 16 -P "${HF_JOBS:-4}" clang-format -i --style=file
fi
