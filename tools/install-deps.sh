#!/bin/bash
# Installs what building and testing need, from Debian's packages, when it is
# missing. The 32-bit Wine that runs the product comes from tools/wine32.sh.
set -e
packages="cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 fonts-liberation
          xvfb xauth googletest xdotool python3 python3-pil imagemagick openssl osslsigncode lzma-dev libz-mingw-w64-dev
          nsis fonts-dejavu-core fonts-wqy-microhei locales python3-yaml python3-jsonschema"
# One query for all: the packages that are installed, by name.
installed=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $packages 2>/dev/null | awk '/^ii/ { printf "%s ", $2 }')"
missing=
for p in $packages; do
    [[ "$installed" == *" $p "* ]] || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing >/dev/null
