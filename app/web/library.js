// JavaScript the game links: SDL's Web Audio output calls two helpers of emscripten's own
// library that nothing else pulls in; naming them here keeps them in the page.
mergeInto(LibraryManager.library, {
  rallybeat_keep_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  rallybeat_keep_audio_helpers: function () {},

  // The pixel ratio SDL sizes the canvas by, when it opens and at every resize. A phone's full
  // ratio (2.6 and more) would have the game fill some 2.6 million pixels a frame, which costs
  // more than the picture gains: the game's 9:16 picture is drawn at no more than 720 pixels
  // across (its layout is 540), and the browser scales the canvas up to the screen. Never
  // coarser than the page's own pixels.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var canvas = Module['canvas'];
    var box = canvas ? canvas.getBoundingClientRect() : null;
    if (!box || !(box.width > 0) || !(box.height > 0)) return ratio;
    var pictureWidth = Math.min(box.width, box.height * 9 / 16);
    return Math.min(ratio, Math.max(1.0, 720 / pictureWidth));
  },
});
