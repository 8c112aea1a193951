#!/usr/bin/env bash
# Kill torture of the preference store. Auto-played headless runs are killed with SIGKILL at
# random moments (start-up, play, the results screen's writes, the quit), each on a data folder
# that persists from round to round. After every round a copy of prefs.db (with its -wal) is put
# through PRAGMA integrity_check, and its keys are compared with the previous round's: no counter
# may go backwards, no key may vanish, and no store may be set aside as "prefs.db.corrupt-*".
# A measurement, not a test: it prints its figures and exits non-zero when anything was lost.
#
#   scripts/kill-torture.sh [--runs N] [--seed S] [--jobs J] [--new-profile-every R]
#                           [--bin PATH] [--work DIR] [--keep] [--make]
#
#   --runs N               killed runs to make (default 300); runs that end before their kill
#                          comes are checked too and counted apart
#   --seed S               seed of the songs, game seeds, dates and kill delays (default 1)
#   --jobs J               data folders tortured side by side, each one run at a time (default 4)
#   --new-profile-every R  a lane starts on a fresh data folder every R rounds, so that kills
#                          also land while a store is being created (default 50; 0: never)
#   --bin PATH             the program (default build/trilane); built only with --make
#   --work DIR             where the data folders go (default a fresh temporary folder, removed
#                          at the end unless --keep is given or something was found)
#   --make                 build the program first (cmake --build build -j5)
#
# Needs the sqlite3 command-line shell (scripts/setup.sh installs it).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

runs=300
seed=1
jobs=4
new_profile_every=50
bin="$root/build/trilane"
work=""
keep=0
make=0

usage() { sed -n '9,23p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }
is_count() { [[ "$1" =~ ^[0-9]+$ ]]; }

while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:-}; shift 2 || usage ;;
    --seed) seed=${2:-}; shift 2 || usage ;;
    --jobs) jobs=${2:-}; shift 2 || usage ;;
    --new-profile-every) new_profile_every=${2:-}; shift 2 || usage ;;
    --bin) bin=${2:-}; shift 2 || usage ;;
    --work) work=${2:-}; shift 2 || usage ;;
    --keep) keep=1; shift ;;
    --make) make=1; shift ;;
    -h|--help) usage ;;
    *) echo "kill-torture: unknown option $1" >&2; usage ;;
  esac
done
for pair in "runs:$runs" "seed:$seed" "jobs:$jobs" "new-profile-every:$new_profile_every"; do
  if ! is_count "${pair#*:}"; then
    echo "kill-torture: --${pair%%:*} wants a whole number, not '${pair#*:}'" >&2
    exit 2
  fi
done
if [ "$runs" -lt 1 ] || [ "$jobs" -lt 1 ]; then
  echo "kill-torture: --runs and --jobs want at least 1" >&2
  exit 2
fi
[ "$jobs" -gt "$runs" ] && jobs=$runs

if (( BASH_VERSINFO[0] < 5 || (BASH_VERSINFO[0] == 5 && BASH_VERSINFO[1] < 1) )); then
  echo "kill-torture: needs bash 5.1 or later (wait -n -p), not $BASH_VERSION" >&2
  exit 1
fi
if [ "$make" -eq 1 ]; then
  cmake --build "$root/build" -j5 --target trilane >&2 || { echo "kill-torture: the build failed" >&2; exit 1; }
fi
if [ ! -x "$bin" ]; then
  echo "kill-torture: no program at $bin; build it first (scripts/setup.sh, or pass --make)" >&2
  exit 1
fi
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "kill-torture: the sqlite3 shell is missing; scripts/setup.sh installs it (Debian package sqlite3)" >&2
  exit 1
