// Runtime helpers that SDL's own browser code calls without declaring them: naming them here
// keeps them in the output.
mergeInto(LibraryManager.library, {
  ld_web_keep_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  ld_web_keep_runtime: function() {},

  // SDL sizes the drawing buffer by this ratio. Phones of three device pixels to the CSS pixel
  // would fill over twice the pixels of two, for a sharpness few can see, and the glow's
  // blending makes fill the cost that matters: the ratio is held at two.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
