#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a user find
# there: programs that run from it, a valid menu entry and metainfo, the icon at every
# size, and manual pages that name every option that --help names.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null

# The installed programs run without the build tree.
"$prefix/bin/vinx-batch" --version | grep -q '^vinx-batch [0-9.]* (source revision ' || fail "vinx-batch --version"
"$prefix/bin/vinx" --version | grep -q '^vinx [0-9.]* (source revision ' || fail "vinx --version"
result=$(cd "$prefix" && bin/vinx-batch --game Cram --kind Nimber --set computeOutcome=false \
  --set BoardRows=3 --set BoardColumns=4 --format json) || fail "installed vinx-batch did not compute"
echo "$result" | grep -q '"nimber":1' || fail "3x4 Cram: $result"

desktop-file-validate "$prefix"/share/applications/org.vinx.Vinx.desktop || fail "desktop entry"
appstreamcli validate --no-net "$prefix"/share/metainfo/org.vinx.Vinx.metainfo.xml > /dev/null || fail "metainfo"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/org.vinx.Vinx.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $icon"
done

# Every option of --help is in the manual page (where roff writes "\-\-option").
check_manual() {
  local page=$1; shift
  for option in $("$@" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    zcat "$page" | grep -qF -- "${option//-/\\-}" || fail "$(basename "$page") does not name $option"
  done
}
check_manual "$prefix/share/man/man1/vinx-batch.1.gz" "$prefix/bin/vinx-batch" --help
check_manual "$prefix/share/man/man1/vinx.1.gz" "$prefix/bin/vinx" --help
echo "installed tree checked"
