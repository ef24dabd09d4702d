#!/usr/bin/env bash
# The picture run and the report against the floors of any program doing the same work, each row
# a whole-process pair run A B A B in one loop (so a change of the machine's load falls on both),
# with the medians of each side and the median of the paired ratios, on all cores and on two.
#
#   bench/floors.sh YARDSTICK_DIR [BUILD_DIR]
#
# YARDSTICK_DIR holds gen_noisy.cpp, parse_floor.cpp and qt_min.cpp (each with its build line at
# its top); they are built, and the noisy recordings generated, in WORK_DIR (default
# the user's cache folder, trajelo-floors/ there, kept between runs, 3 GB with the 100M file:
# a folder of the user's own, not a fixed name in the shared /tmp). BUILD_DIR holds a release
# build of trajelo (default: build). Environment:
#   RUNS=7            pairs per row
#   CPU_SETS="all 0,1"  where to run the table: all = the process's own processors, otherwise a
#                     taskset list; the floor runs on the same processors as trajelo
#   ROWS="tiny 1m 10m 100m report"  which rows; also smooth10m: a slow helix of 10M samples
#                     (few distinct segments to draw, against the noisy helix's many)
#   HYPERFINE=1       also time each side with hyperfine (its own blocks, not paired), for a check
#   AGAINST=PATH      instead of the yardsticks, another trajelo (a build before a change) running
#                     the same command as the floor: the change's gain, paired
# The machine's load (uptime) is printed before and after each row: say it with every figure.
set -euo pipefail

if [ $# -lt 1 ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
  exit 2
fi
yard=$(cd "$1" && pwd)
build=$(cd "${2:-build}" && pwd)
work=${WORK_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/trajelo-floors}
runs=${RUNS:-7}
cpu_sets=${CPU_SETS:-all 0,1}
rows=${ROWS:-tiny 1m 10m 100m report}
trajelo=$build/trajelo
[ -x "$trajelo" ] || { echo "no trajelo in $build" >&2; exit 2; }
mkdir -p "$work"

# The yardsticks, built with the lines their files give, each in a folder of its own (a line
# without -o leaves a.out).
for name in gen_noisy parse_floor qt_min; do
  if [ ! -x "$work/$name" ] || [ "$yard/$name.cpp" -nt "$work/$name" ]; then
    line=$(sed -n 's#^//.*\(g++ .*\)$#\1#p' "$yard/$name.cpp" | head -n 1)
    rm -rf "$work/src-$name" && mkdir -p "$work/src-$name" && cp "$yard/$name.cpp" "$work/src-$name/"
    echo "building $name: $line"
    (cd "$work/src-$name" && eval "$line" && if [ -x "$name" ]; then mv "$name" ..; else mv a.out "../$name"; fi)
  fi
done

# The recordings: a three-line file and noisy helices of 1M, 10M and 100M samples.
printf '1,5;2;3\r\n2;3,5;4\r\n3;4;5,25\r\n' >"$work/tiny.csv"
wanted() { case " $rows " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
for n in 1m:1000000 10m:10000000 100m:100000000; do
  name=${n%%:*}
  wanted "$name" || { [ "$name" = 10m ] && wanted report; } || continue
  [ -s "$work/$name.csv" ] || { echo "generating $work/$name.csv"; "$work/gen_noisy" "${n##*:}" "$work/$name.csv"; }
done
if wanted smooth10m && [ ! -s "$work/smooth10m.csv" ]; then
  echo "generating $work/smooth10m.csv"
  LC_ALL=C command awk 'BEGIN { for (i = 0; i < 10000000; i++) { t = i * 1e-6
    line = sprintf("%.4f;%.4f;%.4f", 50 * cos(t), 50 * sin(t), 3 * t); gsub(/\./, ",", line)
    printf "%s\r\n", line } }' >"$work/smooth10m.csv"
fi
mkdir -p "$work/qt_min_out"

