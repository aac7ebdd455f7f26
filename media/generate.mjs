// Generates the default media library from the tables and scenes of this folder.
//
//   node generate.mjs --src MEDIA_DIR --registry src/sections.tsv --out BUILD_DIR
//                     --work SCRATCH_DIR --tool zorvik-mediagen --checker zorvik-media
//                     --icons icons.json --licence LICENSE [--jobs N]
//
// The menu's options, the scenes, the word files and the sections' own sounds are those that
// the section.tsv files of the registry's folders describe.
//
// Everything is made in SCRATCH_DIR/stage and moved into BUILD_DIR (Data, Images, Waves) at
// the end, so a failed run leaves the previous library as it was.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
for (const need of ['src', 'registry', 'out', 'work', 'tool', 'checker', 'icons', 'licence'])
  if (!args[need]) throw new Error(`missing --${need}`);
const jobs = Number(args.jobs) || (os.availableParallelism?.() ?? os.cpus().length);
const src = path.resolve(args.src);
const work = path.resolve(args.work);
const stage = path.join(work, 'stage');
const started = Date.now();

// ---------------------------------------------------------------- tables

// A table of this folder, or one named by its whole path.
function table(file) {
  return fs
    .readFileSync(path.resolve(src, file), 'utf8')
    .split('\n')
    .filter((l) => l.trim() && !l.startsWith('#'))
    .map((l) => l.split('\t'));
}

function crlfLines(file) {
  return fs.readFileSync(file, 'latin1').split(/\r\n?/).filter((l) => l.length);
}

// What the registry's folders describe, row by row of their section.tsv files.
const described = { options: [], scenes: [], texts: [], sounds: [] };
for (const [folder] of table(path.resolve(args.registry))) {
  const dir = path.join(path.dirname(path.resolve(args.registry)), folder);
  for (const [kind, ...f] of table(path.join(dir, 'section.tsv'))) {
    if (kind === 'option') described.options[Number(f[0])] = f;
    else if (kind === 'scene') described.scenes.push({ file: f[0], source: path.join(dir, f[1]) });
    else if (kind === 'text') described.texts.push({ file: f[0], source: f[1] === '-' ? null : path.join(dir, f[1]), lines: f[2] });
    else if (kind === 'sound') described.sounds.push(f);
  }
}
const textsRead = (lines) => described.texts.filter((t) => t.lines === lines).flatMap((t) => crlfLines(t.source));

const words = new Map(table('words/words.tsv').map(([w, picture, hindi, say, backdrop]) => [w, { picture, hindi, say, backdrop }]));
const alphaLines = textsRead('alphabet');
const sectionLines = textsRead('words');

function wordOf(fileName) {
  const w = fileName.slice(0, -4);
  if (!words.has(w)) throw new Error(`${fileName}: no row in words/words.tsv`);
  return w;
}
const alphaWords = alphaLines.map((l) => wordOf(l.slice(2)));
const sectionWords = sectionLines.map((l) => wordOf(l.slice(0, -1)));
for (const w of sectionWords) if (!words.get(w).hindi) throw new Error(`${w}: no Hindi word`);

// ---------------------------------------------------------------- pictures

const icons = JSON.parse(fs.readFileSync(args.icons, 'utf8'));
let placed = 0;
function icon(name) {
  let entry = icons.icons[name];
  const alias = icons.aliases?.[name];
  if (!entry && alias) entry = icons.icons[alias.parent];
  if (!entry) throw new Error(`no emoji named ${name}`);
  // The set reuses gradient ids from picture to picture: each placed copy gets its own.
  const p = `e${placed++}-`;
  const body = entry.body
    .replace(/\bid="([^"]+)"/g, `id="${p}$1"`)
    .replace(/url\(#([^)]+)\)/g, `url(#${p}$1)`)
    .replace(/href="#([^"]+)"/g, `href="#${p}$1"`);
  return { body, w: entry.width ?? icons.width, h: entry.height ?? icons.height };
}

