// The page's entry point under Node against the command: every input at every level and format
// gives the same outcome as pellum's exit status, the same bytes as the file it writes, the
// same explanation as `pellum explain --json` (with the names of its text, within their group)
// and the same message.
//
// node entry_test.cjs PELLUM SITE_DIR INPUT...   (an INPUT that is a folder means every file in it)
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [pellum, site, ...inputs] = process.argv.slice(2);
if (!pellum || !site || inputs.length === 0) {
  console.error('usage: node entry_test.cjs PELLUM SITE_DIR INPUT...');
  process.exit(2);
}

const createPellum = require(path.resolve(site, 'pellum.js'));
const { textNames } = require('./explain_names.cjs');
const { Outcome, convertBytes } = require(path.resolve(site, 'convert.js'));

function inputFiles() {
  const files = [];
  for (const input of inputs) {
    if (fs.statSync(input).isDirectory()) {
      for (const name of fs.readdirSync(input).sort()) {
        files.push(path.join(input, name));
      }
    } else {
      files.push(input);
    }
  }
  return files;
}

// What the level does with a setting, in the core's words (explain/sent_words.cpp).
const SENT_WORDS = ['yes', 'yes, always sent', 'yes, with bank LSB 0', 'no, Level 3 only',
                    'no, Level 2 and 3', 'no, unchanged', 'no, not a data byte', 'no'];

// The command's message as the page shows it: without the command's name in front of its lines,
// and with the file's name where the command names the path it was given.
function shownMessage(stderr, file) {
  return stderr.replace(/^pellum: /gm, '').replaceAll(file, path.basename(file)).replace(/\n$/, '');
}

// The choices compared: every level and format of the set-up file, and every level of the song
// once the command writes songs.
function choicesToCompare() {
  const choices = [];
  for (const level of [0, 1, 2]) {
    for (const format of [0, 1]) choices.push({ level, format, song: false });
  }
  const help = execFileSync(pellum, ['convert', '--help']).toString();
  if (help.includes('--song')) {
    for (const level of [0, 1, 2]) choices.push({ level, format: 0, song: true });
  } else {
    console.log('pellum convert has no --song yet: the song output is not compared');
  }
  return choices;
}

