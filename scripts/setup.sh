#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing VexilorPro need, and
# only those that are missing. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  cmake make g++ pkgconf
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev sqlite3
  libxcb1-dev libxcb-keysyms1-dev x11proto-dev
  # The X11 hotkeys test types through the XTest extension of its own Xvfb.
  libxcb-xtest0-dev
  libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  # The Wayland hotkeys test runs a D-Bus daemon of its own (dbus-daemon) with a fake
  # GlobalShortcuts portal on it; the program talks to the portal through Qt's D-Bus module,
  # which qt6-base-dev brings.
  dbus
  # The notifications test runs a real notification server, dunst, on its own Xvfb and
  # private bus, and reads back what it showed with dunstctl, which calls dbus-send and, for
  # the history, busctl (systemd).
  dunst dbus-bin systemd
  # Sounds: QSoundEffect of Qt Multimedia; it reaches the desktop's sound server through
  # libpulse0, which libqt6multimedia6 brings along.
  qt6-multimedia-dev
  # Fuzz targets: clang and libFuzzer (clang does not pull libFuzzer in by itself); xxd
  # turns the fuzz corpus's hex inputs into bytes. The sanitizer suite builds with g++.
  clang libclang-rt-14-dev xxd
  # Installing: desktop-file-validate checks the menu entry; cpack -G DEB finds the package's
  # dependencies with dpkg-shlibdeps (dpkg-dev), which reads the executable through file.
  desktop-file-utils dpkg-dev file
  # The AppStream metadata is checked with appstreamcli, the Debian package with lintian (which
  # brings man-db, whose man checks the manual page).
  appstream lintian
  # The contacts' printout is checked as text in its PDF (pdftotext).
  poppler-utils
  # The settings window is tried in the real program on its own Xvfb, typed into with xdotool.
  xdotool
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
