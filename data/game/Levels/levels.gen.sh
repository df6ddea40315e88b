#!/bin/sh
# The level files: each source "nN.level" here becomes "Levels/nN.xml". A source is the level file
# itself, except that its cells and the units standing on them are drawn as a map:
#   LEGEND c Type [attributes]   the character c in the map is a cell of that type
#   UNIT c Type [attributes]     the character c is a "LotCell" that is the centre cell of a unit
#   MAP x y                      map rows follow, their first character at cell (x, y); a blank or
#   ...                          "-" is no cell
#   END
#   UNITS                        the units found in the map, in reading order (row by row)
# Every other line is copied as it stands.
set -eu
out=$1
here=$(dirname "$0")
mkdir -p "$out/Levels"
for src in "$here"/*.level; do
    name=$(basename "$src" .level)
    awk '
        function cell(type, attrs, x, y) {
            printf "    <Cell Type=\"%s\" Pos=\"%d %d\"%s/>\n", type, x, y, attrs
        }
        /^ *LEGEND / { legend_type[$2] = $3; legend_attrs[$2] = rest(4); next }
        /^ *UNIT / { unit_type[$2] = $3; unit_attrs[$2] = rest(4); next }
        /^ *MAP / { in_map = 1; x0 = $2; y = $3; next }
        in_map && /^ *END *$/ { in_map = 0; next }
        in_map {
            for (i = 1; i <= length($0); ++i) {
                c = substr($0, i, 1)
                x = x0 + i - 1
                if (c == " " || c == "-")
                    continue
                if (c in unit_type) {
                    cell("LotCell", "", x, y)
                    units[++count] = sprintf("    <Unit Type=\"%s\" Cell=\"%d %d\"%s/>", unit_type[c], x, y, unit_attrs[c])
                } else if (c in legend_type) {
                    cell(legend_type[c], legend_attrs[c], x, y)
                } else {
                    printf "unknown map character \"%s\" in %s\n", c, FILENAME > "/dev/stderr"
                    exit 1
                }
            }
            ++y
            next
        }
        /^ *UNITS *$/ { for (u = 1; u <= count; ++u) print units[u]; next }
        { print }
        function rest(from,   s, k) {
            s = ""
            for (k = from; k <= NF; ++k)
                s = s " " $k
            return s
        }
    ' "$src" > "$out/Levels/$name.xml"
done
# The sources were copied along with the other files; the game reads only the level files.
rm -f "$out"/Levels/*.level
