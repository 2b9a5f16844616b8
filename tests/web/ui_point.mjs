// Where a UI object of the game is on the page, in CSS pixels, from the rectangles the game
// itself reports for the object and its parents (anchor, pivot, offset, size, frame, fill; UI
// space has y up), laid out as the game lays out its screen (docs/scene-format.md, "Screen
// layout"), so a test taps what a player sees.

const DESIGN_W = 1920;
const DESIGN_H = 1080;

// The logical screen for a canvas of `view` CSS pixels with the page's safe-area insets.
function screenOf(view, insets) {
  const wide = view.w / view.h >= DESIGN_W / DESIGN_H;
  const W = wide ? (DESIGN_H * view.w) / view.h : DESIGN_W;
  const H = wide ? DESIGN_H : (DESIGN_W * view.h) / view.w;
  const k = W / view.w;  // logical pixels per CSS pixel
  const cap = (v, side) => Math.min(Math.max(v, 0) * k, side * 0.4);
  const l = cap(insets.left, W), t = cap(insets.top, H), r = cap(insets.right, W), b = cap(insets.bottom, H);
  return {
    W, H,
    whole: { x: 0, y: 0, w: W, h: H },
    design: { x: (W - DESIGN_W) / 2, y: (H - DESIGN_H) / 2, w: DESIGN_W, h: DESIGN_H },
    safe: { x: l, y: b, w: W - l - r, h: H - t - b },
  };
}

function place(parent, r, screen) {
  const frame = r.frame === 'screen' ? screen.whole : r.frame === 'safe' ? screen.safe : parent;
  if (r.fill) return frame;
  const anchor = r.anchor || [0.5, 0.5];
  const pivot = r.pivot || [0.5, 0.5];
  const offset = r.offset || [0, 0];
  const size = r.size || [0, 0];
  const px = frame.x + anchor[0] * frame.w + offset[0];
  const py = frame.y + anchor[1] * frame.h + offset[1];
  return { x: px - pivot[0] * size[0], y: py - pivot[1] * size[1], w: size[0], h: size[1] };
}

/// The CSS point at fraction `at` of the object's box (default its centre). `print(path)`
/// returns the game's `print` object for a path.
export async function uiPoint(page, objectPath, print, at = { x: 0.5, y: 0.5 }) {
  const { view, insets } = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const probe = document.getElementById('safe-probe');
    const s = probe ? getComputedStyle(probe) : null;
    const px = (v) => (s ? parseFloat(v) || 0 : 0);
    return {
      view: { x: r.left, y: r.top, w: r.width, h: r.height },
      insets: s ? { left: px(s.paddingLeft), top: px(s.paddingTop), right: px(s.paddingRight), bottom: px(s.paddingBottom) }
                : { left: 0, top: 0, right: 0, bottom: 0 },
    };
  });
  const screen = screenOf(view, insets);
  const parts = objectPath.split('/');
  let box = screen.design;
  for (let i = 1; i <= parts.length; ++i) {
    const o = await print(parts.slice(0, i).join('/'));
    const r = o && o.components && o.components.UIRect;
    if (r) box = place(box, r, screen);
  }
  // The logical screen covers the canvas exactly.
  const s = view.w / screen.W;
  const ux = box.x + at.x * box.w;
  const uy = box.y + at.y * box.h;
  return { x: view.x + ux * s, y: view.y + (screen.H - uy) * s };
}
