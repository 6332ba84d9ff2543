// The page in a real headless chromium, served from 127.0.0.1 and opened from file://: files
// chosen through its file input at every level and format, each file offered for download
// compared byte for byte with `pellum convert` of the same file (and downloaded by a click where
// the download itself is tested), the messages of files without a dump or damaged, the
// choices remembered, keyboard use, and no request to any other address.
//
// node browser_test.cjs PELLUM DUMPGEN SITE_DIR OUTPUT_DIR
//   OUTPUT_DIR receives the screenshot page-after-conversion.png.
// The browser: $PELLUM_CHROMIUM, else chromium (or chromium-browser, google-chrome) on PATH.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { textNames } = require('./explain_names.cjs');

const [pellum, dumpgen, site, outputDir] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!pellum || !dumpgen || !site || !outputDir) {
  console.error('usage: node browser_test.cjs PELLUM DUMPGEN SITE_DIR OUTPUT_DIR');
  process.exit(2);
}

const repository = path.resolve(__dirname, '..', '..');
const LEVELS = ['standard', '2', '3'];

function findChromium() {
  if (process.env.PELLUM_CHROMIUM) return process.env.PELLUM_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not here
      }
    }
  }
  return null;
}

// The inputs: the example, generated dumps, a dump cut short that still converts, and files
// the command finds nothing in (no dump, cut in its header, not MIDI at all).
function makeInputs(work) {
  const folder = path.join(work, 'inputs');
  fs.mkdirSync(folder);
  const at = (name) => path.join(folder, name);
  fs.copyFileSync(path.join(repository, 'examples', 'setup-dump.mid'), at('setup-dump.mid'));
  execFileSync(dumpgen, ['song', at('song.mid')]);
  execFileSync(dumpgen, ['dense', at('dump-last.mid'), '--size', '120000', '--dump-last']);
  fs.copyFileSync(path.join(repository, 'fuzz', 'corpus', 'smf_load', 'gen-drum-part.mid'),
                  at('drum part.mid'));
  execFileSync(dumpgen, ['dense', at('notes-only.mid'), '--size', '30000']);
  const example = fs.readFileSync(at('setup-dump.mid'));
  fs.writeFileSync(at('dump-cut.mid'), example.subarray(0, 1500));
  fs.writeFileSync(at('header-cut.mid'), example.subarray(0, 100));
  fs.writeFileSync(at('letter.txt'), 'Dear friend,\nthis is not a MIDI file.\n');
  return fs.readdirSync(folder).sort().map((name) => at(name));
}

// The command's message as the page shows it: without the command's name in front of its lines,
// and with the file's name where the command names the path it was given.
function shownMessage(stderr, file) {
  return stderr.replace(/^pellum: /gm, '').replaceAll(file, path.basename(file)).replace(/\n$/, '');
}

