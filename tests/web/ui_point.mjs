// Where a UI object of the game is on the page, in CSS pixels, from the rectangles the game
// itself reports for the object and its parents (anchor, pivot, offset, size on a 1920x1080
// screen, y up), so a test taps what a player sees.

const UI_W = 1920;
const UI_H = 1080;

function place(parent, r) {
  const anchor = r.anchor || [0.5, 0.5];
  const pivot = r.pivot || [0.5, 0.5];
  const offset = r.offset || [0, 0];
  const size = r.size || [0, 0];
  const px = parent.x + anchor[0] * parent.w + offset[0];
  const py = parent.y + anchor[1] * parent.h + offset[1];
  return { x: px - pivot[0] * size[0], y: py - pivot[1] * size[1], w: size[0], h: size[1] };
}

/// The CSS point at fraction `at` of the object's box (default its centre). `print(path)`
/// returns the game's `print` object for a path.
export async function uiPoint(page, objectPath, print, at = { x: 0.5, y: 0.5 }) {
  const parts = objectPath.split('/');
  let box = { x: 0, y: 0, w: UI_W, h: UI_H };
  for (let i = 1; i <= parts.length; ++i) {
    const o = await print(parts.slice(0, i).join('/'));
    const r = o && o.components && o.components.UIRect;
    if (r) box = place(box, r);
  }
  const view = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  // The UI screen is fitted into the canvas whole and centred.
  const s = Math.min(view.w / UI_W, view.h / UI_H);
  const ox = view.x + (view.w - UI_W * s) / 2;
  const oy = view.y + (view.h - UI_H * s) / 2;
  const ux = box.x + at.x * box.w;
  const uy = box.y + at.y * box.h;
  return { x: ox + ux * s, y: oy + (UI_H - uy) * s };
}
