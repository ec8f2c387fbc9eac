#!/usr/bin/env bash
# Makes the page's font: the desktop's font (WenQuanYi Micro Hei) cut down to the characters the
# game can show, which is every character written in its sources (the texts of every language
# among them) plus printable ASCII and Latin-1; and fails, naming them, if the font lacks any.
# The whole font is 2.3 MB compressed; the page would spend most of its download on glyphs that
# never appear. Nor does it carry what the game's text drawing does not read: the layout tables
# (its FreeType draws lines without shaping), vertical metrics and the hinting programs (FreeType's
# own hinter works without them), a fifth of what is left.
#
#   scripts/web/font_subset.sh FONT OUT      (needs Debian's python3-fonttools)
set -euo pipefail
font=${1:?usage: font_subset.sh FONT OUT}
out=${2:?usage: font_subset.sh FONT OUT}
cd "$(dirname "$0")/../.."
chars=$(mktemp)
trap 'rm -f "$chars" "$out.tmp"' EXIT
# The non-ASCII characters of every source file (labels, messages), read as UTF-8 whatever the
# machine's locale, into one text file for the subsetter.
/usr/bin/python3 - "$chars" <<'PY'
import pathlib, sys
seen = set()
for f in pathlib.Path("src").rglob("*"):
    if f.suffix in (".cpp", ".h") and f.is_file():
        seen.update(c for c in f.read_text(encoding="utf-8") if ord(c) > 0x7e)
pathlib.Path(sys.argv[1]).write_text("".join(sorted(seen)), encoding="utf-8")
PY
mkdir -p "$(dirname "$out")"
/usr/bin/python3 -m fontTools.subset "$font" --font-number=0 --text-file="$chars" \
  --unicodes='U+0020-007E,U+00A0-00FF,U+FFFD' --notdef-outline \
  --layout-features='' --drop-tables+=GSUB,GPOS,GDEF,vhea,vmtx --no-hinting \
  --output-file="$out.tmp"
# Every character the game can show must have come through: the subsetter silently leaves out
# the ones the font lacks, which would show as empty boxes on the page.
/usr/bin/python3 - "$chars" "$out.tmp" <<'PY'
import sys
from fontTools.ttLib import TTFont
want = open(sys.argv[1], encoding="utf-8").read()
cmap = TTFont(sys.argv[2]).getBestCmap()
missing = sorted({c for c in want if ord(c) not in cmap and not c.isspace()})
if missing:
    listed = " ".join("U+%04X %s" % (ord(c), c) for c in missing)
    sys.exit("font_subset: the font has no glyph for " + listed + " (written in src/)")
PY
# An unchanged font keeps its date, so the page is not linked again for nothing.
cmp -s "$out.tmp" "$out" || mv "$out.tmp" "$out"
