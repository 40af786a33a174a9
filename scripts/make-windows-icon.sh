#!/usr/bin/env bash
# Draws the Windows programs' icon, resources/windows/tavrin.ico, again from
# the desktop's icon, packaging/linux/tavrin.svg. The build does not need it:
# the icon is committed, so that every build (a cross build, or one on Windows
# with no SVG renderer) carries the same bytes. After changing the drawing run
#   scripts/make-windows-icon.sh
# and commit the new icon. Installs what is missing, from Debian's packages.
#
# The icon holds the sizes Windows asks for at 100 % to 200 % scaling (16 to
# 64 pixels: title bars, the taskbar, Explorer's lists and tiles) as 32-bit
# bitmaps with their transparency mask, which every version reads, and 256
# pixels (Explorer's largest view) as a PNG, as Windows itself keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh librsvg2-bin python3

svg=packaging/linux/tavrin.svg
icon=resources/windows/tavrin.ico
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 20 24 32 40 48 64 256)
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --format png -o "$work/$size.png" "$svg"
done

python3 - "$icon" "${sizes[@]/#/$work/}" <<'EOF'
import struct
import sys
import zlib


def rgba_rows(png):
    """The rows of an 8-bit RGBA PNG (rsvg-convert's only kind), unfiltered."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(png):
        (length,) = struct.unpack(">I", png[at:at + 4])
        kind, body = png[at + 4:at + 8], png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 6, 0), "not 8-bit RGBA without interlace"
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                a, b, c = abs(guess - left), abs(guess - up), abs(guess - corner)
                near = left if a <= b and a <= c else up if b <= c else corner
                row[x] = (row[x] + near) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def bitmap(width, height, rows):
    """An icon's image as Windows' own: a DIB of twice the height, bottom row
    first, in BGRA, then the AND mask (1 where the pixel is transparent)."""
    colours = b"".join(
        bytes(b for x in range(width) for b in (row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]))
        for row in reversed(rows))
    mask_stride = (width + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(width):
            if row[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0,
                         len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + mask


target, files = sys.argv[1], sys.argv[2:]
images = []
for name in files:
    with open(name + ".png", "rb") as png_file:
        png = png_file.read()
    width, height, rows = rgba_rows(png)
    images.append((width, height, png if width >= 256 else bitmap(width, height, rows)))
directory = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
body = b""
for width, height, data in images:
    directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                             len(data), offset + len(body))
    body += data
with open(target, "wb") as icon:
    icon.write(directory + body)
EOF
echo "make-windows-icon: $icon (${sizes[*]} pixels)"
