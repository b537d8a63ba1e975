// JavaScript the game links: SDL's Web Audio output calls two helpers of emscripten's own
// library that nothing else pulls in; naming them here keeps them in the page.
mergeInto(LibraryManager.library, {
  rallybeat_keep_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  rallybeat_keep_audio_helpers: function () {},
});
