#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the game's and the runtime's sources (src/, tools/) and
# exits 1 on any finding, listing each as FILE:LINE:COLUMN: error: ... [check].
#   scripts/check-tidy.sh                  every source file of src/ and tools/
#   scripts/check-tidy.sh --since REF      only what changed since the commit REF (committed or not):
#                                          the changed sources, and the sources of src/ and tools/
#                                          that include a changed header directly
#   scripts/check-tidy.sh FILE...          only these files
# It reads a compilation database: HF_TIDY_DB names its folder (default: build-sanitize, configured
# with the "sanitize" preset when it has none, so the compiler's warnings are the test build's;
# nothing is built). HF_JOBS sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
for tool in clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || { echo "check-tidy: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done
db=${HF_TIDY_DB:-build-sanitize}
if [ ! -f "$db/compile_commands.json" ]; then
  if [ -n "${HF_TIDY_DB:-}" ]; then
    echo "check-tidy: no compile_commands.json in $db" >&2
    exit 2
  fi
  cmake --preset sanitize >/dev/null
fi
jobs=${HF_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The sources to check, as paths from the top of the tree.
files=()
if [ "${1:-}" = "--since" ]; then
  [ -n "${2:-}" ] || { echo "check-tidy: --since needs a commit" >&2; exit 2; }
  mapfile -t changed < <({ git diff --name-only --diff-filter=d "$2" -- src tools
                           git ls-files --others --exclude-standard -- src tools; } | sort -u)
  for f in "${changed[@]}"; do
    case "$f" in
      *.cpp) files+=("$f") ;;
      src/*.h)
        # A header is checked through the sources that include it by its path from src/.
        mapfile -t users < <(grep -rlF --include='*.cpp' "#include \"${f#src/}\"" src tools || true)
        files+=("${users[@]}") ;;
    esac
  done
  mapfile -t files < <(printf '%s\n' "${files[@]}" | grep . | sort -u || true)
  if [ ${#files[@]} -eq 0 ]; then
    echo "check-tidy: no source changed since $2"
    exit 0
  fi
elif [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(find src tools -name '*.cpp' | sort)
fi
# Only files the build compiles are checked (the database lists them; the browser's own files
# are not in a desktop build).
mapfile -t known < <(grep -o '"file": *"[^"]*"' "$db/compile_commands.json" | sed 's/.*"file": *"//; s/"$//' | sort -u)
patterns=()
for f in "${files[@]}"; do
  abs=$root/${f#"$root"/}
  if printf '%s\n' "${known[@]}" | grep -qxF "$abs"; then
    patterns+=("^$(printf '%s' "$abs" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$")
  fi
done
if [ ${#patterns[@]} -eq 0 ]; then
  echo "check-tidy: none of the files is in $db/compile_commands.json"
  exit 0
fi

# -quiet keeps the output to the findings; .clang-tidy makes every finding an error.
out=$(run-clang-tidy -p "$db" -j "$jobs" -quiet "${patterns[@]}" 2>&1) && status=0 || status=$?
findings=$(printf '%s\n' "$out" | sed 's/\x1b\[[0-9;]*m//g' |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning):' | sed "s|^$root/||" | sort -u || true)
if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
  if [ -n "$findings" ]; then printf '%s\n' "$findings"; else printf '%s\n' "$out" | tail -20; fi
  echo "check-tidy: $(printf '%s' "$findings" | grep -c . || true) findings in ${#patterns[@]} files" >&2
  exit 1
fi
echo "check-tidy: ${#patterns[@]} files clean"
