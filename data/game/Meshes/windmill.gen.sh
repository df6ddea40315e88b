#!/bin/sh
# The windmill of the menus: a tapered tower with a roof and a four-bladed rotor on a skeleton of two
# bones, with two animations, "Turn" (the rotor goes round once in two seconds) and "Sway" (the mill
# rocks in the wind while the rotor turns a quarter). The geometry is written here as OGRE's XML mesh
# format and converted with OgreXMLConverter. Vertex colours give the faces their shading.
# The comics play the first animation of a model's skeleton, and a skeleton keeps its animations by
# name: their windmill, "ComicsWindmill", is the same model on a skeleton with "Turn" alone.
set -eu
out=$1/Meshes
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Faces, one a line: bone, colour (r g b), then the corners x y z in turn (3 for a triangle, 4 for a
# quad, clockwise seen from outside). y points up and the front faces -z: the interface looks at a
# model from -z, larger z lying deeper. Corners are in the model's space; the rotor turns round the
# z axis through its hub at (0, 30, -14), where its bone sits.
cat > "$work/faces" <<'FACES'
0 0.80 0.62 0.42   -20 -50 -15   20 -50 -15   14 30 -11   -14 30 -11
0 0.62 0.46 0.30   20 -50 -15   20 -50 15   14 30 11   14 30 -11
0 0.55 0.40 0.26   20 -50 15   -20 -50 15   -14 30 11   14 30 11
0 0.62 0.46 0.30   -20 -50 15   -20 -50 -15   -14 30 -11   -14 30 11
0 0.35 0.25 0.18   -6 -50 -15.5   6 -50 -15.5   6 -30 -15.5   -6 -30 -15.5
0 0.75 0.22 0.18   -18 30 -13   18 30 -13   0 52 0
0 0.60 0.16 0.13   18 30 -13   18 30 13   0 52 0
0 0.55 0.14 0.12   18 30 13   -18 30 13   0 52 0
0 0.60 0.16 0.13   -18 30 13   -18 30 -13   0 52 0
1 0.30 0.22 0.16   -3 27 -16   3 27 -16   3 33 -16   -3 33 -16
1 0.95 0.93 0.85   2 26 -15   46 24 -15   46 32 -15   2 32 -15
1 0.95 0.93 0.85   4 32 -15   6 76 -15   -2 76 -15   -2 32 -15
1 0.95 0.93 0.85   -2 34 -15   -46 36 -15   -46 28 -15   -2 28 -15
1 0.95 0.93 0.85   -4 28 -15   -6 -16 -15   2 -16 -15   2 28 -15
FACES

awk '
function emit(i) {
    printf "                <vertex>\n"
    printf "                    <position x=\"%s\" y=\"%s\" z=\"%s\" />\n", X[i], Y[i], Z[i]
    printf "                    <normal x=\"%.5f\" y=\"%.5f\" z=\"%.5f\" />\n", nx, ny, nz
    printf "                </vertex>\n"
    printf "                <vertex>\n" > attributes
    printf "                    <colour_diffuse value=\"%s %s %s 1\" />\n", r, g, b > attributes
    printf "                    <texcoord u=\"%.4f\" v=\"%.4f\" />\n", (X[i] + 50) / 100, (50 - Y[i]) / 100 > attributes
    printf "                </vertex>\n" > attributes
    bone[n] = $1
    n++
}
BEGIN { n = 0; t = 0; attributes = "'"$work"'/attributes.xml" }
{
    r = $2; g = $3; b = $4
    corners = (NF - 4) / 3
    for (i = 0; i < corners; i++) { X[i] = $(5 + 3 * i); Y[i] = $(6 + 3 * i); Z[i] = $(7 + 3 * i) }
    ax = X[1] - X[0]; ay = Y[1] - Y[0]; az = Z[1] - Z[0]
    bx = X[2] - X[0]; by = Y[2] - Y[0]; bz = Z[2] - Z[0]
    # b x a: the corners run clockwise, so this points outwards.
    nx = by * az - bz * ay; ny = bz * ax - bx * az; nz = bx * ay - by * ax
    len = sqrt(nx * nx + ny * ny + nz * nz); nx /= len; ny /= len; nz /= len
    first = n
    for (i = 0; i < corners; i++) emit(i)
    tri[t++] = first " " first + 1 " " first + 2
    if (corners == 4) tri[t++] = first " " first + 2 " " first + 3
}
END {
    # The vertices were printed above into the body; the rest goes to separate files.
    for (i = 0; i < t; i++) { split(tri[i], v, " "); printf "            <face v1=\"%d\" v2=\"%d\" v3=\"%d\" />\n", v[1], v[2], v[3] > "'"$work"'/faces.xml" }
    for (i = 0; i < n; i++) printf "        <vertexboneassignment vertexindex=\"%d\" boneindex=\"%d\" weight=\"1\" />\n", i, bone[i] > "'"$work"'/bones.xml"
    printf "%d %d\n", n, t > "'"$work"'/counts"
}' "$work/faces" > "$work/vertices.xml"

read -r vertices triangles < "$work/counts"
{
    echo '<mesh>'
    echo '    <sharedgeometry vertexcount="'"$vertices"'">'
    # Positions and normals in a buffer of their own: the skeleton blends a copy of that buffer
    # alone, and the colours must not be left behind in an unfilled copy.
    echo '        <vertexbuffer positions="true" normals="true">'
    cat "$work/vertices.xml"
    echo '        </vertexbuffer>'
    echo '        <vertexbuffer colours_diffuse="true" texture_coords="1" texture_coord_dimensions_0="2">'
    cat "$work/attributes.xml"
    echo '        </vertexbuffer>'
    echo '    </sharedgeometry>'
    echo '    <submeshes>'
    echo '        <submesh material="Windmill" usesharedvertices="true" use32bitindexes="false" operationtype="triangle_list">'
    echo '            <faces count="'"$triangles"'">'
    cat "$work/faces.xml"
    echo '            </faces>'
    echo '        </submesh>'
    echo '    </submeshes>'
    echo '    <skeletonlink name="Meshes/Windmill.skeleton" />'
    echo '    <boneassignments>'
    cat "$work/bones.xml"
    echo '    </boneassignments>'
    echo '</mesh>'
} > "$work/Windmill.mesh.xml"

# A keyframe: time, translation x y z, rotation angle (radians) round the z axis.
key() {
    echo "                        <keyframe time=\"$1\"><translate x=\"$2\" y=\"$3\" z=\"$4\" /><rotate angle=\"$5\"><axis x=\"0\" y=\"0\" z=\"1\" /></rotate></keyframe>"
}
# A skeleton with "Turn", and with "Sway" too unless the first argument is "turn-only".
skeleton() {
    echo '<skeleton>'
    echo '    <bones>'
    echo '        <bone id="0" name="Body"><position x="0" y="0" z="0" /><rotation angle="0"><axis x="0" y="0" z="1" /></rotation></bone>'
    echo '        <bone id="1" name="Rotor"><position x="0" y="30" z="-14" /><rotation angle="0"><axis x="0" y="0" z="1" /></rotation></bone>'
    echo '    </bones>'
    echo '    <bonehierarchy><boneparent bone="Rotor" parent="Body" /></bonehierarchy>'
    echo '    <animations>'
    echo '        <animation name="Turn" length="2">'
    echo '            <tracks>'
    echo '                <track bone="Rotor"><keyframes>'
    key 0 0 0 0 0; key 0.5 0 0 0 -1.5707963; key 1 0 0 0 -3.1415926; key 1.5 0 0 0 -4.7123889; key 2 0 0 0 -6.2831853
    echo '                </keyframes></track>'
    echo '            </tracks>'
    echo '        </animation>'
    if [ "$1" != turn-only ]; then
        echo '        <animation name="Sway" length="1.6">'
        echo '            <tracks>'
        echo '                <track bone="Body"><keyframes>'
        key 0 0 0 0 0; key 0.4 0 0 0 0.12; key 1.2 0 0 0 -0.12; key 1.6 0 0 0 0
        echo '                </keyframes></track>'
        echo '                <track bone="Rotor"><keyframes>'
        key 0 0 0 0 0; key 0.8 0 0 0 -0.7853982; key 1.6 0 0 0 -1.5707963
        echo '                </keyframes></track>'
        echo '            </tracks>'
        echo '        </animation>'
    fi
    echo '    </animations>'
    echo '</skeleton>'
}
skeleton all > "$work/Windmill.skeleton.xml"
skeleton turn-only > "$work/ComicsWindmill.skeleton.xml"
sed 's|Meshes/Windmill.skeleton|Meshes/ComicsWindmill.skeleton|' "$work/Windmill.mesh.xml" > "$work/ComicsWindmill.mesh.xml"

for model in Windmill ComicsWindmill; do
    OgreXMLConverter -q -log "$work/convert.log" "$work/$model.skeleton.xml" "$out/$model.skeleton" >/dev/null
    OgreXMLConverter -q -log "$work/convert.log" "$work/$model.mesh.xml" "$out/$model.mesh" >/dev/null
    test -s "$out/$model.mesh" && test -s "$out/$model.skeleton"
done
