# What the screen-reader tests add to the X session of x11_session.sh, which is sourced first: a
# private D-Bus session bus and the accessibility bus on it, as a desktop has them, in a home
# folder of their own so that nothing of the machine's settings comes in. Sourced.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$work/runtime"
export GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/session-bus" \
    2>"$work/dbus.log" &
pids+=($!)
wait_for 10 reported $! "$work/session-bus" || true
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/session-bus")
export DBUS_SESSION_BUS_ADDRESS
[[ -n $DBUS_SESSION_BUS_ADDRESS ]] || { cat "$work/dbus.log" >&2; fail "no session bus"; }

# Started here rather than by D-Bus activation, so that it is ended with the rest; asked
# nothing until it has taken its name, which would start a second one.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y-bus.log" 2>&1 &
pids+=($!)
bus_is_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
wait_for 10 bus_is_up || { cat "$work/a11y-bus.log" >&2; fail "no accessibility bus"; }
bus_call() { # method on the accessibility bus's manager, on the session bus
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@"
}

# Accessibility switched on for the whole desktop, as its settings do it; a screen reader does
# the same when it starts.
accessibility_on() {
    bus_call org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null
}

# What a screen reader would ask the program over the accessibility bus (atspi_probe.py).
probe_script="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/atspi_probe.py"
probe() { /usr/bin/python3 "$probe_script" "$@"; }
on_the_bus() { probe apps 2>/dev/null | grep -qx "$1"; } # whether application $1 is there
# Whether the probe's answer to the question $2... is $1.
probe_says() { [[ $(probe "${@:2}" 2>/dev/null) == "$1" ]]; }
