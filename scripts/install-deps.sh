#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need (only the missing ones).
set -euo pipefail
packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins libgl-dev libssl-dev libfontconfig-dev libxcb1-dev
    gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav fluid-soundfont-gm
    libfluidsynth-dev libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang python3 lua5.4
    xvfb xauth x11-utils xdotool x11-apps dbus-daemon libjpeg-turbo-progs imagemagick libjpeg62-turbo-dev libuemf-dev zlib1g-dev
    sox gstreamer1.0-tools gstreamer1.0-alsa pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio chromium chromium-driver openbox fonts-liberation
    python3-pyftpdlib poppler-utils
    stress-ng
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
