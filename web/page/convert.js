// The conversion module's entry point as one JavaScript function. Used by the page (as a
// classic script, so that it also loads from file://) and by the tests under Node.
(function (root) {
  'use strict';

  // The outcome as the command's exit status tells it.
  const Outcome = Object.freeze({ WRITTEN: 0, NO_BULK_DATA: 1, CANNOT_CONVERT: 3 });

  const LEVEL_NAMES = ['STANDARD', 'Level 2', 'Level 3'];

  // Copies a string into the module's memory; the caller frees it.
  function stringIn(module, text) {
    const size = module.lengthBytesUTF8(text) + 1;
    const address = module._malloc(size);
    if (address !== 0) module.stringToUTF8(text, address, size);
    return address;
  }

  // Converts the bytes of a file called `name` at `level` (0-2) into a set-up file of SMF
  // `format` (0-1), or with `song` into the song with its set-up in place of its bulk dump.
  // Gives { outcome, message, outputName, output (Uint8Array or null), setupEvents, format,
  // tracks, removedBlocks, barsMoved, setupStart, notMidi, report (the song: what it holds, in
  // the command's words), explanation (the JSON document of
  // `pellum explain --json`, or '') }. Memory that runs out is the outcome CANNOT_CONVERT with
  // the message of a file too large.
  function convertBytes(module, bytes, name, { level = 0, format = 0, song = false } = {}) {
    // An input the module's memory cannot hold is passed as no address: the entry point then
    // gives the command's report of a file too large to convert.
    const input = bytesIn(module, bytes);
    const inputName = stringIn(module, name);
    const result =
        module._pellum_convert(input, bytes.length, inputName, level, format, song ? 1 : 0);
    module._free(input);
    module._free(inputName);
    return readResult(module, result, name);
  }

  // Copies the bytes into the module's memory (no address for an input it cannot hold: the
  // entry point then reports a file too large); the caller frees it.
  function bytesIn(module, bytes) {
    const address = bytes.length > 0 ? module._malloc(bytes.length) : 0;
    if (address !== 0) module.HEAPU8.set(bytes, address);
    return address;
  }

  // Puts the set-up of the dump in `dumpBytes` (a file called `dumpName`) at `level` into the
  // song in `songBytes` (called `songName`), as `pellum convert DUMP --into SONG` writes it.
  // Gives what convertBytes gives: WRITTEN with the song (`outputName` <song>-song.mid) and the
  // command's report as `message`, NO_BULK_DATA for a dump file without a dump, CANNOT_CONVERT
  // for a song refused, with the reason.
  function intoBytes(module, dumpBytes, dumpName, songBytes, songName, { level = 0 } = {}) {
    const dump = bytesIn(module, dumpBytes);
    const song = bytesIn(module, songBytes);
    const dumpText = stringIn(module, dumpName);
    const songText = stringIn(module, songName);
    const result = module._pellum_into(dump, dumpBytes.length, dumpText, song, songBytes.length,
                                       songText, level);
    for (const address of [dump, song, dumpText, songText]) module._free(address);
    return readResult(module, result, songName);
  }

  // The result's fields, then the result given back.
  function readResult(module, result, name) {
    // Not even the report of memory running out could be had.
    if (result === 0) throw new RangeError(`${name}: out of memory`);
    try {
      const outcome = module._pellum_outcome(result);
      const size = module._pellum_output_size(result);
      const at = module._pellum_output(result);
      return {
        outcome,
        message: module.UTF8ToString(module._pellum_message(result)),
        // NO_BULK_DATA for a file that is no MIDI file at all: `message` says what it holds.
        notMidi: module._pellum_not_midi(result) === 1,
        outputName: module.UTF8ToString(module._pellum_output_name(result)),
        // A copy: the module's memory may move when it grows.
        output: outcome === Outcome.WRITTEN ? module.HEAPU8.slice(at, at + size) : null,
        setupEvents: module._pellum_setup_events(result),
        format: module._pellum_output_format(result),
        tracks: module._pellum_output_tracks(result),
        removedBlocks: module._pellum_removed_blocks(result),
        barsMoved: module._pellum_bars_moved(result),
        setupStart: module._pellum_setup_start(result),
        report: module.UTF8ToString(module._pellum_report(result)),
        explanation: module.UTF8ToString(module._pellum_explanation(result)),
      };
    } finally {
      module._pellum_release(result);
    }
  }

  const api = { Outcome, LEVEL_NAMES, convertBytes, intoBytes };
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.PellumConvert = api;
  }
})(typeof self !== 'undefined' ? self : this);
