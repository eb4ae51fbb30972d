#!/usr/bin/python3
"""Asks the running program over the accessibility bus what a screen reader would ask, and
prints the answer.

usage: atspi_probe.py apps | controls | active | message | count | text START END
                     | line OFFSET | char OFFSET | word OFFSET | caret | selection | serve

controls describes the window and each of its controls, and below a notification, indented, the
parts that hold its text.

active says whether the main window is the active one: "active" or "inactive".

message gives the message now up as a screen reader speaks it with the focus on its button, the
button's name and what labels it, then on a line of its own the middle of the button on the
screen.

serve answers such questions about the picture box (all but apps and controls) from standard
input, one a line, each as soon as it comes, on one connection to the bus. There a text of more
than 200 characters is given as its length and digest, and a question that failed as "error: "
and why.
"""
import hashlib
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


def message():
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is None or window.getRole() != pyatspi.ROLE_ALERT:
                continue
            for control in window:
                if control is not None and control.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                    box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    print(describe(control))
                    print(box.x + box.width // 2, box.y + box.height // 2)
                    return
    sys.exit("atspi_probe: no message with a button on the accessibility bus")


def answer(box, command, args):
    """The answer to a question about the picture box: the offsets it gives, if any, and a text."""
    if command == "count":
        return "", str(box.characterCount)
    if command == "text":
        start, end = map(int, args)
        return "", box.getText(start, end)
    boundaries = {"line": pyatspi.TEXT_BOUNDARY_LINE_START, "char": pyatspi.TEXT_BOUNDARY_CHAR,
                  "word": pyatspi.TEXT_BOUNDARY_WORD_START}
    if command in boundaries:
        text, start, end = box.getTextAtOffset(int(args[0]), boundaries[command])
        return f"{start} {end} ", text
    if command == "caret":
        return "", str(box.caretOffset)
    if command == "selection":
        return "", " ".join(map(str, (box.getNSelections(), *box.getSelection(0))))
    sys.exit(__doc__)


def serve():
    box = None
    for line in sys.stdin:
        command, *args = line.split() or [""]
        try:
            box = box or picture_box()
            offsets, text = answer(box, command, args)
        except (Exception, SystemExit) as error:  # pylint: disable=broad-except
            # Looked up afresh for the next question, whatever failed: the box may be gone.
            box = None
            print(f"error: {type(error).__name__}: {error}".replace("\n", " "), flush=True)
            continue
        if len(text) > 200:
            digest = hashlib.sha1(text.encode("utf-8", "surrogatepass")).hexdigest()
            print(f"{offsets}<{len(text)} characters, sha1 {digest}>", flush=True)
        else:
            print(offsets + shown(text), flush=True)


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
            if control.getRole() == pyatspi.ROLE_NOTIFICATION:
                for part in control:
                    print(f"  {describe(part)}")
    elif command == "active":
        active = main_window().getState().contains(pyatspi.STATE_ACTIVE)
        print("active" if active else "inactive")
    elif command == "message":
        message()
    elif command == "serve":
        serve()
    else:
        offsets, text = answer(picture_box(), command, args)
        print(offsets + shown(text))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    run(sys.argv[1], sys.argv[2:])