// What `pellum convert` makes of a file: { status, bytes, stdout, stderr }. `choice` is
// { level, format, song }.
function command(file, { level, format, song }, work) {
  const output = path.join(work, 'expected.mid');
  fs.rmSync(output, { force: true });
  const args = ['convert', file, '-o', output, '--level', LEVELS[level],
                ...(song ? ['--song'] : ['--format', String(format)]),
                '--profile', path.join(work, 'pellum.ini')];
  try {
    const stdout = execFileSync(pellum, args, { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
    return { status: 0, bytes: fs.readFileSync(output), stdout, stderr: '' };
  } catch (error) {
    if (typeof error.status !== 'number') throw error;
    return { status: error.status, bytes: null, stdout: '', stderr: error.stderr.toString() };
  }
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.png': 'image/png', '.svg': 'image/svg+xml' };

// The address of an empty document of the site's origin, which the test reads the offered files
// through (see offered()).
const READER = '/test-reader.html';

// A static server for the site on 127.0.0.1, as any static host serves it, and READER.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (wanted === READER) {
      response.writeHead(200, { 'Content-Type': 'text/html' })
        .end('<!DOCTYPE html><title>reader</title>');
      return;
    }
    const file = path.join(folder, wanted.endsWith('/') ? `${wanted}index.html` : wanted);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// Waits until no file is waiting or converting.
async function settled(page) {
  await page.waitForFunction(() => {
    const items = document.querySelectorAll('#result-list .result');
    return items.length > 0 &&
           Array.from(items).every((item) => item.dataset.outcome && item.dataset.outcome !== 'working');
  });
}

// The results as the page shows them.
function results(page) {
  return page.$$eval('#result-list .result', (items) => items.map((item) => {
    const link = item.querySelector('.download');
    return {
      name: item.querySelector('.result-name').textContent,
      outcome: item.dataset.outcome,
      outcomeText: item.querySelector('.result-outcome').textContent,
      detail: item.querySelector('.result-detail').textContent,
      message: item.querySelector('.result-message').textContent,
      // The name offered, or null when no download is shown (or one is shown without a name).
      download: link.checkVisibility() ? String(link.getAttribute('download')) : null,
      milliseconds: Number(item.dataset.convertMs),
    };
  }));
}

// The file a result's download link saves, by a click: the name chromium gives it and its bytes.
// Chromium lets a page start ten downloads a second and drops the next ones without an event, so
// clicks one after the other wait for events that never come: the clicks are kept for where the
// download itself is tested, and the many comparisons read the offered file with offered().
async function download(page, index) {
  const link = page.locator('#result-list .result').nth(index).locator('.download');
  const [file] = await Promise.all([page.waitForEvent('download'), link.click()]);
  const saved = await file.path();
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(saved) };
}

// The file a result's download link offers: the name in its download attribute and the bytes
// at its address, read by `reader`, a page of the same origin without the page's policy (which
// lets the page itself fetch nothing).
async function offered(page, index, reader) {
  const link = page.locator('#result-list .result').nth(index).locator('.download');
  const [name, address] = await link.evaluate((a) => [a.getAttribute('download'), a.href]);
  const bytes = await reader.evaluate(async (url) => {
    return Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer()));
  }, address);
  return { name, bytes: Buffer.from(bytes) };
}

function describe({ level, format, song }) {
  return `level ${LEVELS[level]}, ${song ? 'song' : `format ${format}`}`;
}

// A small Standard MIDI File: `tracks` lists each track's events as [delta, ...bytes].
function smf(format, tracks) {
  const varLen = (value) => {
    const bytes = [value & 0x7f];
    for (value >>= 7; value > 0; value >>= 7) bytes.unshift(0x80 | (value & 0x7f));
    return bytes;
  };
  const chunk = (tag, body) => Buffer.concat([Buffer.from(tag), Buffer.from([
    body.length >>> 24, (body.length >>> 16) & 0xff, (body.length >>> 8) & 0xff, body.length & 0xff]),
    Buffer.from(body)]);
  const header = chunk('MThd', [0, format, 0, tracks.length, 0x01, 0xe0]);
  return Buffer.concat([header, ...tracks.map((events) => chunk('MTrk', [
    ...events.flatMap(([delta, ...bytes]) => [...varLen(delta), ...bytes]), 0, 0xff, 0x2f, 0]))]);
}

