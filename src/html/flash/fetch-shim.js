// The engine's fetch() refuses the program's own URL schemes while XMLHttpRequest reads them: a fetch
// of this page's scheme is carried out by XHR, with its method and body, and answered with the
// bytes, the status and the headers XHR got.
(function () {
  'use strict';
  var scheme = location.protocol;
  var engineFetch = window.fetch.bind(window);

  function headersOf(xhr) {
    var headers = new Headers();
    xhr.getAllResponseHeaders().split(/\r?\n/).forEach(function (line) {
      var colon = line.indexOf(':');
      if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
    });
    return headers;
  }

  function send(request, body) {
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open(request.method, request.url);
      xhr.responseType = 'arraybuffer';
      request.headers.forEach(function (value, name) { xhr.setRequestHeader(name, value); });
      xhr.onload = function () {
        // A scheme handler's answer carries no HTTP status of its own.
        var status = xhr.status >= 200 && xhr.status <= 599 ? xhr.status : 200;
        resolve(new Response(xhr.response, { status: status, statusText: xhr.statusText, headers: headersOf(xhr) }));
      };
      xhr.onerror = function () { reject(new TypeError('Failed to fetch ' + request.url)); };
      xhr.onabort = xhr.onerror;
      xhr.send(body);
    });
  }

  window.fetch = function (input, init) {
    var request;
    try { request = new Request(input, init); } catch (e) { return engineFetch(input, init); }
    if (new URL(request.url, location.href).protocol !== scheme) return engineFetch(input, init);
    if (request.method === 'GET' || request.method === 'HEAD') return send(request, null);
    return request.arrayBuffer().then(function (body) { return send(request, body); });
  };
})();
