#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use, or
# a folder's library links one, by the table in tools/layers.txt.
#   tools/check_layers.sh [source root]
# One grep gathers every include and one awk program judges them all, so the
# check takes about as long as reading the sources once.
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root" || exit 2

folders=$(awk '$1 !~ /^#/ && NF { print $1 }' tools/layers.txt)
present=()
for f in $folders; do [ -d "$f" ] && present+=("$f"); done
[ ${#present[@]} -gt 0 ] || { echo "no folder of tools/layers.txt is here"; exit 2; }
sources=$(mktemp) && trap 'rm -f "$sources"' EXIT
find "${present[@]}" \( -name '*.h' -o -name '*.cpp' \) -print | sort -u > "$sources"

{
    # Every source file, so that an include can be told to name a file beside it.
    sed 's/^/F\t/' "$sources"
    # Every include: "I <file> <included name>".
    tr '\n' '\0' < "$sources" | xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
        sed -E 's/^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/I\t\1\t\2/'
    # Every library a folder's CMakeLists.txt names: "L <cmake file> <library>".
    find "${present[@]}" -name CMakeLists.txt -print | while IFS= read -r cmake; do
        tr -s ' \t()' '\n' < "$cmake" | grep -E '^kv_[a-z_]+$' | sort -u | sed "s|^|L\t$cmake\t|"
    done
} | awk -F'\t' -v table=tools/layers.txt '
BEGIN {
    while ((getline line < table) > 0) {
        if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
        n = split(line, w, /[[:space:]]+/)
        folders[++count] = w[1]
        allowed[w[1]] = " " w[1] " "
        for (i = 2; i <= n; i++) if (w[i] != "-") allowed[w[1]] = allowed[w[1]] w[i] " "
    }
    # The folder each library is built from.
    split("kv_platform=platform kv_platform_ui=platform/ui kv_workbook=outside kv_workbook_ui=outside " \
          "kv_spelling=outside kv_browser=outside kv_settings=settings kv_shapes=shapes kv_model=model " \
          "kv_layout=layout kv_analysis=analysis kv_document=document kv_views=views kv_dialogs=dialogs " \
          "kv_app=app kv_querywizard=querywizard kv_document_viewer=document kv_views_viewer=views " \
          "kv_dialogs_viewer=dialogs kv_app_viewer=app kv_viewer=viewer kv_shape_canvas=shapeeditor " \
          "kv_shape_app=shapeeditor", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, "="); libFolder[kv[1]] = kv[2] }
}
# The longest folder of the table that holds the path, or "".
function layerOf(path,    i, best) {
    best = ""
    for (i = 1; i <= count; i++)
        if (index(path, folders[i] "/") == 1 && length(folders[i]) > length(best)) best = folders[i]
    return best
}
# The path with its "." and ".." steps taken out.
function normal(path,    n, p, i, out, k) {
    n = split(path, p, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (p[i] == "." || p[i] == "") continue
        if (p[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
        out[++k] = p[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
}
function dirOf(path) { sub(/\/[^\/]*$/, "", path); return path }
function judge(file, target, what,    folder, used) {
    folder = layerOf(file)
    if (folder == "") return
    used = layerOf(target)
    if (used == "" || index(allowed[folder], " " used " ")) return
    print file " " what ", of the layer " used " above it"
    failures++
}
$1 == "F" { exists[$2] = 1; next }
$1 == "I" {
    dir = dirOf($2); inc = $3
    if (inc ~ /^\.\.\//) target = normal(dir "/" inc)
    else if (inc !~ /\// || ((dir "/" inc) in exists)) target = dir "/" inc
    else target = inc
    judge($2, target, "includes " inc)
    next
}
$1 == "L" { if ($3 in libFolder) judge($2, libFolder[$3] "/x", "links " $3) }
END {
    if (failures > 0) { print failures " include(s) or link(s) point up a layer (tools/layers.txt)"; exit 1 }
    print "every include and link points down a layer"
}'
