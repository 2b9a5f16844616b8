// Runtime helpers that SDL's own browser code calls without declaring them: naming them here
// keeps them in the output.
mergeInto(LibraryManager.library, {
  ld_web_keep_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  ld_web_keep_runtime: function() {},
});
