// Looks at a screenshot the way a quick glance does: is anything drawn at all, and is the
// region where the title sits lit? Decoded by the browser itself, so no image library is needed.

/// Brightness figures of a PNG: `whole.spread` (standard deviation of luminance, 0..1) and
/// `title.lit` (share of bright pixels in the upper middle of the screen).
export async function analyse(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const { data } = g.getImageData(0, 0, c.width, c.height);
      const stats = (x0, y0, x1, y1) => {
        let n = 0, sum = 0, sq = 0, lit = 0;
        for (let y = Math.floor(y0 * c.height); y < Math.floor(y1 * c.height); ++y)
          for (let x = Math.floor(x0 * c.width); x < Math.floor(x1 * c.width); ++x) {
            const i = (y * c.width + x) * 4;
            const l = (0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2]) / 255;
            ++n;
            sum += l;
            sq += l * l;
            if (l > 0.6) ++lit;
          }
        const mean = sum / n;
        return { mean, spread: Math.sqrt(Math.max(0, sq / n - mean * mean)), lit: lit / n };
      };
      return { whole: stats(0, 0, 1, 1), title: stats(0.2, 0.05, 0.8, 0.4) };
    }, Buffer.from(png).toString('base64'));
  } finally {
    await page.close();
  }
}
