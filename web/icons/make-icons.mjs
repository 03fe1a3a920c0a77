// Draws the page's icons with the game's own renderer: the scene Icon.json (beside this
// file) rendered offscreen by the native build, its middle square scaled down to
// icon-512.png and icon-192.png here. The icons are kept in the tree; run this again
// after changing the scene or the game's look:
//   node web/icons/make-icons.mjs [build/release/app/skybeam]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng, encodePng } from '../test/png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const game = path.resolve(process.argv[2] ?? path.join(root, 'build/release/app/skybeam'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'skybeam-icons-'));
try {
  // The game's assets with the icon's scene among them.
  fs.cpSync(path.join(root, 'assets'), path.join(work, 'assets'), { recursive: true });
  fs.copyFileSync(path.join(here, 'Icon.json'), path.join(work, 'assets/scenes/Icon.json'));
  const shot = path.join(work, 'icon.png');
  execFileSync(game, ['--scene', 'Icon', '--frames', '2', '--assets-dir', path.join(work, 'assets'),
                      '--data-dir', path.join(work, 'data'), '--screenshot', shot], { stdio: 'inherit' });
  const full = decodePng(fs.readFileSync(shot));
  const side = Math.min(full.width, full.height);
  const x0 = (full.width - side) >> 1, y0 = (full.height - side) >> 1;
  for (const size of [512, 192]) {
    // Each icon pixel is the mean of the square of screenshot pixels it covers.
    const px = Buffer.alloc(size * size * 3);
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        const sx0 = x0 + Math.floor(x * side / size), sx1 = x0 + Math.max(Math.floor((x + 1) * side / size), Math.floor(x * side / size) + 1);
        const sy0 = y0 + Math.floor(y * side / size), sy1 = y0 + Math.max(Math.floor((y + 1) * side / size), Math.floor(y * side / size) + 1);
        const sum = [0, 0, 0];
        for (let sy = sy0; sy < sy1; ++sy)
          for (let sx = sx0; sx < sx1; ++sx)
            for (let c = 0; c < 3; ++c) sum[c] += full.px[(sy * full.width + sx) * full.channels + c];
        const n = (sx1 - sx0) * (sy1 - sy0);
        for (let c = 0; c < 3; ++c) px[(y * size + x) * 3 + c] = Math.round(sum[c] / n);
      }
    }
    const out = path.join(here, `icon-${size}.png`);
    fs.writeFileSync(out, encodePng({ width: size, height: size, channels: 3, px }));
    console.log(`${path.relative(root, out)}: ${size}x${size}`);
  }
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