fi
songs_file="$(dirname "$bin")/content/songs.json"
mapfile -t songs < <(grep -o '"name": *"[^"]*"' "$songs_file" 2>/dev/null | sed 's/.*"\([^"]*\)"$/\1/')
if [ ${#songs[@]} -eq 0 ]; then
  echo "kill-torture: no songs found in $songs_file" >&2
  exit 1
fi

if [ -z "$work" ]; then
  work=$(mktemp -d -t kill-torture.XXXXXX)
else
  mkdir -p "$work" || exit 1
  work=$(cd "$work" && pwd)
fi
findings="$work/findings"
mkdir -p "$findings"

# ---- Random numbers: one stream per lane (minimal standard generator, 31 bits), so that a seed
# gives the same songs, dates and kill delays whatever else runs on the machine.
rng=1
rng_seed() { rng=$(( ($1 % 2147483646) + 1 )); }
# Sets r to a number in [0, $1).
rand_below() { rng=$(( rng * 48271 % 2147483647 )); r=$(( rng % $1 )); }

now_ms() { local t; t=$(date +%s%N); echo $(( t / 1000000 )); }
seconds_text() { printf '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 )); }

# ---- The counters that only ever grow. With auto-play nothing is spent and nothing is reset, so
# a value below the one of the previous round means a committed write was lost:
#   KEY_LOGIN_TIME                 launches, +1 at every start
#   LoginDayNumber_                days played on, +1 on each new day
#   PlayLevelNumber_               results screens, +1 on each
#   GameLevelInSumNumber_          levels entered, +1 on each
#   PlayGameStarSum                stars of every result added up
#   DailySongDeliveryCompleteStar_ results with enough stars, +1 on each (never reset)
#   InsertionADsNumber_            interstitial adverts shown, +1 on each
#   ExternalGuide, ExternalResurrectionGuide, GuideInternalStart, IsFirstLeave_
#                                  guide steps and first-leave mark: written forward only
#   LevelStartSum_<song>           starts of the song, +1 on each
#   MaxScore_, MusicStarCrownCount_, NormalPatternStar_, EndlessPatternStar_,
#   EndlessPatternScore_ <song>    bests: the store only raises them
#   MusicUnlock_<song>             unlocks: only ever set to 1
#   FristIn_, PlayLevel_, LevelsIn_, LevelsWin_, NewUserLevelsWin_ <song>
#                                  per-song marks: only ever set to 1
#   SettlementMusicUnlockNumber_<song>, NewThemeUnlockNumber_<theme>
#                                  offers and theme unlock steps, +1 on each
# Gold, challenge and login-reward counters are left out: they are spent or reset daily.
# The game deletes no key, so any key of the previous round that is gone counts as lost.
monotone_exact='^(KEY_LOGIN_TIME|LoginDayNumber_|PlayLevelNumber_|GameLevelInSumNumber_|PlayGameStarSum|DailySongDeliveryCompleteStar_|InsertionADsNumber_|ExternalGuide|ExternalResurrectionGuide|GuideInternalStart|IsFirstLeave_)$'
monotone_prefix='^(LevelStartSum_|MaxScore_|MusicStarCrownCount_|NormalPatternStar_|EndlessPatternStar_|EndlessPatternScore_|MusicUnlock_|FristIn_|PlayLevel_|LevelsIn_|LevelsWin_|NewUserLevelsWin_|SettlementMusicUnlockNumber_|NewThemeUnlockNumber_)'

sql() { sqlite3 -batch -init /dev/null "$@"; }

# Copies the store of data folder $1 into folder $2 (prefs.db and its -wal; the -shm is rebuilt
# from the WAL, as after any crash) so that checking it cannot change the original.
copy_store() {
  rm -rf "$2" && mkdir -p "$2"
  local f
  for f in prefs.db prefs.db-wal; do
    [ -f "$1/$f" ] && cp "$1/$f" "$2/$f"
  done
  return 0
}

# Checks the copy in folder $1: sets integrity to ok, none (no store yet) or corrupt, and writes
# every key as key<TAB>type<TAB>value, sorted, to $2.
check_copy() {
  : > "$2"
  integrity_detail=""
  if [ ! -f "$1/prefs.db" ]; then
    integrity=none
    return
  fi
  local out
  out=$(sql "$1/prefs.db" 'PRAGMA integrity_check;' 2>&1)
  if [ "$out" != "ok" ]; then
    integrity=corrupt
    integrity_detail=$(echo "$out" | head -3 | tr '\n\t' '  ')
    return
  fi
  integrity=ok
  # A file killed before its first commit holds no table yet: no keys.
  if [ -n "$(sql "$1/prefs.db" "SELECT name FROM sqlite_master WHERE name='prefs';")" ]; then
    sql -separator $'\t' "$1/prefs.db" \
      "SELECT CAST(key AS TEXT), type, value FROM prefs ORDER BY key;" > "$2" 2>&1 ||
      { integrity=corrupt; integrity_detail="the prefs table cannot be read"; }
  fi
}

# Compares dump $2 with the previous one, $1: prints "backwards KEY OLD NEW" and "lost KEY OLD".
compare_dumps() {
  awk -F'\t' -v exact="$monotone_exact" -v prefix="$monotone_prefix" '
    FILENAME == ARGV[1] { type[$1] = $2; old[$1] = $3; next }
    { seen[$1] = 1; now[$1] = $3; nowtype[$1] = $2 }
    END {
      for (k in old) {
        if (!(k in seen)) { print "lost\t" k "\t" old[k]; continue }
        if (type[k] == 0 && nowtype[k] == 0 && (k ~ exact || k ~ prefix) && now[k] + 0 < old[k] + 0)
          print "backwards\t" k "\t" old[k] "\t" now[k]
      }
    }' "$1" "$2" | sort
}

# The results screens counted in dump $1 ("PlayLevelNumber_").
results_stored() { awk -F'\t' '$1 == "PlayLevelNumber_" { n = $3 } END { print n + 0 }' "$1"; }

corrupt_count() { find "$1" -maxdepth 1 -name 'prefs.db.corrupt-*' ! -name '*-wal' | wc -l; }

# Where the run was when the kill came, from the analytics records it wrote (each one whole line):
# start-up until the first level starts; play after a level start; results after a result, until
# the next start; quit once the quit's "app_end" is out.
kill_phase() {
  local log="$1/analytics.jsonl" from=$2 size
  size=$(stat -c %s "$log" 2>/dev/null || echo 0)
  [ "$size" -lt "$from" ] && from=0  # the log was rotated during the round
  tail -c +"$(( from + 1 ))" "$log" 2>/dev/null |
    grep -o '"event":"\(Level_Start\|Level_Victory\|Level_Fail\|app_end\)"' |
    awk -F'"' '{ last = $4 } END {
      if (last == "") print "start-up"
      else if (last == "Level_Start") print "play"
      else if (last == "app_end") print "quit"
      else print "results" }'
}

# Keeps what is needed to look at a finding: the store before and after the round, the command,
# the delay and the program's output.
keep_finding() {
  local dest="$findings/lane$1-round$2"
  mkdir -p "$dest"
  cp -r "$lane_dir/before" "$dest/store-before" 2>/dev/null
  copy_store "$data" "$dest/store-after"
  cp "$lane_dir/out.txt" "$dest/output.txt" 2>/dev/null
  cp "$data/trilane.log" "$dest/trilane.log" 2>/dev/null
  local when="killed after ${delay_ms} ms"
  [ "$outcome" = closing ] && when="the closing start, not killed"
  printf '%s\n' "${cmd[*]}" "$when (outcome $outcome, exit $rc)" "$3" > "$dest/what.txt"
}

# After a round on $data (outcome killed, ended or closing; exit status rc; $3 results screens
# asked for): checks a copy of the store, compares its keys with the previous round's dump
# ($prev, then replaced by this one) and keeps a finding. Sets integrity, backwards, lost,
# setaside (stores set aside since sets_aside_before), failed and detail.
check_round() {
  copy_store "$data" "$lane_dir/snap"
  check_copy "$lane_dir/snap" "$cur"
  setaside=$(( $(corrupt_count "$data") - sets_aside_before ))
  backwards=0 lost=0 detail="" failed=0
  local results_before diffs
  results_before=$(results_stored "$prev")
  if [ "$integrity" != corrupt ]; then
    diffs=$(compare_dumps "$prev" "$cur")
    backwards=$(grep -c '^backwards' <<< "$diffs")
    lost=$(grep -c '^lost' <<< "$diffs")
    [ -n "$diffs" ] && detail=$(head -5 <<< "$diffs" | tr '\n\t' '; ')
    cp "$cur" "$prev"
  else
    detail=$integrity_detail
  fi
  # A run that was not killed exits 0, and with every one of its results screens stored.
  if [ "$outcome" != killed ] && [ "$rc" -ne 0 ]; then
    failed=1; detail="ended by itself with exit $rc${detail:+; $detail}"
  elif [ "$outcome" = ended ]; then
    local gained=$(( $(results_stored "$prev") - results_before ))
    if [ $gained -lt "$3" ]; then
      failed=1; detail="ended by itself with $gained of its $3 results stored${detail:+; $detail}"
    fi
  fi
  if [ "$integrity" = corrupt ] || [ "$backwards" -gt 0 ] || [ "$lost" -gt 0 ] || [ $setaside -gt 0 ] || [ $failed -eq 1 ]; then
    touch "$data/.finding"
    keep_finding "$1" "$2" "$detail"
  fi
}

# ---- Calibration: how long an uncut run of each song to its first results screen takes here,
# measured with as many runs side by side as the torture makes.
calibrate_worker() {
  local w=$1 dir="$work/calibrate$1" i t0 t1 rc
  mkdir -p "$dir"
  "$bin" --headless --autoplay --data-dir "$dir" --until results:1 --now 2026-12-20T09:00:00 \
    > "$dir/out.txt" 2>&1 || { echo "warm-up failed" > "$dir/failed"; return; }
  for (( i = w; i < ${#songs[@]}; i += jobs )); do
    t0=$(now_ms)
    "$bin" --headless --autoplay --data-dir "$dir" --until results:1 --song "${songs[$i]}" \
      --now 2026-12-20T10:00:00 > "$dir/out.txt" 2>&1
    rc=$?
    t1=$(now_ms)
    if [ $rc -ne 0 ]; then echo "${songs[$i]} ended with exit $rc" > "$dir/failed"; return; fi
    printf '%s\t%d\n' "${songs[$i]}" $(( t1 - t0 )) >> "$dir/times.tsv"
  done
}

# Runs cmd on data folder $data and kills it with SIGKILL delay_ms after the start, or with mode
# "results" delay_ms after its $2-th result record (counted in analytics.jsonl from byte $3 on).
# Returns once the process is gone; sets rc (137 when the kill came first; the exit status when
# the run ended by itself) and kill_ms. A run that has ended is never signalled, so that its
# process id cannot have gone to another process.
run_and_kill() {
  local t0 pid ended status follower matcher timer
  t0=$(now_ms)
  "${cmd[@]}" > "$lane_dir/out.txt" 2>&1 &
  pid=$!
  if [ "$1" = results ]; then
    tail -c +"$(( $3 + 1 ))" -F -s 0.05 "$data/analytics.jsonl" > "$lane_dir/watch" &
    follower=$!
    grep -m "$2" '"event":"Level_Victory"\|"event":"Level_Fail"' < "$lane_dir/watch" > /dev/null &
    matcher=$!
    wait -n -p ended "$pid" "$matcher"
    status=$?
    kill "$follower"
    wait "$follower"
    if [ "$ended" = "$pid" ]; then
      wait "$matcher"
      rc=$status
      kill_ms=$(( $(now_ms) - t0 ))
      return
    fi
  fi
  sleep "$(seconds_text "$delay_ms")" &
  timer=$!
  wait -n -p ended "$pid" "$timer"
  status=$?
  if [ "$ended" = "$pid" ]; then
    kill "$timer"
    wait "$timer"
    rc=$status
    kill_ms=$(( $(now_ms) - t0 ))
    return
  fi
  kill -KILL "$pid"
  kill_ms=$(( $(now_ms) - t0 ))
  wait "$pid"
  rc=$?
}

# ---- One lane: rounds on one data folder (a fresh one every new_profile_every rounds) until it
# has made its share of kills.
run_lane() {
  local lane=$1 share=$2
  lane_dir="$work/lane$lane"
  mkdir -p "$lane_dir"
  local records="$lane_dir/rounds.tsv"
  : > "$records"
  rm -f "$lane_dir/watch" && mkfifo "$lane_dir/watch"
  rng_seed $(( seed * 1000003 + lane * 7919 ))

  declare -A expected
  local s total=0
  for s in "${songs[@]}"; do
    expected[$s]=${calibrated[$s]}
    total=$(( total + expected[$s] ))
  done
  local mean=$(( total / ${#songs[@]} ))

  local round=0 kills=0 profile=0 profile_rounds=0 date_s
  date_s=$(date -u -d 2026-12-20T09:00:00 +%s)
  prev="$lane_dir/prev.tsv"
  cur="$lane_dir/cur.tsv"
  data=""
  local max_rounds=$(( share * 3 + 10 ))
  while [ $kills -lt "$share" ] && [ $round -lt $max_rounds ]; do
    round=$(( round + 1 ))
    if [ -z "$data" ] || { [ "$new_profile_every" -gt 0 ] && [ $profile_rounds -ge "$new_profile_every" ]; }; then
      # Only a clean profile is removed; one with a finding stays for a look.
      if [ -n "$data" ] && [ ! -e "$data/.finding" ]; then rm -rf "$data"; fi
      profile=$(( profile + 1 ))
      profile_rounds=0
      data="$lane_dir/profile$profile"
      mkdir -p "$data"
      : > "$prev"
    fi
    profile_rounds=$(( profile_rounds + 1 ))

    rand_below ${#songs[@]}; local song=${songs[$r]}
    rand_below 100; local results=1
    [ $r -ge 50 ] && results=2
    [ $r -ge 85 ] && results=3
    rand_below 1000000; local game_seed=$(( r + 1 ))
    rand_below 72000; date_s=$(( date_s + 3600 + r ))
    local now_text; now_text=$(date -u -d "@$date_s" +%Y-%m-%dT%H:%M:%S)
    local run_ms=$(( expected[$song] + (results - 1) * mean ))
    # Kill moments: a share right at the start (the store's open and first writes), a share
    # spread over the whole run, and a share just after a results screen appears (its writes,
    # the move on to the next song, and after the last one the quit), some of those late enough
    # that the run ends by itself first.
    rand_below 100; local mode after_result=0
    if [ $r -lt 15 ]; then mode=start; rand_below 150; delay_ms=$r
    elif [ $r -lt 60 ]; then mode=spread; rand_below $(( run_ms + 1 )); delay_ms=$r
    else
      mode=results
      rand_below $results; after_result=$(( r + 1 ))
      # The last results screen is followed by the quit within a few milliseconds.
      if [ $after_result -eq $results ]; then rand_below 4; else rand_below 12; fi
      delay_ms=$r
    fi

    copy_store "$data" "$lane_dir/before"
    sets_aside_before=$(corrupt_count "$data")
    local analytics_from; analytics_from=$(stat -c %s "$data/analytics.jsonl" 2>/dev/null || echo 0)

    cmd=("$bin" --headless --autoplay --data-dir "$data" --until "results:$results"
         --song "$song" --seed "$game_seed" --now "$now_text")
    # The shell's "Killed" notice goes nowhere.
    run_and_kill "$mode" "$after_result" "$analytics_from" 2>/dev/null
    local phase=-
    if [ $rc -eq 137 ]; then
      outcome=killed
      kills=$(( kills + 1 ))
      phase=$(kill_phase "$data" "$analytics_from")
    else
      outcome=ended
    fi
    delay_ms=$kill_ms

    check_round "$lane" "$round" "$results"
    printf '%s\n' "$lane	$round	$profile	$song	$results	$mode	$delay_ms	$outcome	$rc	$phase	$integrity	$backwards	$lost	$setaside	$failed	$(results_stored "$prev")	$detail" >> "$records"
  done

  # A closing start on each folder: the program opens the store the last kill left behind.
  if [ -n "$data" ]; then
    round=$(( round + 1 ))
    copy_store "$data" "$lane_dir/before"
    sets_aside_before=$(corrupt_count "$data")
    cmd=("$bin" --headless --data-dir "$data" --until frames:2 --now "$(date -u -d "@$date_s" +%Y-%m-%dT%H:%M:%S)")
    delay_ms=0
    "${cmd[@]}" > "$lane_dir/out.txt" 2>&1
    rc=$?
    outcome=closing
    check_round "$lane" "$round" 0
    printf '%s\n' "$lane	$round	$profile	-	0	closing	0	closing	$rc	-	$integrity	$backwards	$lost	$setaside	$failed	0	$detail" >> "$records"
  fi
  [ $kills -lt "$share" ] && echo "kill-torture: lane $lane made only $kills of its $share kills in $round rounds" >&2
  return 0
}

echo "kill-torture: $runs kills; data folders side by side: $jobs; seed $seed; program $bin; work folder $work" >&2
echo "kill-torture: measuring an uncut run of each of ${#songs[@]} songs" >&2
for (( w = 0; w < jobs; w++ )); do calibrate_worker $w & done
wait
declare -A calibrated
for (( w = 0; w < jobs; w++ )); do
  if [ -e "$work/calibrate$w/failed" ]; then
    echo "kill-torture: an uncut run failed ($(cat "$work/calibrate$w/failed")); its output:" >&2
    tail -20 "$work/calibrate$w/out.txt" >&2
    exit 1
  fi
  while IFS=$'\t' read -r s ms; do calibrated[$s]=$ms; done < "$work/calibrate$w/times.tsv"
  rm -rf "$work/calibrate$w"
done
for s in "${songs[@]}"; do
  [ -n "${calibrated[$s]:-}" ] || { echo "kill-torture: no measure for $s" >&2; exit 1; }
done

echo "kill-torture: torturing" >&2
lane_pids=()
for (( lane = 0; lane < jobs; lane++ )); do
  share=$(( runs / jobs + (lane < runs % jobs ? 1 : 0) ))
  run_lane $lane $share &
  lane_pids+=($!)
done
for pid in "${lane_pids[@]}"; do wait "$pid"; done

# ---- Figures
cat "$work"/lane*/rounds.tsv > "$work/rounds.tsv"
delay_figures=$(awk -F'\t' '$8 == "killed" { print $7 }' "$work/rounds.tsv" | sort -n |
  awk '{ d[NR] = $1 } END { if (NR > 0) printf "min %d ms, median %d ms, max %d ms", d[1], d[int((NR + 1) / 2)], d[NR] }')
awk -F'\t' -v want="$runs" -v delays="$delay_figures" '
  $8 == "killed" { kills++; phase[$10]++ }
  $8 == "ended" { ended++ }
  $8 == "closing" { closing++ }
  $8 != "closing" { rounds++ }
  $11 == "corrupt" { corrupt++ }
  { backwards += $12; lost += $13; setaside += $14; failed += $15
    key = $1 "/" $3; if ($16 + 0 > best[key]) best[key] = $16 + 0 }
  END {
    for (k in best) results += best[k]
    printf "rounds: %d (%d killed, %d ended before their kill), %d closing starts\n",
           rounds, kills, ended, closing
    if (delays != "") printf "kill delay: %s\n", delays
    printf "killed during: start-up %d, play %d, results %d, quit %d\n",
           phase["start-up"], phase["play"], phase["results"], phase["quit"]
    printf "progress kept: %d results screens counted in the stores at the end\n", results
    printf "runs that failed (an uncut run that exited non-zero or did not store its results): %d; keys lost: %d\n", failed, lost
    printf "kill-torture: %d kills, %d corrupt stores, %d counters backwards, %d stores set aside\n",
           kills, corrupt, backwards, setaside
    bad = corrupt + backwards + setaside + lost + failed
    if (kills < want) { printf "kill-torture: only %d of the %d kills asked for were made\n", kills, want; bad++ }
    exit bad > 0 ? 1 : 0
  }' "$work/rounds.tsv"
status=$?

if [ -n "$(ls -A "$findings")" ]; then
  echo "kill-torture: findings kept in $findings (each with the store before and after, the command and the delay):" >&2
  awk -F'\t' '$11 == "corrupt" || $12 > 0 || $13 > 0 || $14 > 0 || $15 > 0 {
    how = $8 == "closing" ? "the closing start" : $4 ", kill mode " $6 ", " ($8 == "killed" ? "killed" : "ended by itself") " after " $7 " ms"
    printf "  lane %s round %s (%s): store %s %s\n", $1, $2, how, $11, $17 }' \
    "$work/rounds.tsv" | head -20 >&2
  keep=1
fi
if [ "$keep" -eq 1 ]; then
  echo "kill-torture: work folder kept: $work" >&2
else
  rm -rf "$work"
fi
exit $status
