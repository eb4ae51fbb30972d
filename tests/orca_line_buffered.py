#!/usr/bin/python3
# Orca as /usr/bin/orca starts it, with one change: its debug log is written a line at a time, so
# that each utterance is in the log as it is spoken, and the test reads it there without waiting.
import sys

path = "/usr/bin/orca"
with open(path, encoding="utf-8") as script:
    source = script.read()
opening = "open(args.debug_file, 'w')"
if source.count(opening) != 1:
    sys.exit(f"{path} does not open its debug file with {opening}: the test cannot make it "
             "write a line at a time")
source = source.replace(opening, "open(args.debug_file, 'w', buffering=1)")
sys.argv[0] = path
exec(compile(source, path, "exec"), {"__name__": "__main__", "__file__": path})
