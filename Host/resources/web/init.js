// Connects the page's scripts to the host's bridge object "external" over the web
// channel. Runs in the top frame only: frames inside a page get no bridge.
// Calls are asynchronous: a result arrives in the callback given as last argument,
// e.g. external.currentStock(function (stock) { ... }). Pages that call at once
// wait for window.externalReady (a promise) or the window event "externalready".
(function () {
    if (window.top !== window || typeof qt === "undefined" || !qt.webChannelTransport
            || typeof QWebChannel === "undefined")
        return;
    var ready;
    window.externalReady = new Promise(function (resolve) { ready = resolve; });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var bridge = channel.objects.external;
        try {
            window.external = bridge;
        } catch (e) {
        }
        if (window.external !== bridge)
            Object.defineProperty(window, "external", { value: bridge, configurable: true, writable: true });
        ready(bridge);
        window.dispatchEvent(new Event("externalready"));
    });
})();
