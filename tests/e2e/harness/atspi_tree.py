"""What assistive technology sees of one program, through the desktop's AT-SPI registry, as a screen
reader asks for it. Runs under the system's python3 (pyatspi), with the desktop's DISPLAY and session
bus in its environment:

    atspi_tree.py tree PID             the program's accessible tree as JSON on stdout
    atspi_tree.py do PID ROLE NAME ACTION   perform ACTION on the first node with that role and name
    atspi_tree.py names ROLE...        what this release calls the roles (PUSH_BUTTON, LINK, ...), as JSON

Roles are named as the release's AT-SPI names them, which changes between releases (at-spi2-core 2.56
calls a push button "button", earlier releases "push button"); the names command tells a test what
to look for.
"""

import json
import sys

import pyatspi
from gi.repository import Atspi

MAX_DEPTH = 40


def application_of(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(index) for index in range(action.nActions)]


def describe(node, depth=0):
    states = node.getState()
    entry = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "actions": actions_of(node),
        "children": [],
    }
    if depth < MAX_DEPTH:
        entry["children"] = [describe(child, depth + 1) for child in node if child is not None]
    return entry


def find(node, role, name):
    if node.getRoleName() == role and (node.name or "") == name:
        return node
    for child in node:
        if child is not None:
            found = find(child, role, name)
            if found is not None:
                return found
    return None


def main(argv):
    if argv[1] == "names":
        print(json.dumps({role: Atspi.role_get_name(getattr(Atspi.Role, role)) for role in argv[2:]}))
        return 0
    command, pid = argv[1], int(argv[2])
    application = application_of(pid)
    if application is None:
        print(json.dumps(None))
        return 0
    if command == "tree":
        print(json.dumps(describe(application)))
        return 0
    role, name, action_name = argv[3], argv[4], argv[5]
    node = find(application, role, name)
    if node is None:
        print(f"no {role} named {name!r}", file=sys.stderr)
        return 1
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == action_name:
            return 0 if action.doAction(index) else 1
    print(f"{role} {name!r} has no action {action_name!r}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
