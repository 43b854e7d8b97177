#!/usr/bin/env bash
# Makes the README's pictures headless from the demo installation in build/zodrin:
#   scripts/screenshots.sh [OUTPUT-FOLDER]   (default docs/pictures)
# Runs on a temporary copy, so the demo installation itself is left as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/pictures}")
sources=$(pwd)
[ -x build/zodrin/launcher ] || { echo "build first: ./test.sh or ./run.sh" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a build/zodrin "$work/inst"
cd "$work/inst"
export ZODRIN_HEADLESS=1 ZODRIN_SHOTS="$out"

typedEvents() {  # "DATE STEPS"...: the events screen's keys that add each event, of the kind
  local e k    # that many steps of → from the first
  for e in "$@"; do
    set -- $e
    printf 'key Ins\ntype %s\nkey Tab\n' "$1"
    for ((k = 0; k < $2; k++)); do printf 'key Right\n'; done
    printf 'key Enter\n'
  done
}

run() {  # program, script text[, person: 0003 unless named]
  printf 'E\r\n%s\r\n' "${3:-0003}" > UTIL/BUF  # MERAN's Esc leaves only "E": name the person each time
  printf '%s\n' "$2" > "$work/script"
  ZODRIN_SCRIPT="$work/script" "$1" >/dev/null 2>&1 || true
}

run ./launcher 'shot launcher-title
key t
shot launcher-portrait-menu
key Esc'
run UTIL/KOLB.EXE 'type Ирина Смирнова
key Enter
type ж
key Enter
type 12
key Enter
type 5
key Enter
type 1978
key Enter
key Enter
type 2
key Enter
type 52
key Enter
key Enter
key Enter
type Одес
shot kolb-atlas
key Enter
shot kolb-form
key Esc'
run UTIL/KOLT.EXE 'key Down
shot kolt-archive
type ова
key Down
shot kolt-search
key Esc
key Esc'
printf 'G\r\n' > UTIL/BUF  # KOLB in the rectification chain offers the archive first
printf 'key Down\nshot kolb-chain\nkey Esc\n' > "$work/script"
ZODRIN_SCRIPT="$work/script" UTIL/KOLB.EXE >/dev/null 2>&1 || true
run UTIL/MERAN.EXE 'move 320 450
shot meran-chart
move 600 300
key Right
key Right
shot meran-stepped
key Esc'
run UTIL/MERAN.EXE 'type 1
shot meran-summary
key Esc
type 4
shot meran-bodies
key Esc
type z
key PgDn
shot meran-sweep
key Esc
key F1
shot meran-help
key Esc
key Esc'
# The parenthood panel of a person it has something to say about (for Елена Морозова at her
# recorded time it lists nothing).
run UTIL/MERAN.EXE 'type n
shot meran-parenthood
key Esc
key Esc' 0002
# Events of the demo person's life, placed on her chart's directions, transits and progressions
# (dates found with Swiss Ephemeris for 14:05:30 UT), then the sweep with their score, the
# evidence for the birth time and the list of the exact moments.
events=$(typedEvents '09.05.2002 5' '08.02.2014 6' '21.05.2000 9' '19.01.2014 1' \
  '25.03.2004 6' '10.01.2010 0')
run UTIL/MERAN.EXE "key s
${events}
key Esc
key z
shot meran-sweep-events
key l
shot meran-evidence
key x
key c
key Down
shot meran-jump-list
key Esc
key Esc
key Esc"
# A rectified time saved (person 0003 a quarter hour later), then the modules after it.
run UTIL/MERAN.EXE 'key Right
key Enter
key t'
run UTIL/KOLV.EXE 'shot kolv-times
key Esc'
run UTIL/WEMS.EXE 'shot wems-portrait
key Esc'
# The documents the report writes beside its file (person 0003, rectified above), rendered
# with pdftoppm as a client and the astrologer see them; dated by SOURCE_DATE_EPOCH.
export SOURCE_DATE_EPOCH=1772611200
run UTIL/MERAN.EXE 'key a
shot meran-report-written
key x
key Esc'
sheet=$(ls PORTRAIT/*/*.sheet.pdf | head -n1)
pdftoppm -r 75 -png -singlefile -f 1 -l 1 "${sheet%.sheet.pdf}.pdf" "$out/document-client"
pdftoppm -r 75 -png -singlefile -f 3 -l 3 "${sheet%.sheet.pdf}.pdf" "$out/document-themes"
pdftoppm -r 80 -png -singlefile "$sheet" "$out/document-sheet"
# The forecasts and compatibility on a fixed today; the day in Moscow time for person 0001.
export ZODRIN_TODAY=2027-01-01
mkdir -p UTIL/PERSONS
[ -e UTIL/PERSONS/0001.json ] || printf '%s\n' '{"version": 1, "file": "0001", "place": {"name": "Москва", "latitude": 55.75, "longitude": 37.6167, "zone": "Europe/Moscow"}}' > UTIL/PERSONS/0001.json
run UTIL/QF.EXE 'key Enter
key Down
key Down
shot qf-list
key u
shot qf-chart
key ф
key Enter
key Esc'
# The long-term forecast's client's document that Ф wrote beside its report.
pdftoppm -r 60 -png -f 1 -l 1 -singlefile PORTRAIT/ELENAMOR.003/QF20270101.pdf "$out/document-forecast"
run UTIL/QJ.EXE 'key Enter
key PgDn
key PgDn
key Right
key Right
shot qj-month
key Esc'
run UTIL/QZ.EXE 'key Home
key Enter
key Down
key Down
shot qz-day
key Esc'
run UTIL/YUH.EXE 'key Home
key Enter
key Down
key Enter
shot yuh-grid
key b
shot yuh-summary
key Esc'
unset ZODRIN_TODAY
# The events screen of a person whose recorded time leaves the houses of two bodies open: the
# questions that would settle it under three events, and the jump to the next exact moment
# (left with Esc).
events=$(typedEvents '12.06.2008 0' '03.2012 5' '2016 6')
run UTIL/MERAN.EXE "key s
${events}
key ]
shot meran-events
key Esc
key Esc" 0004
# Last, since it adds persons to the archive the pictures above show.
run UTIL/KOLT.EXE "key F5
type $sources/data/fixtures/aaf/sample.aaf
key Enter
shot kolt-import
key Esc
key Esc"
echo "pictures in $out"
