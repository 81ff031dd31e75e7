#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages the build needs
# (only those missing) and configures and builds Pactora in ./build.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev libqt6sql6-sqlite libsqlite3-dev sqlite3 fonts-dejavu-core
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  xvfb xauth ccache
  libxlsxwriter-dev libboost-stacktrace-dev
  clang clang-format clang-tidy libclang-rt-14-dev libbenchmark-dev
  python3-openpyxl libxml2-utils poppler-utils libminizip-dev
  postgresql libqt6sql6-psql libpq-dev
  slapd ldap-utils libldap2-dev
  libcurl4-openssl-dev python3-aiosmtpd openssl systemd
  dbus-daemon python3-gi gir1.2-glib-2.0
  dpkg-dev file lintian appstream desktop-file-utils shared-mime-info man-db
  libical-dev python3-icalendar
)

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  # env after sudo: sudo would drop the variable, and slapd asks questions otherwise.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_pactora() {
  # ccache, when present, shares compiled objects between build trees.
  if command -v ccache >/dev/null; then export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1} CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache} CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}; fi
  local dir=${BUILD_DIR:-build}
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@"
  cmake --build "$dir" -j"$(nproc)"
}
