// Reports KWin's windows, in the order KWin lists them, to the test that loaded this script,
// after asking one of them (by internal id) to close or to become active when the test says so.
// The test fills in the markers: its bus name and object path, the request's token, the action.
// KWin 6 names the list and the active window windowList/activeWindow, KWin 5 clientList/activeClient.
var action = "@ACTION@", target = "@TARGET@";
var plasma6 = typeof workspace.windowList === "function";
var windows = [];
var stacking = plasma6 ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < stacking.length; ++i) {
    var w = stacking[i];
    if (!w.normalWindow && !w.dialog)
        continue;
    if (String(w.internalId) === target) {
        if (action === "close") {
            w.closeWindow();
        } else if (action === "activate") {
            if (plasma6)
                workspace.activeWindow = w;
            else
                workspace.activeClient = w;
        }
    }
    var frame = w.frameGeometry, client = w.bufferGeometry;
    windows.push({
        id: String(w.internalId), caption: w.caption, resourceClass: String(w.resourceClass), pid: w.pid,
        frame: [frame.x, frame.y, frame.width, frame.height],
        client: [client.x, client.y, client.width, client.height],
        active: (plasma6 ? workspace.activeWindow : workspace.activeClient) === w, stacking: w.stackingOrder, minimized: w.minimized, skipTaskbar: w.skipTaskbar,
        // KWin 6 tells no window id to scripts; its X windows are of its class X11Window.
        x11: plasma6 ? String(w).indexOf("X11Window") >= 0 : w.windowId > 0
    });
}
callDBus("@SERVICE@", "@PATH@", "org.lexenta.E2E.KWinReport", "Report", "@TOKEN@", JSON.stringify(windows));