// What `pellum convert DUMP --into SONG` makes of a song: { status, bytes, stdout, stderr }, the
// output beside a copy of the song, named as the command names it.
function commandInto(dump, song, level, work) {
  const folder = path.join(work, 'into');
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder);
  const copy = path.join(folder, path.basename(song));
  fs.copyFileSync(song, copy);
  const output = path.join(folder, `${path.basename(song, path.extname(song))}-song.mid`);
  const args = ['convert', dump, '--into', copy, '--level', LEVELS[level],
                '--profile', path.join(work, 'pellum.ini')];
  try {
    const stdout = execFileSync(pellum, args, { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
    return { status: 0, bytes: fs.readFileSync(output), stdout: stdout.replaceAll(output, path.basename(output)), stderr: '' };
  } catch (error) {
    if (typeof error.status !== 'number') throw error;
    return { status: error.status, bytes: null, stdout: '',
             stderr: shownMessage(shownMessage(error.stderr.toString(), copy), dump) };
  }
}

// The songs under a dump's result: { name, outcome, outcomeText, message, download }.
function songResults(page) {
  return page.$$eval('#result-list .result:first-child .into-result', (items) => items.map((item) => {
    const link = item.querySelector('.download');
    return {
      name: item.querySelector('.result-name').textContent,
      outcome: item.dataset.outcome,
      outcomeText: item.querySelector('.result-outcome').textContent,
      message: item.querySelector('.result-message').textContent,
      download: link.checkVisibility() ? String(link.getAttribute('download')) : null,
    };
  }));
}

async function songsSettled(page, count) {
  await page.waitForFunction((wanted) => {
    const items = document.querySelectorAll('#result-list .into-result');
    return items.length === wanted && Array.from(items).every((item) => item.dataset.outcome);
  }, count);
}

// Every shown result agrees with the command at the choice { level, format, song } (`reader`:
// see offered()).
async function checkAgainstCommand(page, reader, inputs, choice, work) {
  const shown = await results(page);
  assert.equal(shown.length, inputs.length, 'one result per file');
  const ending = choice.song ? '-song.mid' : '-setup.mid';
  for (let i = 0; i < inputs.length; ++i) {
    const name = path.basename(inputs[i]);
    const label = `${name} at ${describe(choice)}`;
    const expected = command(inputs[i], choice, work);
    const got = shown[i];
    assert.equal(got.name, name, label);
    if (expected.status === 0) {
      assert.equal(got.outcome, 'written', `${label}: ${got.outcomeText} ${got.message}`);
      const events = expected.stdout.match(/(\d+ set-up events?)/)[1];
      assert.ok(got.detail.includes(events), `${label}: "${got.detail}" names ${events}`);
      assert.equal(got.download, `${path.parse(name).name}${ending}`, label);
      const file = await offered(page, i, reader);
      assert.equal(file.name, `${path.parse(name).name}${ending}`, label);
      assert.ok(file.bytes.equals(expected.bytes), `${label}: the download is the command's file`);
    } else {
      assert.equal(got.download, null, `${label}: nothing to download`);
      if (expected.status === 1 && expected.stderr.includes('is not a Standard MIDI File')) {
        // No MIDI file at all: what is wrong first, in one sentence, not under "No bulk dump".
        assert.equal(got.outcome, 'not-midi', label);
        assert.equal(got.outcomeText, `${name} holds text, not MIDI data.`, label);
        assert.equal(got.message, '', `${label}: no raw reason below it`);
      } else if (expected.status === 1) {
        assert.equal(got.outcome, 'no-dump', label);
        assert.equal(got.message, shownMessage(expected.stderr, inputs[i]), `${label}: the command's message`);
      } else {
        assert.equal(got.outcome, 'failed', label);
        assert.notEqual(got.message, '', `${label}: says why`);
      }
    }
  }
  return shown;
}

// Before the command writes songs: the page's songs are offered under the song's name, for the
// files whose set-up the command writes; the others show their messages.
async function checkSongsWithoutCommand(page, reader, inputs, level, work) {
  const shown = await results(page);
  for (let i = 0; i < inputs.length; ++i) {
    const label = `${path.basename(inputs[i])} as a song`;
    const setup = command(inputs[i], { level, format: 0, song: false }, work);
    const got = shown[i];
    if (setup.status !== 0) {
      assert.equal(got.outcome, setup.stderr.includes('is not a Standard MIDI File') ? 'not-midi' : 'no-dump', label);
      assert.equal(got.download, null, label);
    } else if (got.outcome === 'written') {
      assert.equal(got.download, `${path.parse(inputs[i]).name}-song.mid`, label);
      const file = await offered(page, i, reader);
      assert.equal(file.bytes.subarray(0, 4).toString(), 'MThd', label);
    } else {
      assert.equal(got.outcome, 'failed', label);
      // The command's refusal, with the page's way to the set-up file.
      const refusal = `cannot write ${path.basename(inputs[i])} as a song with its set-up: `;
      const hint = '; nothing was written. The set-up file still works: choose "Set-up file"';
      assert.ok(got.message.startsWith(refusal) && got.message.endsWith(hint),
                `${label}: ${got.message}`);
      assert.equal(got.download, null, label);
    }
  }
  return shown.filter((r) => r.outcome === 'written').length;
}

async function chooseByKeyboard(page, group, value) {
  const checked = page.locator(`input[name="${group}"]:checked`);
  await checked.focus();
  const values = await page.$$eval(`input[name="${group}"]`, (radios) => radios.map((r) => r.value));
  const steps = values.indexOf(String(value)) - values.indexOf(await checked.inputValue());
  for (let i = 0; i < Math.abs(steps); ++i) await page.keyboard.press(steps > 0 ? 'ArrowDown' : 'ArrowUp');
  assert.equal(await page.locator(`input[name="${group}"]:checked`).inputValue(), String(value));
}

async function main() {
  const chromiumPath = findChromium();
  if (!chromiumPath) {
    console.error('browser test: no chromium found (install Debian\'s chromium, or set PELLUM_CHROMIUM)');
    process.exit(1);
  }
  const { chromium } = require('playwright-core');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pellum-browser-'));
  const server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  // The flags keep chromium from reaching out on its own; its sandbox stays on unless root.
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext({ acceptDownloads: true });
    const foreign = [];
    context.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(`${origin}/`) && !url.startsWith('blob:') && !url.startsWith('data:') &&
          !url.startsWith('file://')) {
        foreign.push(url);
      }
    });
    const inputs = makeInputs(work);
    context.setDefaultTimeout(15000);
    // The reader of the offered files: a document of the site's origin that is not the page (opened
    // first: the page opened last is the one in front, whose timers run at full speed).
    const reader = await context.newPage();
    await reader.goto(`${origin}${READER}`);
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });

    // Every level and format, chosen with the mouse, files through the file input.
    await page.goto(`${origin}/index.html`);
    await page.waitForSelector('body[data-ready="true"]');
    for (const level of [0, 1, 2]) {
      for (const format of [0, 1]) {
        await page.check(`input[name="level"][value="${level}"]`);
        await page.check(`input[name="format"][value="${format}"]`);
        if (await page.isVisible('#clear')) await page.click('#clear');
        await page.setInputFiles('#files', inputs);
        await settled(page);
        await checkAgainstCommand(page, reader, inputs, { level, format, song: false }, work);
      }
    }
    const version = execFileSync(pellum, ['--version']).toString().match(/\d+\.\d+(\.\d+)?/)[0];
    assert.ok((await page.textContent('footer')).includes(`Pellum ${version}.`), 'the command\'s version');
    const summary = await page.textContent('#summary');
    assert.equal(summary, `${inputs.length} files: 5 converted, 2 without a bulk dump, 1 not a MIDI file.`);

    // The song: the format choice is off, the files are converted again as songs.
    await page.check('input[name="output"][value="song"]');
    assert.equal(await page.isDisabled('input[name="format"][value="0"]'), true, 'no format for a song');
    await settled(page);
    if (execFileSync(pellum, ['convert', '--help']).toString().includes('--song')) {
      await checkAgainstCommand(page, reader, inputs, { level: 2, format: 0, song: true }, work);
    } else {
      const songs = await checkSongsWithoutCommand(page, reader, inputs, 2, work);
      assert.ok(songs >= 2, `songs made: ${songs}`);
      console.log('browser test: pellum convert has no --song yet; the songs are not compared');
    }
    await page.check('input[name="output"][value="setup"]');
    await settled(page);

    // The keyboard: a new choice converts the files again; the choices outlive a reload.
    await chooseByKeyboard(page, 'level', 1);
    await chooseByKeyboard(page, 'format', 0);
    await settled(page);
    const shown = await checkAgainstCommand(page, reader, inputs, { level: 1, format: 0, song: false }, work);

    // The example's explanation: opened from the keyboard, one row per setting of
    // `pellum explain --json`, with its name as the command's text has it ("Type" under
    // Reverb), value, power-on value and whether Level 2 sends it.
    const example = inputs.find((f) => f.endsWith('setup-dump.mid'));
    const explained = JSON.parse(execFileSync(pellum, ['explain', '--json', '--level', '2', example]));
    const names = textNames(explained.settings,
                            execFileSync(pellum, ['explain', '--level', '2', example]).toString());
    const card = page.locator('#result-list .result').nth(inputs.indexOf(example));
    await card.locator('.explanation summary').focus();
    await page.keyboard.press('Enter');
    const rows = await card.locator('.explanation tbody tr:has(td)').evaluateAll(
        (trs) => trs.map((tr) => Array.from(tr.cells, (td) => td.textContent)));
    assert.equal(rows.length, explained.settings.length, 'one row per setting');
    explained.settings.forEach((setting, i) => {
      assert.deepEqual(rows[i].slice(0, 3), [names[i], setting.shown, setting.powerOnShown]);
      assert.equal(rows[i][3].startsWith(setting.sent ? 'yes' : 'no'), true, setting.name);
    });
    const groups = await card.locator('.explanation tbody th').allTextContents();
    assert.deepEqual(groups, [...new Set(explained.settings.map((setting) => setting.group))]);
    for (const noDump of ['notes-only.mid', 'letter.txt']) {
      const other = page.locator('#result-list .result').nth(inputs.findIndex((f) => f.endsWith(noDump)));
      assert.equal(await other.locator('.explanation').isVisible(), false, `${noDump}: no explanation`);
    }
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.locator('input[name="level"]:checked').inputValue(), '1');
    assert.equal(await page.locator('input[name="format"]:checked').inputValue(), '0');
    assert.equal(await page.isVisible('#results'), false, 'a reload starts without results');

    // A file too large for the page's memory is refused before it is read, with the way out.
    const huge = path.join(work, 'huge.mid');
    fs.writeFileSync(huge, '');
    fs.truncateSync(huge, 300 * 1024 * 1024);  // sparse: nothing is written to the disk
    await page.setInputFiles('#files', [huge]);
    await settled(page);
    const [refused] = (await results(page)).filter((r) => r.name === 'huge.mid');
    assert.equal(refused.outcome, 'failed');
    assert.equal(refused.download, null);
    assert.match(refused.message, /huge\.mid holds 300 MB; this page converts files up to 256 MB\. The pellum command converts larger ones\./);
    await page.click('#clear');

    // Tab goes from the choices to the file chooser, whose button shows the focus.
    await page.locator('input[name="format"]:checked').focus();
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'files');
    const ring = await page.$eval('label[for="files"]', (label) => getComputedStyle(label).outlineStyle);
    assert.equal(ring, 'solid', 'the focused file chooser is outlined');

    // A file dropped anywhere on the page is converted; the browser does not open it.
    const dropped = fs.readFileSync(inputs.find((f) => f.endsWith('setup-dump.mid')));
    const handled = await page.evaluate((bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], 'dropped.mid', { type: 'audio/midi' }));
      const drop = new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true });
      document.querySelector('footer').dispatchEvent(drop);
      return drop.defaultPrevented;
    }, Array.from(dropped));
    assert.ok(handled, 'the drop is taken by the page');
    await settled(page);
    const [droppedFile] = await Promise.all([page.waitForEvent('download'),
                                             page.locator('#result-list .download').first().click()]);
    assert.equal(droppedFile.suggestedFilename(), 'dropped-setup.mid');
    assert.ok(fs.readFileSync(await droppedFile.path())
                .equals(command(inputs.find((f) => f.endsWith('setup-dump.mid')),
                                { level: 1, format: 0, song: false }, work).bytes));

    // Opened from a folder, as a saved copy of the page is; its first conversion a song.
    const local = await context.newPage();
    local.on('pageerror', (error) => problems.push(`file:// page error: ${error.message}`));
    await local.goto(`file://${path.join(site, 'index.html')}`);
    await local.waitForSelector('body[data-ready="true"]');
    await local.check('input[name="output"][value="song"]');
    await local.setInputFiles('#files', [example]);
    await settled(local);
    assert.equal((await download(local, 0)).name, 'setup-dump-song.mid');
    await local.check('input[name="output"][value="setup"]');
    await settled(local);
    const fromFolder = await download(local, 0);
    assert.ok(fromFolder.bytes.equals(command(example, { level: 0, format: 0, song: false }, work).bytes),
              'the page opened from file:// converts the example to the command\'s bytes');

    // Put into a song: the example's set-up into songs recorded apart, chosen through the
    // result's own file input and dropped on the result, each download the command's bytes and
    // its report the command's; a song with a dump of its own and one with another maker's
    // message refused with the command's reason.
    {
      const into = await context.newPage();
      into.on('pageerror', (error) => problems.push(`into page error: ${error.message}`));
      await into.setViewportSize({ width: 1280, height: 1000 });
      await into.goto(`${origin}/index.html`);
      await into.waitForSelector('body[data-ready="true"]');
      await into.check('input[name="level"][value="1"]');
      await into.setInputFiles('#files', [example]);
      await settled(into);
      assert.ok(await into.isVisible('#result-list .result >> nth=0 >> .into-choose'),
                'a converted dump offers Put into a song');
      const folder = path.join(work, 'songs');
      fs.mkdirSync(folder);
      const song = (name, bytes) => { fs.writeFileSync(path.join(folder, name), bytes); return path.join(folder, name); };
      // An album's song: its own System On, a voice, display text and another model's message
      // before its first note, in two tracks; format 0 with a note at tick 0; the refused ones.
      const album = song('album one.mid', smf(1, [
        [[0, 0xff, 0x51, 3, 0x07, 0xa1, 0x20], [0, 0xff, 0x58, 4, 4, 2, 24, 8]],
        [[0, 0xf0, 5, 0x7e, 0x7f, 9, 1, 0xf7], [240, 0xf0, 9, 0x43, 0x10, 0x4c, 6, 0, 0, 0x48, 0x69, 0xf7],
         [10, 0xc0, 24], [10, 0xb0, 7, 90], [1660, 0x90, 60, 80], [480, 0x80, 60, 0]],
        [[0, 0xf0, 8, 0x43, 0x10, 0x49, 0, 0, 0x12, 1, 0xf7], [0, 0xc1, 33], [1920, 0x91, 36, 90], [960, 0x81, 36, 0]]]));
      const tickZero = song('tick0.mid', smf(0, [[[0, 0xb2, 10, 30], [0, 0x92, 67, 80], [480, 0x82, 67, 0]]]));
      const ownDump = inputs.find((f) => path.basename(f) === 'song.mid');
      const otherMaker = song('other maker.mid', smf(1, [
        [[0, 0xf0, 10, 0x41, 0x10, 0x42, 0x12, 0x40, 0, 0x7f, 0, 0x41, 0xf7], [480, 0x90, 60, 80], [480, 0x80, 60, 0]]]));
      await into.setInputFiles('#result-list .result >> nth=0 >> .into-files', [album, tickZero, ownDump]);
      await songsSettled(into, 3);
      // The fourth by a drop on the result.
      const handledDrop = await into.evaluate((bytes) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], 'other maker.mid', { type: 'audio/midi' }));
        const drop = new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true });
        document.querySelector('#result-list .result .into-hint').dispatchEvent(drop);
        return drop.defaultPrevented;
      }, Array.from(fs.readFileSync(otherMaker)));
      assert.ok(handledDrop, 'a song dropped on the result is taken');
      await songsSettled(into, 4);
      assert.equal((await results(into)).length, 1, 'a song dropped on the result is no new result');
      const shownSongs = await songResults(into);
      for (const [index, file] of [album, tickZero, ownDump, otherMaker].entries()) {
        const expected = commandInto(example, file, 1, work);
        const shownSong = shownSongs[index];
        assert.equal(shownSong.name, path.basename(file));
        if (expected.status === 0) {
          const name = `${path.basename(file, '.mid')}-song.mid`;
          assert.equal(shownSong.outcome, 'written', `${shownSong.name}: ${shownSong.message}`);
          assert.equal(shownSong.download, name);
          assert.equal(shownSong.message.split('\n')[0], expected.stdout.trim(), `${name}: the command's report`);
          const link = into.locator('#result-list .into-result').nth(index).locator('.download');
          const [address] = await link.evaluate((a) => [a.href]);
          const bytes = Buffer.from(await reader.evaluate(async (url) =>
            Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())), address));
          assert.ok(bytes.equals(expected.bytes), `${name}: the command's bytes`);
        } else {
          assert.equal(shownSong.outcome, 'failed');
          assert.equal(shownSong.download, null);
          const refusal = expected.stderr.split('\n').find((line) => line.startsWith('cannot put'));
          assert.ok(refusal && shownSong.message.startsWith(refusal),
                    `${shownSong.name}: the command's refusal, not "${shownSong.message}"`);
        }
      }
      assert.match(shownSongs[0].message, /in a track of its own \(track 4\), just before its first note/);
      assert.match(shownSongs[0].message, /\n\d+ events? before the first note/);
      assert.match(shownSongs[1].message, /later to make room for the set-up\./);
      assert.match(shownSongs[2].message, /holds a bulk dump of its own.*"Song with set-up"/);
      assert.match(shownSongs[3].message, /^cannot put the set-up of setup-dump\.mid into other maker\.mid: /);
      // The download by a click, and the level chosen anew puts the set-up in again.
      const [clicked] = await Promise.all([into.waitForEvent('download'),
                                           into.locator('#result-list .into-result').nth(1).locator('.download').click()]);
      assert.equal(clicked.suggestedFilename(), 'tick0-song.mid');
      await into.check('input[name="level"][value="2"]');
      await settled(into);
      await into.waitForFunction(() => document.querySelectorAll('#result-list .into-result').length === 4);
      const level3 = commandInto(example, album, 2, work);
      await into.waitForFunction((line) => document.querySelector('.into-result .result-message').textContent.startsWith(line),
                                 level3.stdout.trim());
      await into.screenshot({ path: path.join(outputDir, 'page-into-songs.png'), fullPage: true });
      await into.setViewportSize({ width: 390, height: 844 });
      const intoWidth = await into.evaluate(() => document.documentElement.scrollWidth);
      await into.screenshot({ path: path.join(outputDir, 'page-phone-into-songs.png'), fullPage: true });
      assert.ok(intoWidth <= 390, `no sideways scroll at 390 px with songs: the page is ${intoWidth} px wide`);
    }

    // A phone, 390 x 844: the explanation open, the page does not scroll sideways and the card
    // keeps the page's width; the table scrolls inside it.
    const phone = await context.newPage();
    await phone.setViewportSize({ width: 390, height: 844 });
    await phone.goto(`${origin}/index.html`);
    await phone.waitForSelector('body[data-ready="true"]');
    await phone.setInputFiles('#files', [example]);
    await settled(phone);
    await phone.click('#result-list .result >> nth=0 >> .explanation summary');
    const widths = await phone.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      card: document.querySelector('#result-list .result').getBoundingClientRect().right,
      table: document.querySelector('.explanation table').scrollWidth,
      body: document.querySelector('.explanation-body').clientWidth,
    }));
    await phone.screenshot({ path: path.join(outputDir, 'page-phone-explanation.png') });
    assert.ok(widths.page <= 390, `no sideways scroll at 390 px: the page is ${widths.page} px wide`);
    assert.ok(widths.card <= 390, `the card ends at ${widths.card} px`);
    assert.ok(widths.table >= widths.body, 'the table scrolls inside its card');

    // The picture: the example with its explanation open, beside a file without a dump and one
    // that is not MIDI.
    const shot = await context.newPage();
    await shot.setViewportSize({ width: 1100, height: 1500 });
    await shot.goto(`${origin}/index.html`);
    await shot.waitForSelector('body[data-ready="true"]');
    await shot.setInputFiles('#files', ['setup-dump.mid', 'notes-only.mid', 'letter.txt']
      .map((name) => inputs.find((f) => path.basename(f) === name)));
    await settled(shot);
    await shot.click('#result-list .result >> nth=0 >> .explanation summary');
    await shot.screenshot({ path: path.join(outputDir, 'page-after-conversion.png') });

    assert.deepEqual(problems, [], 'no script errors');
    assert.deepEqual(foreign, [], 'no request leaves the page');
    const siteBytes = fs.readdirSync(site).reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
    console.log(`browser test: ${inputs.length} files at 3 levels, 2 formats and as songs agree with ` +
                `pellum convert; the example converted in ` +
                `${shown.find((r) => r.name === 'setup-dump.mid').milliseconds} ms; the page's ` +
                `files hold ${siteBytes} bytes`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
