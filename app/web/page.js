// Runs before the game in the page: reads the page's address into the game's arguments, mounts
// the game's data folder on IndexedDB (read before the game starts, written after each of the
// preference store's commits through Module.rallyBeatSync), starts the sound on the first
// touch or click, which browsers require, and tells the game when the page is hidden.
(function () {
  const query = new URLSearchParams(window.location.search);
  const args = [];
  if (query.get('song')) args.push('--song', query.get('song'));
  if (query.get('autoplay') === '1') args.push('--autoplay');
  if (query.get('realtime') === '1') args.push('--realtime');
  if (query.get('seed')) args.push('--seed', query.get('seed'));
  if (query.get('screen')) args.push('--screen', query.get('screen'));
  Module.arguments = args;

  // SDL plays the sound through an audio context of the page's, and making one holds the page up
  // for a good while (a fifth of a second on a busy machine): it is made as soon as this script
  // has started the downloads, while the game's code still downloads and compiles, not when the
  // game opens its sound. Only for a game that sounds: the page's own runs and pictures, and the
  // autoplayer on the manual clock, are silent.
  const silent = query.get('screen') || (query.get('autoplay') === '1' && query.get('realtime') !== '1');
  function makeAudioContext() {
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (silent || !AudioContextType) return;
    Module.SDL2 = Module.SDL2 || {};
    try {
      Module.SDL2.audioContext = Module.SDL2.audioContext || new AudioContextType();
    } catch (error) {
      console.warn('RALLYBEAT no audio context yet: ' + error);  // SDL tries again as it opens the sound
    }
  }
  setTimeout(makeAudioContext, 0);

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('rallybeat-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('RALLYBEAT the saved progress could not be read: ' + error);
      removeRunDependency('rallybeat-data');
    });
  });

  // One copy to IndexedDB at a time; a commit during one asks for another after it.
  let syncing = false, again = false;
  Module.rallyBeatSync = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('RALLYBEAT the progress could not be saved: ' + error);
      syncing = false;
      window.rallyBeatSaves = (window.rallyBeatSaves || 0) + 1;
      if (again) { again = false; Module.rallyBeatSync(); }
    });
  };

  // Sound starts at the first gesture: resume SDL's audio context then.
  function startSound() {
    const context = (Module.SDL2 && Module.SDL2.audioContext) || null;
    if (context && context.state !== 'running') context.resume();
    window.rallyBeatSoundStarted = true;
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    window.addEventListener(name, startSound, { capture: true });
  });
  // Leaving the tab (or the browser) pauses a match there and then, as minimising the window
  // does: the game is told at once, since a hidden page gets no animation frames to read its
  // events in.
  document.addEventListener('visibilitychange', function () {
    if (runtimeInitialized && Module._rallybeat_page_hidden) Module._rallybeat_page_hidden(document.hidden ? 1 : 0);
  });
})();
