#!/usr/bin/env python3
"""What a screen reader finds in the window.

Starts a virtual X display, a session bus (which starts the accessibility bus when
the window asks for it) and a local Pelmora site, runs the window with its
accessibility always on, lists one video through the accessibility interfaces, and
walks the window's tree and the proxy dialog with pyatspi. Fails on any push button, text field, combo box, check box, menu item or
table without a name, on a text field named by its contents or a combo box named by
its current entry, and when the list does not expose its Video, Size and Progress
headers and a row's cells.

    accessible_tree_test.py PROGRAM DEMO_SITE
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

DEADLINE_SECONDS = 60
NAMED_ROLES = {
    "push button", "text", "password text", "entry", "combo box", "check box",
    "menu item", "table",
}
HEADERS = ["Video", "Size", "Progress"]


def wait_for(what, probe, seconds=DEADLINE_SECONDS):
    """Polls probe until it returns something true; fails with `what` at the deadline."""
    end = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > end:
            raise SystemExit(f"timed out waiting for {what}")
        time.sleep(0.05)


def read_line_with(stream, prefix, what):
    """The rest of the first line of a child's output that starts with prefix."""
    for line in stream:
        if line.startswith(prefix):
            return line[len(prefix):].strip()
    raise SystemExit(f"{what} ended before it printed {prefix}")


class Processes:
    """Children that are ended, in reverse order, when the test ends."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.started.append(process)
        return process

    def end_all(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def start_display(processes):
    """Starts Xvfb on a free display and returns its name, once it accepts clients."""
    read_end, write_end = os.pipe()
    # -noreset: a client that looks once and leaves (the accessibility library reading
    # the root window) would otherwise reset the server under the window's connection.
    processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                    stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise SystemExit("Xvfb did not start")
    return ":" + number


def start_session_bus(processes, env):
    bus = processes.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise SystemExit("the session bus did not start")
    return address


def walk(node):
    """Every accessible below node, node included."""
    stack = [node]
    while stack:
        current = stack.pop()
        if current is None:
            continue
        yield current
        try:
            stack.extend(current.getChildAtIndex(i) for i in range(current.childCount))
        except Exception:  # a node that went away while walked
            continue


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def problems_of(node):
    """What is wrong with the node's name, as readable lines."""
    role = node.getRoleName()
    if role not in NAMED_ROLES:
        return []
    name = (node.name or "").strip()
    where = f"{role} under '{node.parent.name if node.parent else ''}'"
    if not name:
        return [f"{where} has no name (text: '{text_of(node)}')"]
    if role in ("text", "entry") and text_of(node) and name == text_of(node).strip():
        return [f"{where} is named by its contents '{name}'"]
    if role == "combo box":
        current = [child.name for child in walk(node) if child.getRoleName() == "list item"
                   and child.getState().contains(pyatspi.STATE_SELECTED)]
        if name in current:
            return [f"{where} is named by its current entry '{name}'"]
    return []


def named(root, role, name):
    for node in walk(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def window_named(app, name):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == name:
            return child
    return None


def check_list(table):
    failures = []
    cells = table.queryTable()
    headers = [cells.getColumnDescription(c) or
               (cells.getColumnHeader(c).name if cells.getColumnHeader(c) else "")
               for c in range(cells.nColumns)]
    if headers[:3] != HEADERS:
        failures.append(f"the list's headers are {headers}, not {HEADERS}")
    for column, header in enumerate(HEADERS):
        cell = cells.getAccessibleAt(0, column)
        if cell is None or not (cell.name or "").strip():
            failures.append(f"the first row has no {header} cell a reader can say")
    return failures


def main():
    program, demo_site = sys.argv[1], sys.argv[2]
    processes = Processes()
    work = tempfile.mkdtemp(prefix="pelmora-a11y-")
    try:
        env = dict(os.environ)
        for key in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            env.pop(key, None)
        env["HOME"] = os.path.join(work, "home")
        env["XDG_CONFIG_HOME"] = os.path.join(work, "home", ".config")
        env["XDG_DATA_HOME"] = os.path.join(work, "home", ".local", "share")
        env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
        os.makedirs(env["XDG_CONFIG_HOME"])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        env["DISPLAY"] = start_display(processes)
        env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, env)
        # pyatspi finds the accessibility bus through these when it is imported.
        os.environ.update({key: env[key] for key in
                           ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        global pyatspi
        import pyatspi  # noqa: E402
        from gi.repository import Atspi

        site = processes.start([demo_site, "4096"], stdout=subprocess.PIPE, text=True)
        link = read_line_with(site.stdout, "LINK=", "the demo site")
        env["PELMORA_RESOLVE"] = read_line_with(site.stdout, "PELMORA_RESOLVE=", "the demo site")
        env["PELMORA_CA_BUNDLE"] = read_line_with(site.stdout, "PELMORA_CA_BUNDLE=",
                                                  "the demo site")
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        window = processes.start([program], env=env)

        def application():
            if window.poll() is not None:
                raise SystemExit(f"the window ended with {window.returncode}")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == window.pid:
                    app.set_cache_mask(Atspi.Cache.NONE)
                    return app
            return None

        app = wait_for("the window on the accessibility bus", application)
        main_window = wait_for("the main window's list",
                               lambda: named(app, "table", "Download list") and app)
        table = named(main_window, "table", "Download list")

        # One video, listed without a keyboard or a mouse.
        link_box = wait_for("the link box", lambda: named(main_window, "text",
                                                          "Video page address"))
        link_box.queryEditableText().setTextContents(link)
        press(wait_for("the Add button", lambda: named(main_window, "push button", "Add")))
        wait_for("the listed row", lambda: table.queryTable().nRows >= 1)
        wait_for("the row's cells", lambda: not check_list(table))

        failures = check_list(table)
        failures += [p for node in walk(app) for p in problems_of(node)]

        # The proxy dialog is a window of its own. (Pop-up menus are no window of a
        # program for Qt's bridge; the window tests check the list commands' and Video
        # Info's names through the same interface.)
        press(wait_for("the Proxy button", lambda: named(main_window, "push button", "Proxy")))
        proxy = wait_for("the proxy dialog", lambda: window_named(app, "Proxy Settings"))
        failures += [p for node in walk(proxy) for p in problems_of(node)]

        if failures:
            print("\n".join(sorted(set(failures))))
            return 1
        print("every control has a name; the list shows Video, Size and Progress")
        return 0
    finally:
        processes.end_all()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
