#!/usr/bin/env bash
# The save store on a real full disk: a small tmpfs holds the data folder, filled up (blocks or
# inodes) before a launch or while a song plays. Each case checks what a player would meet: the
# store is left as it was (never set aside, never emptied), the log and the on-screen notice say
# the disk is full, and once space is freed the next launch carries on from the stored progress.
#   scripts/store-faults.sh [path/to/trilane]
# Needs root and leave to mount a tmpfs; exits 77 (skipped) without them, 1 when a case fails.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
trilane=${1:-$root/build/trilane}
[[ -x $trilane ]] || { echo "store-faults: no program at $trilane (build first)" >&2; exit 2; }

mnt=$(mktemp -d)
if ! mount -t tmpfs -o size=256k,nr_inodes=24 tmpfs "$mnt" 2>/dev/null; then
  rmdir "$mnt"
  echo "store-faults: skipped: mounting a tmpfs needs root and leave to mount" >&2
  exit 77
fi
trap 'umount "$mnt" 2>/dev/null; rmdir "$mnt"' EXIT
data=$mnt/data
failures=0

fail() { echo "  FAIL: $*"; failures=$((failures + 1)); }
run() { "$trilane" --headless --data-dir "$data" "$@" 2>&1; }
key() { "$trilane" --dump-prefs --data-dir "$data" | awk -F'\t' -v k="$1" '$1 == k { print $3 }'; }
fill_blocks() { dd if=/dev/zero of="$mnt/filler" bs=4k count=1000 2>/dev/null; }
fill_inodes() { local i=0; while touch "$mnt/inode$i" 2>/dev/null; do i=$((i + 1)); done; }
free_all() { rm -f "$mnt"/filler "$mnt"/inode*; }
expect_log() { grep -qF -- "$2" <<<"$1" || fail "the log lacks: $2"; }

# A launch on a full disk, then one after space is freed.
full_at_start() {
  local name=$1 fill=$2
  echo "== $name"
  rm -rf "$data"
  run --until seconds:3 >/dev/null
  local before logins
  before=$(cksum <"$data/prefs.db")
  logins=$(key KEY_LOGIN_TIME)
  $fill
  local log
  log=$(run --until seconds:3)
  expect_log "$log" "cannot be written: the disk is full"
  expect_log "$log" "Save notice shown: The disk is full: progress cannot be saved until space is freed."
  expect_log "$log" "preference changes not saved"
  [[ $(cksum <"$data/prefs.db") == "$before" ]] || fail "the store was changed"
  ls "$data" | grep -q corrupt && fail "the store was set aside"
  free_all
  log=$(run --until seconds:3)
  grep -qF "Save notice" <<<"$log" && fail "the notice shows with space free"
  [[ $(key KEY_LOGIN_TIME) == $((logins + 1)) ]] || fail "launches $(key KEY_LOGIN_TIME), expected $((logins + 1))"
}

full_at_start "disk full at start" fill_blocks
full_at_start "no free inodes at start" fill_inodes

echo "== disk filling during play"
rm -rf "$data"
run --until seconds:3 >/dev/null
logins=$(key KEY_LOGIN_TIME)
(sleep 0.2; fill_blocks) &
log=$(run --autoplay --until frames:4000)
wait
expect_log "$log" "Could not save preferences"
expect_log "$log" "the disk is full"
free_all
# The dump runs SQLite's quick_check and fails on a damaged store.
"$trilane" --dump-prefs --data-dir "$data" >/dev/null || fail "the store does not read back"
run --until seconds:3 >/dev/null
(( $(key KEY_LOGIN_TIME) >= logins + 1 )) || fail "launches went back to $(key KEY_LOGIN_TIME)"

if (( failures > 0 )); then
  echo "store-faults: $failures failure(s)"
  exit 1
fi
echo "store-faults: all cases passed"
