// The page: the choices, the chosen or dropped files, and one result per file.
(function () {
  'use strict';

  const { Outcome, LEVEL_NAMES, convertBytes, intoBytes } = window.PellumConvert;
  const STORAGE_KEY = 'pellum.choices';
  // The module's memory ends at 2 GiB and a conversion holds a few copies of its input.
  const LARGEST_INPUT = 256 * 1024 * 1024;

  const form = document.getElementById('choices');
  const fileInput = document.getElementById('files');
  const dropZone = document.getElementById('drop');
  const resultsSection = document.getElementById('results');
  const resultList = document.getElementById('result-list');
  const summary = document.getElementById('summary');
  const clearButton = document.getElementById('clear');
  const loadError = document.getElementById('load-error');
  const template = document.getElementById('result-template');

  // One entry per file: { name, bytes, item (its list element), url (its download), holdsDump,
  // songs }; each of its songs (Put into a song) is { name, bytes, item, url }.
  let entries = [];
  let itemCount = 0;  // the items' own ids, for the labels of their song choices
  let modulePromise = null;
  let generation = 0;  // a newer run of conversions makes the older one stop

  function loadModule() {
    if (modulePromise === null) {
      modulePromise = window.createPellum().catch((error) => {
        modulePromise = null;
        throw error;
      });
    }
    return modulePromise;
  }

  // The choices: the form, remembered in local storage (which may be refused: then they are
  // simply not remembered).
  function readChoices() {
    // Read off the radios themselves: a form's data leaves out the disabled format choice.
    const checked = (name) => form.querySelector(`input[name="${name}"]:checked`).value;
    return {
      level: Number(checked('level')),
      format: Number(checked('format')),
      song: checked('output') === 'song',
    };
  }

  // The song keeps its own format: the format choice is off while the song is chosen.
  function showFormatChoice() {
    const song = readChoices().song;
    document.getElementById('format-choice').disabled = song;
    document.getElementById('format-note').hidden = !song;
  }

  function restoreChoices() {
    let stored = null;
    try {
      stored = JSON.parse(window.localStorage.getItem(STORAGE_KEY) || 'null');
    } catch (error) {
      stored = null;
    }
    if (stored !== null && typeof stored === 'object') {
      const values = { level: Number(stored.level), format: Number(stored.format),
                       output: stored.song === true ? 'song' : 'setup' };
      for (const [name, value] of Object.entries(values)) {
        const radio = form.querySelector(`input[name="${name}"][value="${value}"]`);
        if (radio) radio.checked = true;
      }
    }
    showFormatChoice();
  }

  function storeChoices() {
    const { level, format, song } = readChoices();
    try {
      window.localStorage.setItem(STORAGE_KEY, JSON.stringify({ level, format, song }));
    } catch (error) {
      // Storage is off or full: the page works as before, without remembering.
    }
  }

  function plural(count, word) {
    return `${count} ${word}${count === 1 ? '' : 's'}`;
  }

  function megabytes(size) {
    return `${(size / (1024 * 1024)).toFixed(0)} MB`;
  }

  // The list element of an entry, filled by show().
  function newItem(name) {
    const item = template.content.firstElementChild.cloneNode(true);
    item.querySelector('.result-name').textContent = name;
    const songInput = item.querySelector('.into-files');
    songInput.id = `into-files-${++itemCount}`;
    item.querySelector('.into-choose').htmlFor = songInput.id;
    songInput.setAttribute('aria-label', `Put the set-up of ${name} into songs`);
    resultList.append(item);
    return item;
  }

  // One state of an entry: its outcome, a line of detail, the command's message; no download.
  function show(entry, state, outcomeText, { detail = '', message = '' } = {}) {
    const item = entry.item;
    item.dataset.outcome = state;
    item.querySelector('.result-outcome').textContent = outcomeText;
    item.querySelector('.result-detail').textContent = detail;
    item.querySelector('.result-message').textContent = message;
    const link = item.querySelector('.download');
    if (entry.url) {
      URL.revokeObjectURL(entry.url);
      entry.url = null;
    }
    link.hidden = true;
    link.removeAttribute('href');
    item.querySelector('.explanation').hidden = true;
    item.querySelector('.into').hidden = true;
    entry.holdsDump = false;
  }

  function offerDownload(entry, result) {
    const link = entry.item.querySelector(':scope > .download');
    entry.url = URL.createObjectURL(new Blob([result.output], { type: 'audio/midi' }));
    link.href = entry.url;
    link.download = result.outputName;
    link.textContent = 'Download';
    link.setAttribute('aria-label', `Download ${result.outputName}`);
    link.title = result.outputName;
    link.hidden = false;
  }

  // What was written, as the command reports it.
  function writtenDetail(result, choices) {
    const level = LEVEL_NAMES[choices.level];
    const events = plural(result.setupEvents, 'set-up event');
    if (!choices.song) {
      return `Format ${result.format}, ${plural(result.tracks, 'track')}, ${events} (${level})`;
    }
    // The command's words for the song, as a line of the page: a capital first, the level last.
    const holds = result.report.replace(/\.$/, '');
    return `${holds.charAt(0).toUpperCase()}${holds.slice(1)} (${level})`;
  }

  function cell(tag, text, className) {
    const element = document.createElement(tag);
    element.textContent = text;
    if (className) element.className = className;
    return element;
  }

  // What the dump changes, as `pellum explain --json` tells it: one table, a heading row per
  // group, in a disclosure under the result. Hidden when there is no explanation.
  function showExplanation(entry, text) {
    const details = entry.item.querySelector('.explanation');
    const body = details.querySelector('.explanation-body');
    body.replaceChildren();
    details.hidden = !text;
    if (!text) return;
    const explanation = JSON.parse(text);
    if (explanation.source === 'firstNote') {
      showSetUp(entry, details, body, explanation);
      return;
    }
    const differing = explanation.differing;
    let summary = `What the dump changes: ${plural(differing, 'setting')} ` +
                  `${differing === 1 ? 'differs' : 'differ'} from power-on`;
    if (explanation.notSent > 0) summary += `, ${explanation.notSent} not sent at ${explanation.level}`;
    if (explanation.bankLsbSentAs0 > 0) {
      summary += `, ${plural(explanation.bankLsbSentAs0, 'voice')} sent with bank LSB 0`;
    }
    if (explanation.alsoSent) summary += `; ${explanation.alsoSent}`;
    details.querySelector('summary').textContent =
        `${summary} (bulk dump in track ${explanation.track}, ${plural(explanation.blocks, 'block')})`;

    const table = document.createElement('table');
    table.append(cell('caption', `The settings of the bulk dump in ${entry.name}`, 'visually-hidden'));
    const head = table.createTHead().insertRow();
    for (const title of ['Setting', 'Value', 'Power-on', `Sent at ${explanation.level}`]) {
      const th = cell('th', title);
      th.scope = 'col';
      head.append(th);
    }
    let group = null;
    let rows = null;
    for (const setting of explanation.settings) {
      if (setting.group !== group) {
        group = setting.group;
        rows = table.createTBody();
        const th = cell('th', group);
        th.colSpan = 4;
        th.scope = 'colgroup';
        rows.insertRow().append(th);
      }
      const row = rows.insertRow();
      // Named within its group, as `pellum explain` and the desktop name it ("Type" under Reverb).
      row.append(cell('td', setting.shortName || setting.name), cell('td', setting.shown),
                 cell('td', setting.powerOnShown),
                 // Whether the level sends it, in the core's words, as the desktop says it.
                 cell('td', setting.sentWords, setting.sent ? '' : 'not-sent'));
    }
    body.append(table);
  }

  // What a song without a dump sets up before its first note, as `pellum explain --json` tells
  // it: each setting with the event it came from, and the events the model could not follow.
  function showSetUp(entry, details, body, explanation) {
    const differing = explanation.settings.length;
    const where = explanation.firstNote
      ? `before the first note, track ${explanation.firstNote.track}, tick ${explanation.firstNote.tick}`
      : 'a file without notes, as it ends';
    let summary = `What the song sets up: ${plural(differing, 'setting')} ` +
                  `${differing === 1 ? 'differs' : 'differ'} from power-on (${where})`;
    if (explanation.notFollowed.length > 0) {
      summary += `; ${plural(explanation.notFollowed.length, 'event')} not followed`;
    }
    if (explanation.outsideModel.length > 0) {
      summary += `; ${plural(explanation.outsideModel.length, 'event')} outside the model`;
    }
    details.querySelector('summary').textContent = summary;

    const table = document.createElement('table');
    table.className = 'setup-table';
    table.append(cell('caption', `The set-up of ${entry.name}`, 'visually-hidden'));
    const head = table.createTHead().insertRow();
    for (const title of ['Setting', 'Value', 'Power-on', 'From']) {
      const th = cell('th', title);
      th.scope = 'col';
      head.append(th);
    }
    let group = null;
    let rows = null;
    for (const setting of explanation.settings) {
      if (setting.group !== group) {
        group = setting.group;
        rows = table.createTBody();
        const th = cell('th', group);
        th.colSpan = 4;
        th.scope = 'colgroup';
        rows.insertRow().append(th);
      }
      const from = setting.from
        ? `track ${setting.from.track}, tick ${setting.from.tick}, ${setting.from.message}` : '';
      rows.insertRow().append(cell('td', setting.shortName || setting.name),
                              cell('td', setting.shown), cell('td', setting.powerOnShown),
                              cell('td', from));
    }
    body.append(table);
    if (explanation.notFollowed.length > 0 || explanation.outsideModel.length > 0) {
      const list = document.createElement('ul');
      for (const event of explanation.notFollowed) {
        list.append(cell('li', `Not followed: track ${event.track}, tick ${event.tick}: ${event.what}`));
      }
      for (const event of explanation.outsideModel) {
        list.append(cell('li', `Outside the model: track ${event.track}, tick ${event.tick}: ${event.what}`));
      }
      body.append(list);
    }
  }

  function showResult(entry, result, choices) {
    entry.item.dataset.convertMs = result.milliseconds.toFixed(2);
    switch (result.outcome) {
      case Outcome.WRITTEN:
        show(entry, 'written', `Converted to ${result.outputName}`,
             { detail: writtenDetail(result, choices), message: result.message });
        offerDownload(entry, result);
        showExplanation(entry, result.explanation);
        // A dump: its set-up goes into songs too, at the level chosen now.
        entry.holdsDump = true;
        entry.item.querySelector('.into').hidden = false;
        for (const song of entry.songs) putInto(entry, song, choices.level);
        break;
      case Outcome.NO_BULK_DATA:
        // No MIDI file at all: what is wrong, first and in one sentence, as the desktop says it.
        if (result.notMidi) {
          show(entry, 'not-midi', result.message);
          break;
        }
        show(entry, 'no-dump', 'No bulk dump in this file', { message: result.message });
        showExplanation(entry, result.explanation);  // what a song without one sets up
        break;
      default:
        show(entry, 'failed', 'Not converted', { message: result.message });
    }
  }

  function updateSummary() {
    resultsSection.hidden = entries.length === 0;
    const count = (state) => entries.filter((e) => e.item.dataset.outcome === state).length;
    const working = count('working');
    if (working > 0) {
      summary.textContent = `Converting ${plural(working, 'file')}…`;
      return;
    }
    const parts = [`${count('written')} converted`];
    if (count('no-dump') > 0) parts.push(`${count('no-dump')} without a bulk dump`);
    if (count('not-midi') > 0) {
      parts.push(`${count('not-midi')} not ${count('not-midi') === 1 ? 'a MIDI file' : 'MIDI files'}`);
    }
    if (count('failed') > 0) parts.push(`${count('failed')} not converted`);
    summary.textContent = `${plural(entries.length, 'file')}: ${parts.join(', ')}.`;
  }

  // The next frame, so that the page shows its progress between two files.
  function nextFrame() {
    return new Promise((resolve) => setTimeout(resolve, 0));
  }

  async function convertEntry(entry, choices) {
    if (entry.bytes === null) return;  // could not be read: its message stays
    let module;
    try {
      module = await loadModule();
    } catch (error) {
      show(entry, 'failed', 'Not converted',
           { message: 'The converter could not be loaded in this browser.' });
      return;
    }
    try {
      const start = performance.now();
      const result = convertBytes(module, entry.bytes, entry.name, choices);
      result.milliseconds = performance.now() - start;
      showResult(entry, result, choices);
    } catch (error) {
      // The module reports memory that runs out as an outcome of its own. Should it still stop
      // (an abort ends it for good), a new one serves the next file. Anything else is a fault of
      // the page, said as it is.
      const aborted = error instanceof WebAssembly.RuntimeError || /abort/i.test(error);
      if (aborted) modulePromise = null;
      const outOfMemory = aborted || /memory/i.test(error);
      if (!outOfMemory) console.error(error);
      show(entry, 'failed', 'Not converted', {
        message: outOfMemory
            ? `${entry.name} is too large to be converted in this browser's memory`
            : `${entry.name} could not be converted: ${error.message || error}`,
      });
    }
  }

  // Converts the given entries one after the other with the current choices.
  async function convertAll(list) {
    const run = ++generation;
    const choices = readChoices();
    for (const entry of list) show(entry, 'working', 'Waiting…');
    updateSummary();
    for (const entry of list) {
      if (run !== generation) return;
      show(entry, 'working', 'Converting…');
      await nextFrame();
      if (run !== generation) return;
      await convertEntry(entry, choices);
      updateSummary();
    }
  }

  // A song the set-up of a dump went into, or why it did not: its line under the dump's result,
  // with the command's report and the download of the song.
  function showSong(song, result) {
    song.item.dataset.outcome = result.outcome === Outcome.WRITTEN ? 'written' : 'failed';
    song.item.querySelector('.result-outcome').textContent =
        result.outcome === Outcome.WRITTEN ? `Put into ${result.outputName}` : 'Not put into this song';
    song.item.querySelector('.result-message').textContent = result.message;
    const link = song.item.querySelector('.download');
    if (song.url) URL.revokeObjectURL(song.url);
    song.url = null;
    link.hidden = result.outcome !== Outcome.WRITTEN;
    if (link.hidden) return;
    song.url = URL.createObjectURL(new Blob([result.output], { type: 'audio/midi' }));
    link.href = song.url;
    link.download = result.outputName;
    link.textContent = 'Download';
    link.setAttribute('aria-label', `Download ${result.outputName}`);
    link.title = result.outputName;
  }

  function newSongItem(entry, name) {
    const item = document.createElement('li');
    item.className = 'into-result';
    const text = document.createElement('div');
    text.className = 'result-text';
    text.append(cell('h4', name, 'result-name'), cell('p', '', 'result-outcome'),
                cell('p', '', 'result-message'));
    const link = document.createElement('a');
    link.className = 'button download';
    link.hidden = true;
    item.append(text, link);
    entry.item.querySelector('.into-list').append(item);
    return item;
  }

  async function putInto(entry, song, level) {
    if (song.bytes === null) return;  // could not be read: its message stays
    try {
      const module = await loadModule();
      showSong(song, intoBytes(module, entry.bytes, entry.name, song.bytes, song.name, { level }));
    } catch (error) {
      const aborted = error instanceof WebAssembly.RuntimeError || /abort/i.test(error);
      if (aborted) modulePromise = null;
      if (!aborted && !/memory/i.test(error)) console.error(error);
      showSong(song, { outcome: Outcome.CANNOT_CONVERT, message: aborted || /memory/i.test(error)
          ? `${song.name} is too large to be converted in this browser's memory`
          : `${song.name} could not be converted: ${error.message || error}` });
    }
  }

  // Songs chosen or dropped for a dump's result: each one read, then the set-up put into it.
  async function addSongs(entry, fileList) {
    const level = readChoices().level;
    for (const file of Array.from(fileList)) {
      const song = { name: file.name, bytes: null, item: newSongItem(entry, file.name), url: null };
      entry.songs.push(song);
      if (file.size > LARGEST_INPUT) {
        showSong(song, { outcome: Outcome.CANNOT_CONVERT,
                         message: `${file.name} holds ${megabytes(file.size)}; this page takes ` +
                                  `songs up to ${megabytes(LARGEST_INPUT)}.` });
        continue;
      }
      try {
        song.bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        showSong(song, { outcome: Outcome.CANNOT_CONVERT,
                         message: `Cannot read ${file.name}: ${error.message}` });
        continue;
      }
      await putInto(entry, song, level);
    }
  }

  async function readFile(file) {
    const entry = { name: file.name, bytes: null, item: newItem(file.name), url: null,
                    holdsDump: false, songs: [] };
    const songInput = entry.item.querySelector('.into-files');
    songInput.addEventListener('change', () => {
      addSongs(entry, songInput.files).finally(() => {
        songInput.value = '';  // the same song chosen again is put in again
      });
    });
    entries.push(entry);
    if (file.size > LARGEST_INPUT) {
      show(entry, 'failed', 'Not converted', {
        message: `${file.name} holds ${megabytes(file.size)}; this page converts files up to ` +
                 `${megabytes(LARGEST_INPUT)}. The pellum command converts larger ones.`,
      });
      return entry;
    }
    show(entry, 'working', 'Reading…');
    try {
      entry.bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      show(entry, 'failed', 'Not converted', { message: `Cannot read ${file.name}: ${error.message}` });
    }
    return entry;
  }

  async function addFiles(fileList) {
    const files = Array.from(fileList);
    if (files.length === 0) return;
    resultsSection.hidden = false;
    const added = [];
    for (const file of files) added.push(await readFile(file));
    await convertAll(added.filter((entry) => entry.bytes !== null));
    updateSummary();
  }

  function clearAll() {
    ++generation;
    for (const entry of entries) {
      if (entry.url) URL.revokeObjectURL(entry.url);
      for (const song of entry.songs) {
        if (song.url) URL.revokeObjectURL(song.url);
      }
    }
    entries = [];
    resultList.replaceChildren();
    updateSummary();
    fileInput.focus();
  }

  function watchDrops() {
    let depth = 0;  // dragenter and dragleave arrive for every child element
    const hasFiles = (event) => Array.from(event.dataTransfer?.types || []).includes('Files');
    window.addEventListener('dragenter', (event) => {
      if (!hasFiles(event)) return;
      ++depth;
      dropZone.classList.add('dragging');
    });
    window.addEventListener('dragleave', () => {
      if (depth > 0 && --depth === 0) dropZone.classList.remove('dragging');
    });
    // Anywhere on the page: a file dropped beside the zone is taken, not opened by the browser.
    window.addEventListener('dragover', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    window.addEventListener('drop', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      depth = 0;
      dropZone.classList.remove('dragging');
      // Dropped on a dump's result: songs to put its set-up into.
      const item = event.target instanceof Element ? event.target.closest('.result') : null;
      const entry = entries.find((candidate) => candidate.item === item);
      if (entry && entry.holdsDump) {
        addSongs(entry, event.dataTransfer.files);
        return;
      }
      addFiles(event.dataTransfer.files);
    });
  }

  function start() {
    if (typeof window.createPellum !== 'function' || typeof WebAssembly !== 'object') {
      loadError.textContent =
          'This browser cannot run the converter (it needs WebAssembly). Use a current ' +
          'browser, or the pellum command.';
      loadError.hidden = false;
      return;
    }
    restoreChoices();
    form.addEventListener('change', () => {
      showFormatChoice();
      storeChoices();
      const readable = entries.filter((entry) => entry.bytes !== null);
      if (readable.length > 0) convertAll(readable).then(updateSummary);
    });
    fileInput.addEventListener('change', () => {
      addFiles(fileInput.files).finally(() => {
        fileInput.value = '';  // the same file chosen again is converted again
      });
    });
    clearButton.addEventListener('click', clearAll);
    watchDrops();
    loadModule().catch(() => {
      loadError.textContent = 'The converter could not be loaded in this browser.';
      loadError.hidden = false;
    });
    document.body.dataset.ready = 'true';
  }

  start();
})();
