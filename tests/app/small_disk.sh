#!/bin/sh
# Mounts or unmounts the small disk of the full-disk test: a tmpfs of 8 MB on
# FOLDER, inside the build tree. Mounting needs root; where it is refused the
# reason goes to FOLDER.refused, which the test reports as its reason to skip.
# Usage: small_disk.sh mount|unmount FOLDER
folder=$2
unmount() {
    while mountpoint -q "$folder"; do
        umount "$folder" 2>/dev/null || umount -l "$folder" || return 1
    done
}
case $1 in
mount)
    rm -f "$folder.refused"
    mkdir -p "$folder" && unmount || exit 1
    if reason=$(mount -t tmpfs -o size=8m tarnwick-small-disk "$folder" 2>&1); then
        touch "$folder/small-disk-mounted"
    else
        echo "mounting a tmpfs on $folder was refused: $reason" >"$folder.refused"
    fi
    ;;
unmount)
    unmount
    ;;
*)
    echo "usage: $0 mount|unmount FOLDER" >&2
    exit 2
    ;;
esac
