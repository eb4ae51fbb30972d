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
for _ in $(seq 100); do [[ -s $work/session-bus ]] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/session-bus")
export DBUS_SESSION_BUS_ADDRESS
[[ -n $DBUS_SESSION_BUS_ADDRESS ]] || fail "no session bus"

# Started here rather than by D-Bus activation, so that it is ended with the rest; asked
# nothing until it has taken its name, which would start a second one.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y-bus.log" 2>&1 &
pids+=($!)
bus_is_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do bus_is_up && break; sleep 0.1; done
bus_is_up || fail "no accessibility bus"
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
probe() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_probe.py" "$@"; }