// One or more emoji fitted into the box and centred: "a+b" side by side, "a&b" overlapping
// from the top left to the bottom right, larger than side by side.
function emojiGroup(names, x, y, w, h) {
  if (names.includes('&')) {
    const [a, b] = names.split('&');
    const s = Math.min(w, h) * 0.68;
    return emojiGroup(a, x, y, s, s) + emojiGroup(b, x + w - s, y + h - s, s, s);
  }
  const list = names.split('+');
  const cell = Math.min(w / list.length, h);
  const left = x + (w - cell * list.length) / 2;
  return list
    .map((n, i) => {
      const e = icon(n);
      return `<svg x="${left + i * cell}" y="${y + (h - cell) / 2}" width="${cell}" height="${cell}" viewBox="0 0 ${e.w} ${e.h}">${e.body}</svg>`;
    })
    .join('');
}

function svgDoc(w, h, inner, background) {
  const bg = background ? `<rect width="${w}" height="${h}" fill="${background}"/>` : '';
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${bg}${inner}</svg>`;
}

// Scenes may place emoji with <emoji name="sun" x="10" y="10" size="80"/>.
function expandScene(text) {
  return text.replace(/<emoji\s+([^>]*?)\/>/g, (_, attrs) => {
    const a = Object.fromEntries([...attrs.matchAll(/(\w+)="([^"]*)"/g)].map((m) => [m[1], m[2]]));
    const s = Number(a.size);
    const group = emojiGroup(a.name, Number(a.x), Number(a.y), s * a.name.split('+').length, s);
    return a.opacity ? `<g opacity="${a.opacity}">${group}</g>` : group;
  });
}

// ---------------------------------------------------------------- running commands

function run(cmd, argv, options = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(cmd, argv, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    child.on('error', reject);
    child.on('close', (code) =>
      code === 0 ? resolve(out + err) : reject(new Error(`${cmd} ${argv.join(' ')}: exit ${code}\n${out}${err}`)),
    );
  });
}

async function pool(tasks) {
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) await tasks[next++]();
  };
  await Promise.all(Array.from({ length: jobs }, worker));
}

// ---------------------------------------------------------------- sound recipes

const RATE = 22050;
const WORD_STRETCH = '1.1'; // a little slower than flite's default, for young listeners
const CAREFUL_STRETCH = '1.45'; // the "English" pronunciation button: slow and clear
const TARGET_RMS_DB = -18;
const PEAK_LIMIT_DB = -1;
// The voice's own readings that a child would hear wrong ("red about", "zee").
const LEXICON = path.join(src, 'english.lex');

// 16-bit mono WAV files, as sox writes them here.
function readWave(file) {
  const b = fs.readFileSync(file);
  let at = 12;
  while (b.toString('latin1', at, at + 4) !== 'data') at += 8 + b.readUInt32LE(at + 4);
  const data = b.subarray(at + 8, at + 8 + b.readUInt32LE(at + 4));
  return Float64Array.from({ length: data.length / 2 }, (_, i) => data.readInt16LE(2 * i) / 32768);
}
function writeWave(file, samples) {
  const b = Buffer.alloc(44 + 2 * samples.length);
  b.write('RIFF', 0, 'latin1');
  b.writeUInt32LE(36 + 2 * samples.length, 4);
  b.write('WAVEfmt ', 8, 'latin1');
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20); // PCM
  b.writeUInt16LE(1, 22); // mono
  b.writeUInt32LE(RATE, 24);
  b.writeUInt32LE(RATE * 2, 28);
  b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34);
  b.write('data', 36, 'latin1');
  b.writeUInt32LE(2 * samples.length, 40);
  samples.forEach((v, i) => b.writeInt16LE(Math.max(-32768, Math.min(32767, Math.round(v * 32768))), 44 + 2 * i));
  fs.writeFileSync(file, b);
}
const rmsDb = (x) => 10 * Math.log10(x.reduce((e, v) => e + v * v, 0) / x.length + 1e-20);

// Brings a sound to the target loudness: a gain to the target RMS, and where that would push
// a peak over the limit, a look-ahead limiter that turns down only the few milliseconds around
// it. Limiting takes a little loudness away, so the gain is found again until it fits.
function level(samples) {
  const ceiling = 10 ** (PEAK_LIMIT_DB / 20) * 0.98;
  const reach = Math.round(RATE * 0.002); // ahead of and behind a peak
  const release = Math.exp(-1 / (RATE * 0.04));
  const peak = samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
  let gainDb = TARGET_RMS_DB - rmsDb(samples);
  let out = samples;
  for (let round = 0; round < 8; round++) {
    const g = 10 ** (gainDb / 20);
    out = samples.map((v) => v * g);
    if (peak * g > ceiling) {
      // The gain each sample needs, held over the reach on both sides, released slowly.
      const need = out.map((v) => Math.min(1, ceiling / (Math.abs(v) + 1e-12)));
      const held = new Float64Array(need.length).fill(1);
      for (let i = 0; i < need.length; i++)
        if (need[i] < 1)
          for (let j = Math.max(0, i - reach); j <= Math.min(need.length - 1, i + reach); j++) held[j] = Math.min(held[j], need[i]);
      // Averaged over half the reach, the turn-down ramps in without a click and is still
      // whole at the peak.
      const sum = new Float64Array(held.length + 1);
      held.forEach((h, i) => (sum[i + 1] = sum[i] + h));
      const half = reach >> 1;
      let env = 1;
      for (let i = 0; i < out.length; i++) {
        const lo = Math.max(0, i - half);
        const hi = Math.min(held.length, i + half + 1);
        const ramp = (sum[hi] - sum[lo]) / (hi - lo);
        env = ramp < env ? ramp : Math.min(ramp, 1 - (1 - env) * release);
        out[i] *= env;
      }
    }
    const miss = TARGET_RMS_DB - rmsDb(out);
    if (Math.abs(miss) < 0.05) break;
    gainDb += miss;
  }
  return out;
}

// Resamples to one rate, mono, 16-bit, trims, and sets the loudness. The trim threshold sits
// well above the voices' noise floor and below the soft release of a final consonant. Effects
// are made without silence and are not trimmed: sox's silence detector cuts the quiet end of a
// tone. `before` are sox effects on the raw sound; `fit` is the longest the result may last,
// reached by reading it faster where it is longer.
async function finish(raw, out, { trim = true, before = [], fit = 0, tail = 0.06 } = {}) {
  const trimmed = `${raw}.t.wav`;
  const cut = ['silence', '1', '0.01', '0.1%'];
  const ends = trim ? ['highpass', '60', ...cut, 'reverse', ...cut, 'reverse'] : [];
  await run('sox', ['-R', raw, '-r', String(RATE), '-c', '1', '-b', '16', trimmed, ...before, ...ends]);
  const pads = trim ? ['pad', '0.03', String(tail)] : [];
  let faster = [];
  if (fit) {
    const seconds = readWave(trimmed).length / RATE;
    const room = fit - (trim ? 0.03 + tail : 0);
    if (seconds > room) faster = ['tempo', '-s', (seconds / room).toFixed(4)];
  }
  const padded = `${raw}.p.wav`;
  await run('sox', ['-R', trimmed, '-b', '16', padded, ...faster, ...pads]);
  writeWave(out, level(readWave(padded)));
  fs.rmSync(trimmed);
  fs.rmSync(padded);
}

// What each recording says, phone by phone, as the voice read it: file, text, phones.
const spokenPhones = [];

// A name said alone loses the force of its first consonant and its end trails off; at the end
// of a short phrase it carries the stress. With a carrier the phrase is read and the name is
// cut out of it where the voice's own timings say it starts.
let rawCount = 0;
function english(text, out, { stretch = WORD_STRETCH, carrier = '', fit = 0, tail, listed = out } = {}) {
  return async () => {
    const raw = path.join(work, 'raw', `${rawCount++}.wav`);
    const said = await run('flite', ['-voice', 'slt', '-add_lex', LEXICON, '--setf', `duration_stretch=${stretch}`,
      '-psdur', '-t', carrier ? `${carrier} ${text}` : text, '-o', raw]);
    let skip = carrier ? (await phonesOf(carrier)).length : 0;
    let from = 0;
    const phones = [];
    for (const seg of said.trim().split(/\s+/)) {
      const [phone, end] = seg.split(':');
      if (!phones.length && (phone === 'pau' || skip > 0)) {
        if (phone !== 'pau') skip--;
        from = Number(end);
      } else if (phone !== 'pau') phones.push(phone);
    }
    spokenPhones.push([path.relative(stage, listed), text, phones.join(' ')]);
    const before = carrier ? ['trim', from.toFixed(3), 'fade', '0.005'] : [];
    await finish(raw, out, { before, fit, tail });
  };
}
const carrierPhones = new Map();
function phonesOf(text) {
  if (!carrierPhones.has(text))
    carrierPhones.set(text, run('flite', ['-voice', 'slt', '-add_lex', LEXICON, '-ps', '-t', text, '-o', 'none'])
      .then((out) => out.trim().split(/\s+/).filter((p) => p !== 'pau')));
  return carrierPhones.get(text);
}
function hindi(text, out) {
  return async () => {
    const raw = path.join(work, 'raw', `${rawCount++}.wav`);
    await run('espeak-ng', ['-v', 'hi', '-s', '135', '-w', raw, text]);
    await finish(raw, out);
  };
}

// Letters by name, from the lexicon (Z as Indian and British children learn it, "zed").
const spoken = (w) => words.get(w)?.say || w.replace(/-/g, ' ');
// The alphabet section cuts a letter off when the first word starts: how long each may last,
// measured by the letter-drawing engine, less a little for the sound to start.
const LETTER_MARGIN = 0.03;
const letterRoom = Object.fromEntries(
  (await run(args.checker, ['letters'])).trim().split('\n').map((l) => l.split(' ')).map(([L, s]) => [L, Number(s) - LETTER_MARGIN]),
);

// ---------------------------------------------------------------- the jobs

fs.rmSync(work + '/stage', { recursive: true, force: true });
for (const d of ['Data/Licences', 'Images/Word', 'Images/Number', 'Waves/Sound', 'Waves/Comment'])
  fs.mkdirSync(path.join(stage, d), { recursive: true });
for (const d of ['svg', 'png', 'raw']) {
  fs.rmSync(path.join(work, d), { recursive: true, force: true });
  fs.mkdirSync(path.join(work, d), { recursive: true });
}

const jpegs = []; // [png, jpg]
const options = []; // [code, colour, png]
const renderTasks = [];
function picture(name, w, h, svg, jpg) {
  const svgFile = path.join(work, 'svg', `${name}.svg`);
  const png = path.join(work, 'png', `${name}.png`);
  fs.writeFileSync(svgFile, svg);
  renderTasks.push(() => run('rsvg-convert', ['-w', String(w), '-h', String(h), '-o', png, svgFile]));
  if (jpg) {
    jpegs.push([png, jpg]);
    // The same drawing at twice the size, for screens scaled above 1.5.
    const png2 = path.join(work, 'png', `${name}@2x.png`);
    renderTasks.push(() => run('rsvg-convert', ['-w', String(2 * w), '-h', String(2 * h), '-o', png2, svgFile]));
    jpegs.push([png2, jpg.replace(/\.jpg$/, '@2x.jpg')]);
  }
  return png;
}

// Word pictures fill the alphabet section's big picture box.
const WORD_W = 354;
const WORD_H = 378;
for (const w of new Set([...alphaWords, ...sectionWords])) {
  const { picture: names, backdrop } = words.get(w);
  // A pale picture (a cloud, a tooth) would melt into the white: it gets a tile of colour.
  const tile = backdrop ? `<rect x="12" y="24" width="${WORD_W - 24}" height="${WORD_H - 48}" rx="40" fill="${backdrop}"/>` : '';
  const inner = tile + emojiGroup(names, 22, 34, WORD_W - 44, WORD_H - 68);
  picture(`word-${w}`, WORD_W, WORD_H, svgDoc(WORD_W, WORD_H, inner, '#ffffff'), path.join(stage, 'Images/Word', `${w}.jpg`));
}
for (const [n, name] of table('words/numbers.tsv')) {
  const file = `${String(n).padStart(2, '0')}.jpg`;
  picture(`number-${n}`, 128, 128, svgDoc(128, 128, emojiGroup(name, 10, 10, 108, 108), '#ffffff'), path.join(stage, 'Images/Number', file));
}
for (const { file, source } of [...described.scenes].sort((a, b) => (a.file < b.file ? -1 : 1))) {
  const svg = expandScene(fs.readFileSync(source, 'utf8'));
  picture(`scene-${file.replace(/\.jpg$/, '.svg')}`, 800, 600, svg, path.join(stage, 'Data', file));
}
// In the order of the menu's table: code, tile picture, tile colour, introduction, its words.
const menu = described.options.map((f) => [f[1], f[8], f[9], f[10], f[11]]);
for (const [code, name, colour] of menu) {
  const png = picture(`option-${code}`, 192, 192, svgDoc(192, 192, emojiGroup(name, 0, 0, 192, 192)));
  options.push([code, colour, png]);
}

const soundTasks = [];
for (let c = 65; c <= 90; c++) {
  const L = String.fromCharCode(c);
  soundTasks.push(english(L, path.join(stage, 'Waves', `${L}.wav`), { carrier: 'the letter', fit: letterRoom[L], tail: 0.02 }));
}
for (let n = 1; n <= 100; n++) soundTasks.push(english(String(n), path.join(stage, 'Waves', `${String(n).padStart(3, '0')}.wav`)));
const inWaves = new Set([...table('colours.tsv').map(([c]) => c), ...alphaWords]);
const wordCarrier = 'the';
for (const w of inWaves) soundTasks.push(english(spoken(w), path.join(stage, 'Waves', `${w}.wav`), { carrier: wordCarrier }));
for (const w of new Set(sectionWords)) {
  soundTasks.push(english(spoken(w), path.join(stage, 'Waves/Sound', `${w}.wav`), { carrier: wordCarrier }));
  soundTasks.push(english(spoken(w), path.join(stage, 'Waves/Comment', `E${w}.wav`), { stretch: CAREFUL_STRETCH, carrier: wordCarrier }));
  soundTasks.push(hindi(words.get(w).hindi, path.join(stage, 'Waves/Comment', `H${w}.wav`)));
}
for (const [, , , intro, sentence] of menu) soundTasks.push(english(sentence, path.join(stage, 'Waves/Comment', intro), { stretch: '1.0' }));
for (const [file, recipe, words] of [...table('effects.tsv'), ...described.sounds])
  soundTasks.push(async () => {
    const raw = path.join(work, 'raw', file);
    const out = path.join(stage, 'Data', file);
    // Repeatable (-R): noise comes out the same at every build, and so does its loudness.
    await run('sox', ['-R', '-n', '-r', RATE, '-c', '1', '-b', '16', raw, ...recipe.split(/\s+/)]);
    if (words !== '-') {
      const voice = path.join(work, 'raw', `said-${file}`);
      await english(words, voice, { stretch: '1.0', listed: out })();
      const joined = path.join(work, 'raw', `joined-${file}`);
      await run('sox', ['-R', raw, voice, joined]);
      fs.renameSync(joined, raw);
    }
    await finish(raw, out, { trim: false });
  });

// ---------------------------------------------------------------- texts

for (const { file, source } of described.texts) {
  if (source) fs.copyFileSync(source, path.join(stage, 'Data', file));
  else if (file !== 'Eula.txt') throw new Error(`${file}: no source, and the generator writes only Eula.txt`);
}

// The credits name the versions of the packages that made this library, as installed now:
// "@deb:NAME@" is the package's version, "@upstream:NAME@" its upstream part.
async function credits() {
  let text = fs.readFileSync(path.join(src, 'CREDITS'), 'utf8');
  for (const name of new Set([...text.matchAll(/@(?:deb|upstream):([\w.+-]+)@/g)].map((m) => m[1]))) {
    const version = (await run('dpkg-query', ['-W', '-f=${Version}', name])).trim();
    const upstream = version.replace(/^\d+:/, '').replace(/[+~-].*$/, '');
    text = text.replaceAll(`@deb:${name}@`, version).replaceAll(`@upstream:${name}@`, upstream);
  }
  return text;
}
const creditsText = await credits();

// The general discussions text: single-byte, CR LF, the program's licence and the credits.
function eula() {
  const parts = [
    fs.readFileSync(path.join(src, 'eula-intro.txt'), 'utf8'),
    creditsText,
    fs.readFileSync(args.licence, 'utf8'),
  ];
  const text = parts.map((p) => p.replace(/\s+$/, '')).join('\n\n\n') + '\n';
  if (/[^\x09\x0a\x20-\x7e]/.test(text)) throw new Error('Eula.txt must be plain ASCII');
  return text.replace(/\n/g, '\r\n');
}
fs.writeFileSync(path.join(stage, 'Data/Eula.txt'), eula(), 'latin1');
fs.writeFileSync(path.join(stage, 'Data/Licences/CREDITS'), creditsText);
for (const f of fs.readdirSync(path.join(src, 'licences')))
  fs.copyFileSync(path.join(src, 'licences', f), path.join(stage, 'Data/Licences', f));

// ---------------------------------------------------------------- run

// Pictures are rendered first in the queue; their JPEGs and metafiles follow once all is done.
await pool([...renderTasks, ...soundTasks]);
const chunks = [];
for (let i = 0; i < jpegs.length; i += Math.ceil(jpegs.length / jobs)) chunks.push(jpegs.slice(i, i + Math.ceil(jpegs.length / jobs)));
await pool([
  ...chunks.map((c) => () => run(args.tool, ['jpeg', '88', ...c.flat()])),
  ...options.flatMap(([code, colour, png]) =>
    ['n', 'o', 'd'].map((look) => () => run(args.tool, ['option', path.join(stage, 'Data', `${code}${look}.emf`), look, colour, png])),
  ),
]);

// A library with a file missing, or a letter sound that its first word would cut off, is no
// library: the build fails and the previous one stays.
await run(args.checker, ['check', stage]);
fs.writeFileSync(path.join(work, 'spoken.tsv'), spokenPhones.sort().map((r) => r.join('\t')).join('\n') + '\n');

for (const d of ['Data', 'Images', 'Waves']) {
  const target = path.join(args.out, d);
  fs.rmSync(target, { recursive: true, force: true });
  fs.renameSync(path.join(stage, d), target);
}
const count = (d) => fs.readdirSync(d, { recursive: true }).filter((f) => fs.statSync(path.join(d, f)).isFile()).length;
const total = ['Data', 'Images', 'Waves'].reduce((n, d) => n + count(path.join(args.out, d)), 0);
console.log(`media: ${total} files in ${((Date.now() - started) / 1000).toFixed(1)} s with ${jobs} jobs`);
