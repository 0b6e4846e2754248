#!/usr/bin/env bash
# The Debian package as cpack makes it from the build: lintian finds nothing
# to warn about, the menu entry and the software-centre description pass their
# validators, the file type is one the desktop's database takes, and the
# package carries all three. Usage: lint.sh <build directory>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/lumerix_*.deb)

# errors and warnings fail; informational tags are listed
lintian --fail-on error,warning --info "$deb"

# fonts for every script are recommended
recommends=$(dpkg-deb -f "$deb" Recommends)
for font in fonts-dejavu-core fonts-noto-core fonts-noto-cjk; do
  grep -qw "$font" <<<"$recommends"
done

dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share
desktop-file-validate "$share/applications/lumerix.desktop"
grep -qx 'Exec=lumerix %F' "$share/applications/lumerix.desktop"
grep -qx 'MimeType=application/x-lumerix;' "$share/applications/lumerix.desktop"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml

# the file type, read into a database of its own: both names map to it
mkdir -p "$work/mime/packages"
cp "$share/mime/packages/lumerix.xml" "$work/mime/packages/"
update-mime-database "$work/mime" 2>/dev/null  # (a note that the folder is not searched)
grep -qx '50:application/x-lumerix:\*\.lum' "$work/mime/globs2"
grep -qx '50:application/x-lumerix:\*\.lum\.backup' "$work/mime/globs2"
grep -qx 'application/x-lumerix:lumerix' "$work/mime/icons"

zcat "$share/man/man1/lumerix.1.gz" | grep -q '^lumerix \\- Vokabeltrainer'
echo "package checks passed: $(basename "$deb")"