// What `pellum convert` makes of a file: { status, bytes (when written), stderr }.
function command(file, { level, format, song }, work) {
  const output = path.join(work, 'out.mid');
  fs.rmSync(output, { force: true });
  const profile = path.join(work, 'pellum.ini');  // no stored preference gets in the way
  const args = ['convert', file, '-o', output, '--level', ['standard', '2', '3'][level],
                ...(song ? ['--song'] : ['--format', String(format)]), '--profile', profile];
  const run = spawnSync(pellum, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  if (run.error || run.status === null) throw run.error || new Error(`pellum stopped: ${run.signal}`);
  const bytes = run.status === 0 ? fs.readFileSync(output) : null;
  return { status: run.status, bytes, stderr: run.stderr.toString() };
}

// What `pellum explain` says of a file: its JSON document, with the file's name where it names
// the path, and its text.
function explanation(file, level, work) {
  const args = ['explain', file, '--level', ['standard', '2', '3'][level],
                '--profile', path.join(work, 'pellum.ini')];
  const run = (more) => execFileSync(pellum, [...args, ...more], { stdio: ['ignore', 'pipe', 'pipe'] });
  const document = JSON.parse(run(['--json']));
  document.file = path.basename(file);
  return { document, text: run([]).toString() };
}

// What `pellum explain` says of a song without a dump: its JSON document, or null when it
// explains nothing (exit 1).
function setUpExplanation(file, level, work) {
  const run = spawnSync(pellum, ['explain', file, '--json', '--level', ['standard', '2', '3'][level],
                                 '--profile', path.join(work, 'pellum.ini')],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
  if (run.status !== 0) return null;
  const document = JSON.parse(run.stdout.toString());
  document.file = path.basename(file);
  return document;
}

// Memory that runs out anywhere in a conversion is reported as a file too large, as the command
// reports it, and the same module goes on: a fresh module's memory is taken up to its end (the
// small pieces last, so that no gap is left), then given back 64 KB at a time, each time
// converting again, until the conversion has room.
function outOfMemory(module, file) {
  const bytes = fs.readFileSync(file);
  const name = path.basename(file);
  const take = (sizes) => {
    const taken = [];
    for (const size of sizes) {
      for (let at; (at = module._malloc(size)) !== 0;) taken.push(at);
    }
    return taken;
  };
  for (const song of [false, true]) {
    const choice = { level: 2, format: 1, song };
    const pieces = take([256 << 20, 16 << 20, 1 << 20, 64 << 10]);
    const gaps = take([4096, 256, 16]);
    let starved = 0;
    try {
      for (;;) {
        assert.ok(pieces.length > 0, 'converted once the memory was there');
        module._free(pieces.pop());
        const result = convertBytes(module, bytes, name, choice);
        if (result.outcome === Outcome.WRITTEN) break;
        assert.equal(result.outcome, Outcome.CANNOT_CONVERT, 'out of memory: not converted');
        assert.equal(result.message, `${name} is too large to be converted in this browser's memory`);
        ++starved;
      }
    } finally {
      for (const at of [...pieces, ...gaps]) module._free(at);
    }
    assert.ok(starved > 0, 'the memory ran out before the conversion had room');
    const again = convertBytes(module, bytes, name, choice);
    assert.equal(again.outcome, Outcome.WRITTEN, 'the same module converts the next file');
  }
}

async function main() {
  const module = await createPellum();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pellum-entry-'));
  let cases = 0;
  let written = 0;
  const failures = [];
  try {
    const choices = choicesToCompare();
    for (const file of inputFiles()) {
      const bytes = fs.readFileSync(file);
      const name = path.basename(file);
      for (const choice of choices) {
        const label = `${name} level ${choice.level} ${choice.song ? 'song' : `format ${choice.format}`}`;
        const expected = command(file, choice, work);
        const got = convertBytes(module, bytes, name, choice);
        ++cases;
        try {
          assert.equal(got.outcome, expected.status, 'the outcome is the exit status');
          if (expected.status === Outcome.WRITTEN) {
            ++written;
            assert.ok(Buffer.from(got.output).equals(expected.bytes), 'the same bytes');
            const ending = choice.song ? '-song.mid' : '-setup.mid';
            assert.equal(got.outputName, `${path.parse(name).name}${ending}`);
            if (!choice.song) assert.equal(got.format, choice.format);
            // The command's notes on what it wrote that the page shows: other dump tracks, and
            // a dump's track that ends before its End of Track.
            const notes = shownMessage(expected.stderr, file).split('\n')
              .filter((line) => line.includes('also holds a bulk dump') ||
                                line.startsWith('warning: ') && line.includes('End of Track'))
              .join('\n');
            assert.equal(got.message, notes, 'the notes on the output');
            // The explanation is pellum explain's, each setting named too as its text names it.
            const explained = explanation(file, choice.level, work);
            const document = JSON.parse(got.explanation);
            assert.deepEqual(document.settings.map((setting) => setting.shortName),
                             textNames(explained.document.settings, explained.text),
                             'the names of pellum explain\'s text');
            // Beside pellum explain's fields, the core's words for what the level sends, which the
            // page and the desktop show.
            for (const setting of document.settings) {
              assert.ok(SENT_WORDS.includes(setting.sentWords), `${setting.name}: ${setting.sentWords}`);
              assert.equal(setting.sentWords.startsWith('yes'), setting.sent, setting.name);
              delete setting.sentWords;
            }
            assert.deepEqual(document, explained.document, 'the explanation is pellum explain\'s');
          } else {
            assert.equal(got.output, null, 'nothing to download');
            assert.equal(got.outputName, '');
            // A song without a dump: what it sets up, as pellum explain says it.
            const setUp = expected.status === Outcome.NO_BULK_DATA
              ? setUpExplanation(file, choice.level, work) : null;
            if (setUp === null) {
              assert.equal(got.explanation, '', 'no explanation');
            } else {
              assert.deepEqual(JSON.parse(got.explanation), setUp, 'the set-up is pellum explain\'s');
            }
            // A file the command finds no MIDI file at all: what it holds instead, first and in
            // one sentence, as the desktop says it.
            const notMidi = expected.stderr.includes('is not a Standard MIDI File');
            assert.equal(got.notMidi, notMidi, 'no MIDI file at all');
            if (notMidi) {
              const name = path.basename(file);
              assert.ok([`${name} is empty: it holds no MIDI data.`,
                         `${name} holds text, not MIDI data.`,
                         `${name} is not a Standard MIDI File: it does not start with a MIDI header.`]
                .includes(got.message), got.message);
              continue;
            }
            // The command's message; a song refused points to the page's set-up file choice.
            const message = shownMessage(expected.stderr, file)
              .replace('run without --song', 'choose "Set-up file"');
            assert.equal(got.message, message, 'the command\'s message');
          }
        } catch (error) {
          failures.push(`${label}: ${error.message}`);
        }
      }
    }
    // An input the page could not hold (no address) is reported, not converted.
    const notHeld = module._pellum_convert(0, 1 << 30, 0, 0, 0, 0);
    assert.equal(module._pellum_outcome(notHeld), Outcome.CANNOT_CONVERT);
    assert.match(module.UTF8ToString(module._pellum_message(notHeld)), /too large/);
    assert.equal(module._pellum_output_size(notHeld), 0);
    module._pellum_release(notHeld);
    outOfMemory(await createPellum(), inputFiles()[0]);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  if (failures.length > 0) {
    console.error(failures.join('\n'));
    console.error(`${failures.length} of ${cases} cases differ from pellum convert`);
    process.exit(1);
  }
  console.log(`${cases} cases (${written} written): the entry point gives what pellum convert gives`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
