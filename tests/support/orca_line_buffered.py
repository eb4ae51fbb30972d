#!/usr/bin/python3
# Orca as /usr/bin/orca starts it, with three changes for the tests' private desktops:
# - its debug log is written a line at a time, so that each utterance is in the log as it is
#   spoken, and the test reads it there without waiting;
# - the log holds what Orca notes at its level of information (what it says, the events it is
#   told of, where it takes the focus), which is all the tests read, and not every detail: it
#   takes a tenth less of the processor;
# - it declines to start beside another Orca of the same session bus, as its message says,
#   rather than beside any Orca of the user's: each test's desktop has a bus of its own, so the
#   tests' Orcas can run side by side, and beside the user's own screen reader.
import os
import sys

path = "/usr/bin/orca"
with open(path, encoding="utf-8") as script:
    source = script.read()


def patched(source, old, new):
    if source.count(old) != 1:
        sys.exit(f"{path} does not have {old} once: the test cannot start it as it needs")
    return source.replace(old, new)


source = patched(source, "open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)")
source = patched(source, "    if otherOrcas():\n", "    if otherOrcasOfThisSession():\n")
source = patched(source, "debug.debugLevel = debug.LEVEL_ALL", "debug.debugLevel = debug.LEVEL_INFO")


def session_bus_of(pid):
    """The session bus Orca pid was started on: "ended" if it has, None if it cannot be read."""
    try:
        with open(f"/proc/{pid}/environ", "rb") as environ:
            for entry in environ.read().split(b"\0"):
                if entry.startswith(b"DBUS_SESSION_BUS_ADDRESS="):
                    return entry.split(b"=", 1)[1]
        return b""
    except (FileNotFoundError, ProcessLookupError):
        return b"ended"
    except OSError:
        return None


def other_orcas_of_this_session(other_orcas):
    ours = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "").encode()
    # An Orca whose bus cannot be read is counted, as the unchanged check counts every one.
    return [pid for pid in other_orcas() if session_bus_of(pid) in (ours, None)]


namespace = {"__name__": "__main__", "__file__": path}
namespace["otherOrcasOfThisSession"] = lambda: other_orcas_of_this_session(namespace["otherOrcas"])
sys.argv[0] = path
exec(compile(source, path, "exec"), namespace)
