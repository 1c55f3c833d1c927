#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use, or
# a folder's library links one, by the table in tools/layers.txt.
#   tools/check_layers.sh [source root]
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root" || exit 2

declare -A allowed
folders=()
while read -r folder uses; do
    [[ -z "$folder" || "$folder" == \#* ]] && continue
    folders+=("$folder")
    allowed[$folder]=" $folder ${uses//-/} "
done < tools/layers.txt

# The longest folder of the table that holds the path, or nothing.
layer_of() {
    local path=$1 best=""
    for f in "${folders[@]}"; do
        if [[ "$path" == "$f"/* && ${#f} -gt ${#best} ]]; then best=$f; fi
    done
    echo "$best"
}

# The folder each library is built from.
declare -A lib_folder=([kv_platform]=platform [kv_platform_ui]=platform/ui [kv_workbook]=outside
    [kv_workbook_ui]=outside [kv_spelling]=outside [kv_browser]=outside
    [kv_settings]=settings [kv_shapes]=shapes [kv_model]=model
    [kv_layout]=layout [kv_analysis]=analysis [kv_document]=document [kv_views]=views
    [kv_dialogs]=dialogs [kv_app]=app [kv_querywizard]=querywizard
    [kv_document_viewer]=document [kv_views_viewer]=views [kv_dialogs_viewer]=dialogs [kv_app_viewer]=app
    [kv_viewer]=viewer
    [kv_shape_canvas]=shapeeditor [kv_shape_app]=shapeeditor)

failures=0
report() { echo "$1"; failures=$((failures + 1)); }

for folder in "${folders[@]}"; do
    [ -d "$folder" ] || continue
    while IFS= read -r -d '' file; do
        [ "$(layer_of "$file")" == "$folder" ] || continue
        dir=$(dirname "$file")
        while IFS= read -r inc; do
            if [[ "$inc" == ../* ]]; then
                target=$(realpath -m --relative-to=. "$dir/$inc")
            elif [[ "$inc" != */* || -e "$dir/$inc" ]]; then
                target=$dir/$inc
            else
                target=$inc
            fi
            used=$(layer_of "$target")
            [ -z "$used" ] && continue
            [[ "${allowed[$folder]}" == *" $used "* ]] ||
                report "$file includes $inc, of the layer $used above it"
        done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
    done < <(find "$folder" \( -name '*.h' -o -name '*.cpp' \) -print0)

    while IFS= read -r cmake; do
        [ "$(layer_of "$cmake")" == "$folder" ] || continue
        for lib in $(tr -s ' \t()' '\n' < "$cmake" | grep -E '^kv_[a-z_]+$' | sort -u); do
            used=${lib_folder[$lib]:-}
            [ -z "$used" ] && continue
            [[ "${allowed[$folder]}" == *" $used "* ]] ||
                report "$cmake links $lib, of the layer $used above it"
        done
    done < <(find "$folder" -name CMakeLists.txt)
done

if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) or link(s) point up a layer (tools/layers.txt)"
    exit 1
fi
echo "every include and link points down a layer"
