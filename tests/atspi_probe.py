#!/usr/bin/python3
"""Asks the running program over the accessibility bus what a screen reader would ask, and
prints the answer.

usage: atspi_probe.py apps | controls | count | text START END | line OFFSET | caret | selection
"""
import sys

import pyatspi


def main_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == "STOP Sign":
                return window
    sys.exit("atspi_probe: no window 'STOP Sign' on the accessibility bus")


def picture_box():
    for control in main_window():
        if control.getState().contains(pyatspi.STATE_MULTI_LINE):
            return control.queryText()
    sys.exit("atspi_probe: no multi-line text in the window")


def shown(text):
    return text.replace("\n", "\\n")


def describe(accessible):
    """Its role, its name, whether it is read-only or multi-line, and the names of what labels
    it."""
    labels = [
        target.name
        for relation in accessible.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
        for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
    ]
    line = f"{accessible.getRoleName()}: {accessible.name}"
    states = accessible.getState()
    kinds = [word for state, word in ((pyatspi.STATE_READ_ONLY, "read-only"),
                                      (pyatspi.STATE_MULTI_LINE, "multi-line"))
             if states.contains(state)]
    if kinds:
        line += f" [{', '.join(kinds)}]"
    if labels:
        line += f" (labelled by {', '.join(labels)})"
    return line


def run(command, args):
    if command == "apps":
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None:
                print(app.name)
    elif command == "controls":
        window = main_window()
        print(describe(window))
        for control in window:
            print(describe(control))
    elif command == "count":
        print(picture_box().characterCount)
    elif command == "text":
        start, end = map(int, args)
        print(shown(picture_box().getText(start, end)))
    elif command == "line":
        text, start, end = picture_box().getTextAtOffset(
            int(args[0]), pyatspi.TEXT_BOUNDARY_LINE_START)
        print(f"{start} {end} {shown(text)}")
    elif command == "caret":
        print(picture_box().caretOffset)
    elif command == "selection":
        box = picture_box()
        print(box.getNSelections(), *box.getSelection(0))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    run(sys.argv[1], sys.argv[2:])
