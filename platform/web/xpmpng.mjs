// Draws a game's XPM icon as PNG files for the site: node xpmpng.mjs
// ICON.xpm OUT-PREFIX SIZE... writes OUT-PREFIX-SIZE.png for each size, a
// whole multiple of the picture, each pixel repeated so nothing blurs.
import { readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

export function readXpm(text) {
  const strings = [...text.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((m) => m[1]);
  const [width, height, colours, perPixel] = strings[0].trim().split(/\s+/).map(Number);
  const palette = new Map();
  for (const line of strings.slice(1, 1 + colours)) {
    const key = line.slice(0, perPixel);
    const value = line.slice(perPixel).match(/\bc\s+(\S+)/)[1];
    palette.set(key, value.toLowerCase() === 'none'
      ? [0, 0, 0, 0]
      : [1, 3, 5].map((i) => parseInt(value.slice(i, i + 2), 16)).concat(255));
  }
  const rows = strings.slice(1 + colours, 1 + colours + height);
  const rgba = new Uint8Array(width * height * 4);
  rows.forEach((row, y) => {
    for (let x = 0; x < width; ++x)
      rgba.set(palette.get(row.slice(x * perPixel, (x + 1) * perPixel)), (y * width + x) * 4);
  });
  return { width, height, rgba };
}

function scaled({ width, height, rgba }, factor) {
  const w = width * factor;
  const out = new Uint8Array(w * height * factor * 4);
  for (let y = 0; y < height * factor; ++y)
    for (let x = 0; x < w; ++x) {
      const from = (Math.floor(y / factor) * width + Math.floor(x / factor)) * 4;
      out.set(rgba.subarray(from, from + 4), (y * w + x) * 4);
    }
  return { width: w, height: height * factor, rgba: out };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes)
    c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  Buffer.from(data).copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

export function png({ width, height, rgba }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8-bit RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    Buffer.from(rgba.subarray(y * width * 4, (y + 1) * width * 4)).copy(raw, y * (width * 4 + 1) + 1);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', []),
  ]);
}

// Run as a program, also from a path with spaces, other letters or links.
if (process.argv[1] && realpathSync(process.argv[1]) === realpathSync(fileURLToPath(import.meta.url))) {
  const [source, prefix, ...sizes] = process.argv.slice(2);
  const picture = readXpm(readFileSync(source, 'latin1'));
  for (const size of sizes.map(Number)) {
    if (size % picture.width !== 0)
      throw new Error(`${size} is no multiple of ${picture.width}`);
    writeFileSync(`${prefix}-${size}.png`, png(scaled(picture, size / picture.width)));
  }
}
