#!/usr/bin/env bash
# Runs the desktop suite on an X server and a window manager of its own, in a folder of its own
# (configuration, one-copy guard), and ends both when the suite has ended. MRV_SCREEN gives the
# screen's size (WIDTHxHEIGHT, 1280x1024 when unset).
set -uo pipefail
suite=$1
shift
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/display" "$work/wm"
# Xvfb picks a free display and writes its number once it accepts connections.
screen=${MRV_SCREEN:-1280x1024}
[[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "MRV_SCREEN=$screen is not WIDTHxHEIGHT"; exit 1; }
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
read -r display <"$work/display" || { cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
mkdir -p "$work/home" "$work/config" "$work/tmp"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp"
# openbox runs its start-up command once it manages the screen. An empty but valid configuration
# keeps its defaults; an unreadable one brings up an error window that takes the activation.
echo '<openbox_config xmlns="http://openbox.org/3.4/rc"/>' >"$work/rc.xml"
openbox --sm-disable --config-file "$work/rc.xml" --startup "sh -c 'echo up >$work/wm'" \
  >"$work/openbox.log" 2>&1 &
pids+=($!)
read -r _ <"$work/wm" || { cat "$work/openbox.log"; exit 1; }
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
"$suite" "$@"
