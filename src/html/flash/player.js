// The player page: one player element at a time, driven from the program over the web channel.
// Frame control comes from a helper in the movie (ExternalInterface callbacks); a movie without it
// gets what the player itself offers: play, pause and the frame count.
(function () {
  'use strict';
  var host = null;
  var waiting = [];
  function tell(method, args) {
    if (host) host[method].apply(host, args); else waiting.push([method, args]);
  }

  var playerConfig = { autoplay: 'on', splashScreen: false, unmuteOverlay: 'hidden', contextMenu: 'off',
                       letterbox: 'on', allowScriptAccess: true };
  var element = null;
  var api = null;
  var control = null;
  var movie = { id: 0, url: '', loop: false, maxCommandChars: 0 };

  function helperCall(name, args) {
    return api.callExternalInterface.apply(api, [name].concat(args || []));
  }
  function hasHelper() {
    try { return typeof helperCall('movieInfo') === 'string'; } catch (e) { return false; }
  }
  // The helper's frames count from 0; movieInfo answers "current,total,playing,loop".
  function helperControl() {
    return {
      helper: true,
      gotoFrame: function (frame) { helperCall('gotoFrame', [frame]); },
      gotoFrameAndPlay: function (frame) { helperCall('gotoFrameAndPlay', [frame]); },
      stop: function () { helperCall('stopMovie'); },
      play: function () { helperCall('playMovie'); },
      setLoop: function (on) { helperCall('setLoop', [on]); },
      info: function () {
        var fields = String(helperCall('movieInfo')).split(',');
        return { current: Number(fields[0]) || 0, total: Number(fields[1]) || 0,
                 playing: fields[2] === '1', loop: fields[3] === '1' };
      }
    };
  }
  // Without the helper only the first frame can be reached, by loading the movie again; other frames
  // keep the movie where it is.
  function plainControl() {
    return {
      helper: false,
      gotoFrame: function (frame) { if (frame === 0) start('off'); else api.suspend(); },
      gotoFrameAndPlay: function (frame) { if (frame === 0) start('on'); else api.resume(); },
      stop: function () { api.suspend(); },
      play: function () { api.resume(); },
      setLoop: function () {},
      info: function () {
        var metadata = api.metadata;
        return { current: 0, total: metadata ? metadata.numFrames : 0, playing: api.isPlaying, loop: movie.loop };
      }
    };
  }

  // The helper registers its callbacks when the movie's first frame runs, after the movie's header has
  // been read: a movie is taken for one without it until it answers.
  function takeHelper() {
    if (control && !control.helper && hasHelper()) {
      control = helperControl();
      control.setLoop(movie.loop);
    }
  }

  function report() {
    takeHelper();
    if (!control) return null;
    var info = control.info();
    info.helper = control.helper;
    info.movie = movie.id;
    tell('movieState', [info]);
    return info;
  }

  // A wrapper's helper is there before the movie it loads has frames: the state is told again once
  // the movie has them.
  var loadChecks = 100;
  var loadCheckMs = 50;
  function reportWhenLoaded(checks) {
    var info = report();
    if (info && info.helper && info.total === 0 && checks > 0)
      setTimeout(function () { reportWhenLoaded(checks - 1); }, loadCheckMs);
  }

  // The press-to-play button that pausing shows is the program's business, not the movie's.
  function hideOverlays(root) {
    var style = document.createElement('style');
    style.textContent = '#play-button, #unmute-overlay { display: none !important; }';
    root.appendChild(style);
  }

  // The helper tells when its callbacks are registered, within the movie's first frame: it is taken then,
  // so that it hears the loop before the movie reaches its last frame. The player is not called back
  // while it runs the movie's actions.
  var helperReady = 'pbFrameControl';  // kFrameControlReady of pack/SwfFrameControl.h

  function fsCommand(command, args) {
    command = String(command);
    if (command === helperReady) {
      setTimeout(function () { reportWhenLoaded(loadChecks); }, 0);
      return true;
    }
    args = String(args);
    // One character over the bound is enough for the program to refuse the command.
    var room = movie.maxCommandChars + 1;
    tell('fsCommand', [movie.id, command.slice(0, room), args.slice(0, Math.max(0, room - command.length))]);
    return true;
  }

  function movieReady() {
    control = plainControl();
    report();
  }

  function makeElement() {
    element = window.RufflePlayer.newest().createPlayer();
    document.body.appendChild(element);
    hideOverlays(element.shadowRoot);
    element.addEventListener('loadedmetadata', movieReady);
    api = element.ruffle();
    api.addFSCommandHandler(fsCommand);
  }

  function start(autoplay) {
    control = null;
    var config = Object.assign({ url: movie.url }, playerConfig, { autoplay: autoplay });
    api.load(config).catch(function (error) { tell('movieFailed', [movie.id, String(error)]); });
  }

  function load(url, options) {
    movie = { id: options.id, url: url, loop: options.loop === true, maxCommandChars: options.maxCommandChars };
    if (!element) makeElement();
    start('on');
  }
  function act(step) {
    return function (value) {
      takeHelper();
      if (!control) return;
      step(value);
      report();
    };
  }
  function reset() {
    if (element) element.remove();
    element = api = control = null;
  }

  window.flashPlayer = {
    load: load, report: report, reset: reset,
    play: act(function () { control.play(); }),
    stop: act(function () { control.stop(); }),
    gotoFrame: act(function (frame) { control.gotoFrame(frame); }),
    gotoFrameAndPlay: act(function (frame) { control.gotoFrameAndPlay(frame); }),
    // Kept for the movie's helper, which may be found later.
    setLoop: function (on) {
      movie.loop = on;
      act(function () { control.setLoop(on); })();
    }
  };
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.player;
    waiting.forEach(function (call) { host[call[0]].apply(host, call[1]); });
    waiting = [];
    host.pageReady();
  });
})();
