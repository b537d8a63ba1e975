#!/usr/bin/python3
"""Drops a file on an X11 window the way a file manager does (the XDND protocol, version 5),
for checking the game's file drop under a virtual X server, where no file manager runs.

Usage: scripts/drop-on-window.py WINDOW_NAME FILE [--timeout SECONDS]
Exits 0 once the window has taken the drop and said it is finished, 1 otherwise."""
import argparse
import pathlib
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display, protocol


def find_window(root, name):
    for child in root.query_tree().children:
        if child.get_wm_name() == name:
            return child
        found = find_window(child, name)
        if found:
            return found
    return None


def send(d, target, source, message, data):
    event = protocol.event.ClientMessage(window=target, client_type=d.intern_atom(message),
                                         data=(32, [source.id] + data))
    target.send_event(event, event_mask=X.NoEventMask)
    d.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("window")
    parser.add_argument("file")
    parser.add_argument("--timeout", type=float, default=10.0)
    args = parser.parse_args()
    uri = pathlib.Path(args.file).resolve().as_uri()

    d = display.Display()
    root = d.screen().root
    deadline = time.monotonic() + args.timeout
    target = None
    while not target and time.monotonic() < deadline:
        target = find_window(root, args.window)
        time.sleep(0.1)
    if not target:
        sys.exit(f"drop-on-window: no window named {args.window!r}")
    aware = target.get_full_property(d.intern_atom("XdndAware"), Xatom.ATOM)
    if not aware:
        sys.exit(f"drop-on-window: {args.window!r} takes no drops (no XdndAware)")

    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    uri_list = d.intern_atom("text/uri-list")
    selection = d.intern_atom("XdndSelection")
    source.set_selection_owner(selection, X.CurrentTime)
    geometry = target.translate_coords(root, 0, 0)
    size = target.get_geometry()
    x, y = -geometry.x + size.width // 2, -geometry.y + size.height // 2

    send(d, target, source, "XdndEnter", [5 << 24, uri_list, 0, 0])
    send(d, target, source, "XdndPosition", [0, (x << 16) | y, X.CurrentTime, d.intern_atom("XdndActionCopy")])
    dropped = False
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        event = d.next_event()
        if event.type == X.ClientMessage:
            kind = d.get_atom_name(event.client_type)
            if kind == "XdndStatus" and not dropped:
                if not event.data[1][1] & 1:
                    sys.exit("drop-on-window: the window refused the drop")
                send(d, target, source, "XdndDrop", [0, X.CurrentTime, 0, 0])
                dropped = True
            elif kind == "XdndFinished":
                print(f"dropped {urllib.parse.unquote(uri)} on {args.window!r}")
                return 0
        elif event.type == X.SelectionRequest:
            # The window asks for what is dropped: the file's URI.
            event.requestor.change_property(event.property, event.target, 8, (uri + "\r\n").encode())
            notify = protocol.event.SelectionNotify(time=event.time, requestor=event.requestor,
                                                    selection=event.selection, target=event.target,
                                                    property=event.property)
            event.requestor.send_event(notify)
            d.flush()
    sys.exit("drop-on-window: the window did not finish the drop in time")


if __name__ == "__main__":
    sys.exit(main())
