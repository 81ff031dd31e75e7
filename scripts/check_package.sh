#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it: the desktop file,
# the AppStream metainfo, lintian (errors fail, warnings are printed), the
# register file type, then the programs run from the unpacked package alone.
#   scripts/check_package.sh [BUILD_DIR]     (default: build)
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/.."

rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/package/*.deb)
echo "Package: $deb"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

desktop-file-validate "$share/applications/pactora.desktop"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml
# The overrides the package carries say why each kept finding stays.
lintian --allow-root --fail-on error --tag-display-limit 0 "$deb"

# What the package depends on and recommends is installed here (versions
# included), so dpkg -i would configure it on this machine.
dpkg-checkbuilddeps -d "$(dpkg-deb -f "$deb" Depends), $(dpkg-deb -f "$deb" Recommends)" /dev/null

# *.pctdb is the register type, with its icon, and the window opens it.
cp -r "$share/mime" "$share/applications" "$tmp/"
update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1 || { cat "$tmp/mime.log"; exit 1; }
update-desktop-database "$tmp/applications" 2>/dev/null
grep -q '^50:application/x-pactora-register:\*\.pctdb$' "$tmp/mime/globs2"
grep -qx 'application/x-pactora-register:application-x-pactora-register' "$tmp/mime/icons"
[ -f "$share/icons/hicolor/scalable/mimetypes/application-x-pactora-register.svg" ]
# The PNG sizes rendered at build time, for desktops that read no SVG.
for size in 16 24 32 48 64 128 256; do
  file "$share/icons/hicolor/${size}x${size}/apps/pactora.png" | grep -q "PNG image data, $size x $size"
  [ -f "$share/icons/hicolor/${size}x${size}/mimetypes/application-x-pactora-register.png" ]
done
grep -q '^application/x-pactora-register=pactora.desktop;$' "$tmp/applications/mimeinfo.cache"
bash -c 'source "$1" && complete -p pactora-cli' - "$share/bash-completion/completions/pactora-cli" >/dev/null
man -l "$share/man/man1/pactora-cli.1.gz" >/dev/null
man -l "$share/man/man1/pactora.1.gz" >/dev/null

# The programs from the package alone, in a home of their own.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
  XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
version=$(sed -n 's/^project(Pactora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$("$root/usr/bin/pactora-cli" --version)" = "$version" ]
"$root/usr/bin/pactora-cli" demo "$tmp/demo.pctdb" --contracts 40 >/dev/null
[ "$("$root/usr/bin/pactora-cli" list "$tmp/demo.pctdb" --format csv | wc -l)" -gt 40 ]
# The window paints once and quits (no splash pause): it started from these files.
QT_QPA_PLATFORM=offscreen PACTORA_EXIT_AFTER_PAINT=1 PACTORA_NO_SPLASH_HOLD=1 \
  timeout 120 "$root/usr/bin/pactora" "$tmp/demo.pctdb" 2>"$tmp/window.log" || { cat "$tmp/window.log"; exit 1; }
grep -q '^pactora: first paint' "$tmp/window.log" || { cat "$tmp/window.log"; exit 1; }
echo "Package checked: $(basename "$deb")"
