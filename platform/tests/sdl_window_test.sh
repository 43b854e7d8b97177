#!/usr/bin/env bash
# The window back end in a real X server: Xvfb, a key typed with xdotool, the program reacts.
# Usage: sdl_window_test.sh DEMO_PROGRAM UTIL_DIR
set -euo pipefail
demo=$1
util=$2
work=$(mktemp -d)
xpid=
cleanup() {
  [ -n "${dpid:-}" ] && kill "$dpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
for n in $(seq 90 140); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do xdotool -v >/dev/null 2>&1 && DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

env -u ZODRIN_HEADLESS -u ZODRIN_SCRIPT ZODRIN_UTIL="$util" ZODRIN_TEXTLOG="$work/text.log" \
  SDL_AUDIODRIVER=dummy "$demo" 2>"$work/stderr" &
dpid=$!

wid=
for _ in $(seq 100); do
  wid=$(xdotool search --name '^DEMO$' 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window titled DEMO"; cat "$work/stderr"; exit 1; }

# Wait until the program has drawn its screen (its first texts are in the log).
for _ in $(seq 100); do grep -q "ВРЕМЯ" "$work/text.log" 2>/dev/null && break; sleep 0.1; done
xdotool windowfocus --sync "$wid"
xdotool key a
for _ in $(seq 100); do grep -q "key a" "$work/text.log" 2>/dev/null && break; sleep 0.1; done
grep -q "key a" "$work/text.log" || { echo "the program did not see the key"; cat "$work/stderr"; exit 1; }
xdotool key Cyrillic_ef
xdotool key Right
for _ in $(seq 100); do grep -q "extended 77" "$work/text.log" 2>/dev/null && break; sleep 0.1; done
grep -q "key ф" "$work/text.log" || { echo "Cyrillic text input was not seen"; cat "$work/text.log"; exit 1; }
# A child program: the parent's window hides while it runs and comes back after. The left
# button is held over the parent's click area when the child starts and let go in the
# child: the parent must not take it as still down when it comes back.
xdotool mousemove --window "$wid" 300 250 mousedown 1
for _ in $(seq 100); do grep -q "clicked" "$work/text.log" 2>/dev/null && break; sleep 0.1; done
grep -q "clicked" "$work/text.log" || { echo "the program did not see the held button"; cat "$work/stderr"; exit 1; }
xdotool key c
child=
for _ in $(seq 100); do
  child=$(xdotool search --onlyvisible --name '^DEMO$' 2>/dev/null | grep -v "^$wid\$" | head -n1 || true)
  [ -n "$child" ] && break
  sleep 0.1
done
[ -n "$child" ] || { echo "no child window"; cat "$work/stderr"; exit 1; }
for _ in $(seq 100); do grep -q "ДОЧЕРНЯЯ" "$work/text.log" 2>/dev/null && break; sleep 0.1; done
if xdotool search --onlyvisible --name '^DEMO$' | grep -q "^$wid\$"; then
  echo "the parent's window stayed visible while its child ran"; exit 1
fi
xdotool mouseup 1
xdotool windowfocus --sync "$child"
xdotool key Return
for _ in $(seq 100); do grep -q "child 0 7" "$work/text.log" 2>/dev/null && break; sleep 0.1; done
grep -q "child 0 7" "$work/text.log" || { echo "the parent did not see the child's exit code"; cat "$work/stderr"; exit 1; }
xdotool search --onlyvisible --name '^DEMO$' | grep -q "^$wid\$" || { echo "the parent's window did not come back"; exit 1; }
sleep 1
if sed -n '/child 0 7/,$p' "$work/text.log" | grep -q "clicked"; then
  echo "the button released in the child stayed down in the parent"; exit 1
fi
# ... and a new press there is seen.
xdotool mousemove --window "$wid" 300 250 mousedown 1
sleep 0.5
xdotool mouseup 1
for _ in $(seq 50); do sed -n '/child 0 7/,$p' "$work/text.log" | grep -q "clicked" && break; sleep 0.1; done
sed -n '/child 0 7/,$p' "$work/text.log" | grep -q "clicked" || { echo "a new press after the child was not seen"; exit 1; }

xdotool windowfocus --sync "$wid"
xdotool key Escape
code=0
wait "$dpid" || code=$?
dpid=
[ "$code" -eq 5 ] || { echo "exit code $code, wanted 5"; cat "$work/stderr"; exit 1; }
echo "window test passed"