# Figures with a decimal point whatever the programs' regional format.
awk() { LC_ALL=C command awk "$@"; }
sort() { LC_ALL=C command sort "$@"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                               else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# pair LABEL CPUS A B [B2]: A and B are command lines; the floor is B, then B2 if given (two
# processes one after the other, timed as one).
pair() {
  local label=$1 cpus=$2 a=$3 b=$4 b2=${5:-true} prefix=""
  [ "$cpus" = all ] || prefix="taskset -c $cpus "
  local ta=() tb=() ratios=() t0 t1 t2 i
  local load_before
  load_before=$(LC_ALL=C uptime | sed 's/.*load average: //')
  # One warm-up of each: the file in the page cache, the libraries mapped once.
  eval "$prefix$a" >/dev/null 2>&1 || { echo "$label: trajelo failed: $a" >&2; return 1; }
  { eval "$prefix$b" && eval "$prefix$b2"; } >/dev/null 2>&1 || { echo "$label: floor failed: $b" >&2; return 1; }
  for ((i = 0; i < runs; i++)); do
    # Microseconds from the shell itself: no process started for the clock.
    t0=${EPOCHREALTIME/[.,]/}
    eval "$prefix$a" >/dev/null 2>&1
    t1=${EPOCHREALTIME/[.,]/}
    eval "$prefix$b" >/dev/null 2>&1
    eval "$prefix$b2" >/dev/null 2>&1
    t2=${EPOCHREALTIME/[.,]/}
    ta+=($((t1 - t0)))
    tb+=($((t2 - t1)))
    ratios+=("$(awk -v x=$((t1 - t0)) -v y=$((t2 - t1)) 'BEGIN { printf "%.4f", x / y }')")
  done
  local ma mb mr
  ma=$(printf '%s\n' "${ta[@]}" | median)
  mb=$(printf '%s\n' "${tb[@]}" | median)
  mr=$(printf '%s\n' "${ratios[@]}" | median)
  LC_ALL=C printf '| %-22s | %-5s | %8.1f ms | %8.1f ms | %5.2f | %5.2f | %s / %s |\n' "$label" "$cpus" \
    "$(awk -v v="$ma" 'BEGIN { print v / 1000 }')" "$(awk -v v="$mb" 'BEGIN { print v / 1000 }')" \
    "$(awk -v a="$ma" -v b="$mb" 'BEGIN { print a / b }')" "$mr" \
    "$load_before" "$(LC_ALL=C uptime | sed 's/.*load average: //')"
  if [ "${HYPERFINE:-0}" = 1 ]; then
    hyperfine -N --warmup 1 --runs "$runs" "$prefix$a" >&2 || true
  fi
}

export QT_QPA_PLATFORM=offscreen
# The recordings are in the Russian format (decimal comma), as the yardsticks write them.
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
pictures="$trajelo --overwrite --save-pictures"
report="$trajelo --overwrite --report"
qt_floor="$work/qt_min $work/qt_min_out 400 300 text"
echo "trajelo: $trajelo ($(git -C "$(dirname "$0")" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "processors: $(nproc) usable; $runs pairs a row, A B A B"
echo
echo '| run                    | cpus  |    Trajelo |      floor | ratio of medians | median of ratios | load (1, 5, 15 min) before / after |'
echo '|---|---|---|---|---|---|---|'
if [ -n "${AGAINST:-}" ]; then
  other_pictures="$AGAINST --overwrite --save-pictures"
  other_report="$AGAINST --overwrite --report"
  echo "floor column: $AGAINST"
  for cpus in $cpu_sets; do
    for row in $rows; do
      case $row in
        tiny) pair "three-line file" "$cpus" "$pictures $work/tiny.csv" "$other_pictures $work/tiny.csv" ;;
        1m | 10m | 100m) pair "$row samples" "$cpus" "$pictures $work/$row.csv" \
          "$other_pictures $work/$row.csv" ;;
        report) pair "--report 10M" "$cpus" "$report $work/10m.csv" "$other_report $work/10m.csv" ;;
        *) # any other recording in WORK_DIR, by its name without .csv
          if [ -f "$work/$row.csv" ]; then
            pair "$row" "$cpus" "$pictures $work/$row.csv" "$other_pictures $work/$row.csv"
          else
            echo "unknown row $row" >&2
          fi
          ;;
      esac
    done
  done
  exit 0
fi
for cpus in $cpu_sets; do
  for row in $rows; do
    case $row in
      tiny) pair "three-line file" "$cpus" "$pictures $work/tiny.csv" "$qt_floor" ;;
      1m) pair "1M samples" "$cpus" "$pictures $work/1m.csv" \
        "$work/parse_floor $work/1m.csv" "$qt_floor" ;;
      10m)
        if [ "$cpus" = all ]; then
          pair "10M samples" "$cpus" "$pictures $work/10m.csv" "$work/parse_floor $work/10m.csv"
        else
          pair "10M samples (+qt_min)" "$cpus" "$pictures $work/10m.csv" \
            "$work/parse_floor $work/10m.csv" "$qt_floor"
        fi
        ;;
      100m) pair "100M samples" "$cpus" "$pictures $work/100m.csv" "$work/parse_floor $work/100m.csv" ;;
      smooth10m)
        if [ "$cpus" = all ]; then
          pair "10M smooth" "$cpus" "$pictures $work/smooth10m.csv" \
            "$work/parse_floor $work/smooth10m.csv"
        else
          pair "10M smooth (+qt_min)" "$cpus" "$pictures $work/smooth10m.csv" \
            "$work/parse_floor $work/smooth10m.csv" "$qt_floor"
        fi
        ;;
      report) pair "--report 10M" "$cpus" "$report $work/10m.csv" "$work/parse_floor $work/10m.csv" ;;
      *) echo "unknown row $row" >&2 ;;
    esac
  done
done
