#!/usr/bin/env bash
# The window back end in a real X server: Xvfb, keys and clicks sent with xdotool, the
# program reacts; the window's title, first size and kept place; closing it.
# Usage: sdl_window_test.sh DEMO_PROGRAM UTIL_DIR CLOSE_WINDOW_PROGRAM
set -euo pipefail
demo=$1
util=$2
close_window=$3
work=$(mktemp -d)
xpid=
dpid=
cleanup() {
  [ -n "$dpid" ] && kill "$dpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; cat "$work/stderr" 2>/dev/null || true; exit 1; }

# Room for three times 640×480: the first window takes the largest whole scale that fits.
# The server picks a free display itself and writes its number (two runs of this test side
# by side once took the same number and drove each other's windows).
Xvfb -displayfd 3 -screen 0 2000x1500x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -n1 "$work/display")
for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
export XDG_CONFIG_HOME=$work/config
# xdotool's search by name does not read a UTF-8 title: windows are found by their class
# (the program's file name) and their titles read with getwindowname.
class=$(basename "$demo")
windows() { xdotool search --onlyvisible --classname "$class" 2>/dev/null || true; }

start_demo() {
  : >"$work/text.log"
  env -u ZODRIN_HEADLESS -u ZODRIN_SCRIPT -u ZODRIN_SESSION ZODRIN_UTIL="$util" \
    ZODRIN_TEXTLOG="$work/text.log" SDL_AUDIODRIVER=dummy "$demo" 2>"$work/stderr" &
  dpid=$!
  wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$dpid" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
  [ "$(xdotool getwindowname "$wid")" = "Zodrin — DEMO" ] || fail "the window is titled $(xdotool getwindowname "$wid")"
  # Until the program has drawn its screen (its first texts are in the log).
  for _ in $(seq 100); do grep -q "ВРЕМЯ" "$work/text.log" 2>/dev/null && break; sleep 0.1; done
  xdotool windowfocus --sync "$wid"
}
# "W H X Y" of a window.
geometry() {
  xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]}
                                        /Geometry/ {split($2, g, "x"); print g[1], g[2], x, y}'
}
await() {  # await PATTERN [SECONDS]: until the text log has a line with it
  for _ in $(seq $((${2:-10} * 10))); do grep -q "$1" "$work/text.log" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
count() { grep -c "$1" "$work/text.log" || true; }
settle() {  # settle WINDOW "W H X Y": until the server has applied a size or move
  for _ in $(seq 50); do [ "$(geometry "$1")" = "$2" ] && return 0; sleep 0.1; done
  return 1
}

start_demo
read -r w h _ _ <<<"$(geometry "$wid")"
[ "$w $h" = "1920 1440" ] || fail "the first window is ${w}x${h}, wanted 1920x1440 (three times, fits 2000x1500)"

xdotool key a
await "key a" || fail "the program did not see the key"
xdotool key Cyrillic_ef
xdotool key Right
await "extended 77" || fail "the program did not see the arrow"
grep -q "key ф" "$work/text.log" || fail "Cyrillic text input was not seen"

# Quick clicks: each press and release comes in one batch of events; each is seen once.
for i in 1 2 3 4 5 6; do
  xdotool mousemove --window "$wid" 450 375 click 1  # (150, 125) at three times
  for _ in $(seq 30); do [ "$(count clicked)" -ge "$i" ] && break; sleep 0.1; done
  [ "$(count clicked)" -eq "$i" ] || fail "click $i: seen $(count clicked) times in all"
done

# A held arrow: each step pauses 650 ms. The auto-repeats do not pile up, so after two
# seconds of holding the next key comes within one step of letting go.
before=$(count "extended 77")
xdotool keydown Right
sleep 2
xdotool keyup Right
xdotool key x
await "key x" 3 || fail "the key after a held arrow waited behind its repeats"
steps=$(( $(count "extended 77") - before ))
[ "$steps" -le 5 ] || fail "holding the arrow for 2 s made $steps steps"

# Size and place: a child program opens where its parent's window was, at its size. The
# left button is held over the parent's click area when the child starts and let go in the
# child: the parent must not take it as still down when it comes back.
xdotool windowsize "$wid" 800 600
xdotool windowmove "$wid" 100 50
settle "$wid" "800 600 100 50" || fail "the window was not moved: $(geometry "$wid")"
sleep 0.3  # the program hears of the move after the server
xdotool mousemove --window "$wid" 188 156 mousedown 1  # (150, 125) at 1.25 times
await "clicked" || fail "the program did not see the held button"
xdotool key c
child=
for _ in $(seq 100); do
  child=$(windows | grep -v "^$wid\$" | head -n1 || true)
  [ -n "$child" ] && break
  sleep 0.1
done
[ -n "$child" ] || fail "no child window"
await "ДОЧЕРНЯЯ" || fail "the child did not draw"
if windows | grep -q "^$wid\$"; then
  fail "the parent's window stayed visible while its child ran"
fi
[ "$(geometry "$child")" = "800 600 100 50" ] || fail "the child's window is at $(geometry "$child"), wanted 800 600 100 50"
xdotool mouseup 1
xdotool windowmove "$child" 120 70
settle "$child" "800 600 120 70" || fail "the child's window was not moved: $(geometry "$child")"
sleep 0.3
xdotool windowfocus --sync "$child"
xdotool key Return
await "child 0 7" || fail "the parent did not see the child's exit code"
windows | grep -q "^$wid\$" || fail "the parent's window did not come back"
[ "$(geometry "$wid")" = "800 600 120 70" ] || fail "the parent came back at $(geometry "$wid"), not where its child was left"
clicks=$(count clicked)
sleep 1
[ "$(count clicked)" -eq "$clicks" ] || fail "the button released in the child stayed down in the parent"
# ... and a new press there is seen.
xdotool mousemove --window "$wid" 188 156 mousedown 1
sleep 0.5
xdotool mouseup 1
for _ in $(seq 50); do [ "$(count clicked)" -gt "$clicks" ] && break; sleep 0.1; done
[ "$(count clicked)" -gt "$clicks" ] || fail "a new press after the child was not seen"

xdotool windowfocus --sync "$wid"
xdotool key Escape
code=0
wait "$dpid" || code=$?
dpid=
[ "$code" -eq 5 ] || fail "exit code $code, wanted 5"
grep -q . "$XDG_CONFIG_HOME/zodrin/window" || fail "no settings file under XDG_CONFIG_HOME"

# The next start opens where the last window was. Closing a child's window closes the
# parent as well, each leaving as Esc leaves it.
start_demo
[ "$(geometry "$wid")" = "800 600 120 70" ] || fail "the next start opened at $(geometry "$wid")"
xdotool key c
child=
for _ in $(seq 100); do
  child=$(windows | grep -v "^$wid\$" | head -n1 || true)
  [ -n "$child" ] && break
  sleep 0.1
done
[ -n "$child" ] || fail "no child window the second time"
await "ДОЧЕРНЯЯ" || fail "the child did not draw the second time"
# The window the child drew on (one seen while it was starting may be gone by now); the
# close request is sent again while the child runs, in case its window was replaced.
for _ in $(seq 20); do
  child=$(windows | grep -v "^$wid\$" | head -n1 || true)
  [ -n "$child" ] && "$close_window" "$child" 2>/dev/null || true
  for _ in $(seq 10); do kill -0 "$dpid" 2>/dev/null || break; grep -q "child 0" "$work/text.log" && break; sleep 0.1; done
  grep -q "child 0" "$work/text.log" && break
done
code=0
for _ in $(seq 100); do kill -0 "$dpid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$dpid" 2>/dev/null && fail "the parent went on after its child's window was closed"
wait "$dpid" || code=$?
dpid=
grep -q "child 0 0" "$work/text.log" || fail "the closed child did not leave as with Esc"
[ "$code" -eq 5 ] || fail "after its child's window was closed the parent ended with $code, wanted 5 (its Esc)"
echo "window test passed"
