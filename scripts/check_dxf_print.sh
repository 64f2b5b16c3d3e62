#!/usr/bin/env bash
# Checks that the layered pattern DXF and the pattern-exchange DXF, written with every production
# option on, are read by another CAD program and print with their layers intact: ezdxf lists the
# layers and their entities, LibreCAD prints both files to PDF, and the print of the layered DXF
# shows every production layer in its own colour. Not part of CI (LibreCAD pulls in a second Qt);
# run it after changing a DXF writer:  bash scripts/check_dxf_print.sh [build/main]
set -euo pipefail

build=${1:-build/main}
root=$(cd "$(dirname "$0")/.." && pwd)
tool="$root/$build/ovenna-unfold"
[ -x "$tool" ] || { echo "no $tool: build first (scripts/setup.sh)" >&2; exit 1; }
missing=()
command -v librecad >/dev/null || missing+=(librecad)
command -v pdftoppm >/dev/null || missing+=(poppler-utils)
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || missing+=(python3-ezdxf)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}"
  apt-get install -y "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" "$root/Library/funnel.obj" --max-strain 0.03 --seam-allowance 10 --notch-spacing 50 --glue-tabs 8 \
  --kerf 0.2 --labels -o "$work/layered.dxf" --aama "$work/aama.dxf" >/dev/null

# What ezdxf reads.
/usr/bin/python3 - "$work" <<'EOF'
import collections, sys, ezdxf
work = sys.argv[1]
for name in ("layered.dxf", "aama.dxf"):
    doc = ezdxf.readfile(f"{work}/{name}")
    counts = collections.Counter(e.dxf.layer for e in doc.modelspace())
    for block in doc.blocks:
        counts.update(e.dxf.layer for e in block if not block.name.startswith("*"))
    print(name, dict(sorted(counts.items())))
EOF

fail=0
for name in layered aama; do
  QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a -o "$work/$name.pdf" "$work/$name.dxf" >/dev/null 2>&1
  pages=$(pdfinfo "$work/$name.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
  [ "${pages:-0}" -ge 1 ] || { echo "LibreCAD did not print $name.dxf" >&2; fail=1; }
done

# The production layers' colours (CUT red, SEW yellow, NOTCH green, GRAIN cyan, LABEL blue,
# TAB magenta) must each appear in LibreCAD's print, over the mesh lines drawn before them.
pdftoppm -r 150 "$work/layered.pdf" "$work/print"
/usr/bin/python3 - "$work" <<'EOF' || fail=1
import glob, sys
seen = set()
for name in glob.glob(f"{sys.argv[1]}/print-*.ppm"):
    data = open(name, "rb").read()
    # Binary PPM: "P6", width, height, maximum, then RGB triples.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace(): at += 1
        end = at
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[at:end]); at = end
    pixels = data[at + 1:]
    seen.update(set(pixels[i:i + 3] for i in range(0, len(pixels), 3)))
missing = 0
for layer, rgb in (("CUT", (255, 0, 0)), ("SEW", (255, 255, 0)), ("NOTCH", (0, 255, 0)),
                   ("GRAIN", (0, 255, 255)), ("LABEL", (0, 0, 255)), ("TAB", (255, 0, 255))):
    if bytes(rgb) in seen: print("printed:", layer)
    else: print("missing from the print:", layer, file=sys.stderr); missing = 1
sys.exit(missing)
EOF
exit $fail
