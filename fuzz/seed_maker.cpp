// pellum-fuzz-seeds: writes the generated part of the fuzz targets' seed corpora.
//
//   pellum-fuzz-seeds fuzz/corpus
//
// writes smf_load/gen-*, conversion/gen-* (the same MIDI files for both; a conversion seed
// starts with one more byte, the level), bulk_dump/gen-* and fast_path/edge-*.
// The hand-made malformed files (bad-*) are written here too, from annotated hex, so that
// every seed says what it is. Files are the same on every run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

namespace fs = std::filesystem;
using dumpgen::Bytes;
using testing_support::Hex;

// The corpus folder that Write puts every path under; main sets it before the first seed is
// written.
fs::path root;

void Write(const std::string& folder, const std::string& name, const Bytes& bytes) {
  const fs::path path = root / folder / name;
  // The target's folder may not exist yet in a new corpus, so it is made on the way. An existing
  // file of the same name is replaced as a whole, since the stream truncates on opening.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The conversion's seeds take the levels in turn: STANDARD, Level 2, Level 3, ...
void WriteMidi(const std::string& name, const Bytes& bytes) {
  // Kept across calls and moved on by every WriteMidi, so a seed's level depends on its place in
  // the sequence. Adding, removing or moving a call changes the first byte of the conversion seeds
  // after it, though their names stay the same.
  static std::uint8_t level = 0;
  Write("smf_load", name, bytes);
  // Braces make this a vector of one byte that holds the level, in front of an unchanged copy of
  // the file.
  Bytes seed = {level};
  seed.insert(seed.end(), bytes.begin(), bytes.end());
  Write("conversion", name, seed);
  level = static_cast<std::uint8_t>((level + 1) % 3);
}

// Joins the parts in order with nothing between them; an empty part adds nothing. Lengths inside
// the parts are not touched, which lets the malformed seeds keep wrong ones.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Leaves all fields of the spec but the format and the tracks at their defaults. The events are
// taken by value and moved into the single track.
dumpgen::SmfSpec OneTrack(std::vector<dumpgen::Event> events, std::uint16_t format = 0) {
  dumpgen::SmfSpec spec;
  spec.format = format;
  spec.tracks = {dumpgen::Track{std::move(events)}};
  return spec;
}

// A power-on block with some bytes changed (offset, value).
Bytes Changed(const dumpgen::ToneGenerator& generator, std::uint32_t address,
              std::initializer_list<std::pair<std::size_t, std::uint8_t>> changes) {
  // An address the generator has no block for gives empty data, and offsets behind the block's end
  // are skipped. Offsets count from the block's start: {3, 0x1E} on 0x080300 sets the byte at
  // address 08 03 03.
  const dumpgen::Block* block = generator.FindBlock(address);
  Bytes data = block != nullptr ? block->data : Bytes{};
  for (const auto& [offset, value] : changes) {
    if (offset < data.size()) data[offset] = value;
  }
  return data;
}

// --- MIDI files: the conversion's and the loader's seeds -------------------------------------

void GeneratedMidiFiles() {
  // Left in its default state, so each block taken from it differs from power-on only in the bytes
  // that Changed is given.
  const dumpgen::ToneGenerator generator;
  const Bytes example = dumpgen::ExampleFile();
  // The first WriteMidi call of the run, so this conversion seed has level 0. The two direct
  // writes below add the same file at levels 1 and 2 without moving the level on.
  WriteMidi("gen-example.mid", example);
  Write("conversion", "gen-example-level2.mid", Concat({{1}, example}));
  Write("conversion", "gen-example-level3.mid", Concat({{2}, example}));

  // Single blocks, each alone in a format 0 file.
  struct Single {
    const char* name;
    std::uint32_t address;
    Bytes data;
    std::uint8_t device = 0;
  };
  // The address and the data are separate fields, so a message can carry the bytes of another
  // block: the last entry is sent to 32 28 00 with data taken from 30 28 00. The master volume
  // entry is a single byte rather than a whole block. Only gen-system uses a device number other
  // than 0.
  const Single singles[] = {
      {"gen-master-volume.mid", 0x000004, {0x64}},
      {"gen-system.mid", 0x000000, Changed(generator, 0x000000, {{1, 0x04}, {4, 0x50}}), 5},
      {"gen-reverb-type.mid", 0x020100, Changed(generator, 0x020100, {{0, 0x02}, {2, 0x30}})},
      {"gen-reverb-rest.mid", 0x020110, Changed(generator, 0x020110, {{0, 0x11}})},
      {"gen-variation.mid", 0x020140, Changed(generator, 0x020140, {{0x1A, 0x01}, {3, 0x22}})},
      {"gen-insertion.mid", 0x030000, Changed(generator, 0x030000, {{0, 0x49}, {2, 0x10}})},
      {"gen-equaliser.mid", 0x024000, Changed(generator, 0x024000, {{0, 0x01}})},
      {"gen-part3-head.mid", 0x080300,
       Changed(generator, 0x080300,
               {{0, 4}, {3, 0x1E}, {4, 0x7F}, {0x0B, 0x50}, {0x0E, 0}, {0x23, 0x4C}})},
      {"gen-part3-second.mid", 0x080330,
       Changed(generator, 0x080330, {{0x37, 0x7F}, {0x38, 0x10}})},
      {"gen-tenth-part.mid", 0x080900,
       Changed(generator, 0x080900, {{2, 0x00}, {3, 0x08}, {5, 0x00}})},
      {"gen-ad-part.mid", 0x100000, Changed(generator, 0x100000, {{0, 0x01}})},
      {"gen-drum-note.mid", 0x302400,
       Changed(generator, 0x302400, {{2, 0x10}, {4, 0x20}, {0x0F, 0x00}})},
      {"gen-drum-setup3.mid", 0x322800, Changed(generator, 0x302800, {{2, 0x10}})},
  };
  for (const Single& single : singles) {
    // The level goes on from the example file's 0, so the first entries get 1, 2, 0 and so on.
    WriteMidi(single.name,
              dumpgen::BuildSmf(
                  OneTrack({{0, dumpgen::BulkBlock(single.device, single.address, single.data)}})));
  }

  // Format 1: a track of notes in running status, then a drum part (kit 7F 00 10 in Part
  // Mode 3) and a note of the drum set-up it plays.
  {
    dumpgen::DumpSettings settings;
    // Part index, drum set-up index and note have to agree with the addresses used below: part 5
    // is block 08 05 00, and set-up index 1 with note 38 is block 31 26 00, as 38 is 0x26.
    settings.parts[5].voice = dumpgen::Voice{0x7F, 0x00, 0x10};
    settings.parts[5].partMode = 3;
    settings.parts[5].volume = 0x70;
    settings.drumNotes.push_back({1, 38, 0x30, 0x10, {}, {}});
    // Both dumps are cut from this changed generator, not from the power-on one above, so that the
    // part and the drum note belong to the same settings.
    const dumpgen::ToneGenerator changed = dumpgen::ApplySettings(settings);
    dumpgen::SmfSpec spec;
    spec.format = 1;
    spec.runningStatus = true;
    // All three messages have status 90, which is what lets running status leave out the later
    // ones; the note ends through velocity 0 instead of an 80 message, which would break the run.
    spec.tracks.push_back({{{0, Hex("90 3C 40")}, {120, Hex("90 3C 00")}, {0, Hex("90 3E 40")}}});
    // FindBlock's result is dereferenced directly here, so both addresses must name blocks that
    // the generator has.
    spec.tracks.push_back(
        {{{0, dumpgen::BulkBlock(0, 0x080500, changed.FindBlock(0x080500)->data)},
          {4, dumpgen::BulkBlock(0, 0x312600, changed.FindBlock(0x312600)->data)}}});
    WriteMidi("gen-drum-part.mid", dumpgen::BuildSmf(spec));
  }

  // Dense note tracks, whole and cut short.
  dumpgen::DenseOptions dense;
  // The cuts below take 1500 and 40 bytes from the front, so the finished file must not become
  // shorter than 1500 bytes if these options change.
  dense.size = 3000;
  dense.tracks = 3;
  const Bytes notes = dumpgen::DenseFile(dense);
  WriteMidi("gen-dense.mid", notes);
  WriteMidi("gen-dense-cut-1500.mid", Bytes(notes.begin(), notes.begin() + 1500));
  // With 14 bytes of header chunk and 8 of track chunk header, a cut at 40 leaves 18 bytes of the
  // first track's data.
  WriteMidi("gen-dense-cut-40.mid", Bytes(notes.begin(), notes.begin() + 40));
  // Format 1: a track of notes, then a dump cut off in its last block.
  {
    dumpgen::SmfSpec spec = OneTrack({{0, Hex("C0 05")}, {10, Hex("90 40 40")}}, 1);
    // The first dump, the one-byte master volume, stays whole; the second is long enough to be the
    // one that the cut below falls in.
    spec.tracks.push_back(
        {{{0, dumpgen::BulkBlock(0, 0x000004, Hex("70"))},
          {4, dumpgen::BulkBlock(0, 0x080100, Changed(generator, 0x080100, {{3, 9}}))}}});
    const Bytes whole = dumpgen::BuildSmf(spec);
    // The bytes go after the file is built, so the last track's chunk length still counts the 30
    // that are no longer there.
    WriteMidi("gen-dump-cut.mid", Bytes(whole.begin(), whole.end() - 30));
  }
}

// --- hand-made malformed MIDI files ----------------------------------------------------------

const Bytes kHeader1 = Hex("4D 54 68 64 00 00 00 06 00 00 00 01 01 E0");     // format 0, 1 track
// A whole event: delta 00, F0, length 0B for the eleven bytes behind it, and in these a count of
// 00 01, address 00 00 04 and the data byte 64. Address, data and checksum add up right: 04 + 64 +
// 18 is 80 in hex, whose low seven bits are zero.
const Bytes kVolumeBulk = Hex("00 F0 0B 43 00 4C 00 01 00 00 04 64 18 F7");  // master volume

// The chunk length is taken from the data and so is always true here. Seeds that need a false
// track length spell out the chunk header in hex instead.
Bytes Track(const Bytes& data) {
  Bytes chunk = Hex("4D 54 72 6B");
  dumpgen::AppendBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), data.begin(), data.end());
  return chunk;
}

// The track count is written as given, whatever number of tracks follows, so that callers can make
// the two disagree. The division of 480 is the 01 E0 of kHeader1.
Bytes Header(std::uint16_t format, std::uint16_t tracks) {
  Bytes header;
  dumpgen::AppendHeaderChunk(header, format, tracks, 480);
  return header;
}

void MalformedMidiFiles() {
  const Bytes endOfTrack = Hex("00 FF 2F 00");
  struct Malformed {
    const char* name;
    Bytes bytes;
  };
  // Each entry spoils mainly the thing it is named after, and many keep the valid volume dump to
  // show whether reading goes on to it. The lengths near 4 GiB are picked to wrap in 32 bits:
  // track data at offset 22 plus FFFFFFF0 comes to 6, a small offset that looks valid. In
  // bad-sysex-past-end the length 8F FF FF 7F is 33554431 with nine bytes left, and in
  // bad-bulk-count-past-data the count 7F 7F is 16383 with two data bytes.
  const Malformed files[] = {
      {"bad-empty", {}},
      {"bad-mthd-only", Hex("4D 54 68 64")},
      {"bad-not-midi.txt", Hex("48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 0A")},
      {"bad-riff-wrapped.rmi",
       Concat({Hex("52 49 46 46 3A 00 00 00 52 4D 49 44 64 61 74 61 2E 00 00 00"), kHeader1,
               Track(Concat({kVolumeBulk, endOfTrack}))})},
      {"bad-header-3-bytes.mid",
       Concat({Hex("4D 54 68 64 00 00 00 03 00 01 01"), Track(Concat({kVolumeBulk, endOfTrack}))})},
      {"bad-header-cut.mid", Hex("4D 54 68 64 00 00 00 06 00 01")},
      {"bad-track-length-near-4g.mid",
       Concat({kHeader1, Hex("4D 54 72 6B FF FF FF F0"), kVolumeBulk, endOfTrack})},
      {"bad-chunk-length-near-4g.mid",
       Concat({Hex("58 59 5A 5A FF FF FF FA 00 00"), kHeader1, Track(kVolumeBulk)})},
      {"bad-varlen-never-ends.mid",
       Concat({kHeader1, Track(Hex("80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80"))})},
      {"bad-sysex-past-end.mid",
       Concat({kHeader1, Track(Hex("00 F0 8F FF FF 7F 43 00 4C 00 01 00 00 04 64"))})},
      {"bad-sysex-length-past-end.mid", Concat({kHeader1, Track(Hex("00 F0 FF"))})},
      {"bad-meta-past-end.mid", Concat({kHeader1, Track(Hex("00 FF 01 40 41 42"))})},
      {"bad-status-f2-f8.mid", Concat({kHeader1, Track(Concat({Hex("00 F8 00 F2 00 90 3C 40"),
                                                               kVolumeBulk, endOfTrack}))})},
      {"bad-running-after-meta.mid",
       Concat({kHeader1, Track(Concat({Hex("00 FF 01 01 41 00 3C 40 00 90 3C 40 00 3E 40"),
                                       kVolumeBulk, Hex("00 0B 43 00 4C"), endOfTrack}))})},
      {"bad-running-after-sysex.mid",
       Concat({kHeader1, Track(Concat({kVolumeBulk, Hex("00 0B 43 00 4C 00 01 00 00 04 50 2C F7"),
                                       endOfTrack}))})},
      {"bad-data-byte-first.mid",
       Concat({kHeader1, Track(Concat({Hex("00 3C 40"), kVolumeBulk}))})},
      {"bad-note-cut.mid", Concat({kHeader1, Track(Hex("00 90 3C"))})},
      {"bad-8001-tracks.mid",
       Concat({Header(1, 0x8001), Track(Concat({kVolumeBulk, endOfTrack}))})},
      {"bad-0-tracks.mid", Concat({Header(1, 0), Track(Concat({kVolumeBulk, endOfTrack}))})},
      {"bad-3-tracks-2-chunks.mid",
       Concat({Header(1, 3), Track(endOfTrack), Track(Concat({kVolumeBulk, endOfTrack}))})},
      {"bad-track-before-header.mid",
       Concat({Track(Concat({kVolumeBulk, endOfTrack})), Header(0, 1)})},
      {"bad-other-chunk-between.mid",
       Concat({Header(1, 2), Track(endOfTrack), Hex("4A 55 4E 4B 00 00 00 02 00 00"),
               Track(Concat({kVolumeBulk, endOfTrack}))})},
      {"bad-end-of-track-first.mid", Concat({kHeader1, Track(Concat({endOfTrack, kVolumeBulk}))})},
      {"bad-no-end-of-track.mid", Concat({kHeader1, Track(kVolumeBulk)})},
      {"bad-bulk-too-short.mid",
       Concat({kHeader1, Track(Hex("00 F0 04 43 00 4C F7 00 FF 2F 00"))})},
      {"bad-bulk-count-past-data.mid",
       Concat({kHeader1, Track(Hex("00 F0 0C 43 00 4C 7F 7F 08 03 00 04 01 00 F7 00 FF 2F 00"))})},
      {"bad-bulk-length-past-event.mid",
       Concat({kHeader1, Track(Hex("00 F0 40 43 00 4C 00 01 00 00 04 64 18 F7 00 FF 2F 00"))})},
      {"bad-bulk-part-mid-10.mid",
       Concat({kHeader1, Track(Hex("00 F0 0B 43 00 4C 00 01 08 10 00 05 5A F7"))})},
      {"bad-bulk-unknown-range.mid",
       Concat({kHeader1, Track(Hex("00 F0 0B 43 00 4C 00 01 30 7F 00 05 5A F7"))})},
      {"bad-bulk-part-late-start.mid",
       Concat({kHeader1, Track(Hex("00 F0 0D 43 00 4C 00 03 08 04 21 40 40 4C 00 F7"))})},
      // Data bytes with bit 7 set: part 4's volume 0x90, its program 0xF7 (a count past the data).
      {"bad-bulk-eight-bit-data.mid",
       Concat({kHeader1, Track(Hex("00 F0 0B 43 00 4C 00 01 08 03 0B 90 00 F7"
                                   "00 F0 0B 43 00 4C 7F 7F 08 03 01 00 00 F7 00 FF 2F 00"))})},
      // Address bytes with bit 7 set: drum note 0x81 of drum set-up 1, A/D part address mid 0x85.
      {"bad-bulk-drum-note-81.mid",
       Concat({kHeader1, Track(Hex("00 F0 0C 43 00 4C 00 02 30 81 00 05 06 00 F7 00 FF 2F 00"))})},
      {"bad-bulk-ad-part-mid-85.mid",
       Concat({kHeader1, Track(Hex("00 F0 0B 43 00 4C 00 01 10 85 00 01 00 F7 00 FF 2F 00"))})},
  };
  // The level goes on from where GeneratedMidiFiles stopped. For bad-empty the loader's seed has
  // no bytes at all, while the conversion's seed is just the level byte.
  for (const Malformed& file : files) WriteMidi(file.name, file.bytes);

  // 20 tracks: the dump in track 15 (loaded) and again in track 17 (beyond the sixteen).
  Bytes twenty = Header(1, 20);
  // The tracks count from zero, so 15 is the sixteenth and last one within the limit. The others
  // hold nothing but their end-of-track event.
  for (int t = 0; t < 20; ++t) {
    const bool dump = t == 15 || t == 17;
    twenty = Concat({twenty, Track(dump ? Concat({kVolumeBulk, endOfTrack}) : endOfTrack)});
  }
  WriteMidi("bad-20-tracks.mid", twenty);
}

// --- fast path target: what the run decides on its own as it reads a file in place -----------

// The same form as the conversion's seeds, whose corpus the target also takes: byte 0 is the
// level (% 3) and the format ((/ 3) % 2), the rest the file.
void FastPathSeeds() {
  const Bytes endOfTrack = Hex("00 FF 2F 00");
  // A complete and valid track, so in the seeds that use it the fault or oddity lies in what
  // surrounds it.
  const Bytes dumpTrack = Track(Concat({kVolumeBulk, endOfTrack}));
  // The choice packs two values: 5 is level 5 % 3 = 2 and format (5 / 3) % 2 = 1, while 3 is level
  // 0 with format 1. In edge-long-delta-and-meta the meta length 81 00 is 128, matching the
  // filler, and the five-byte delta 8F FF FF FF 7F is 0xFFFFFFFF. In edge-running-status-f0 the
  // byte 0B makes sense as a length, eleven, only if F0 is carried over as the status. The last
  // seed claims 0x100 track bytes and has 18.
  const struct {
    const char* name;
    std::uint8_t choice;
    Bytes file;
  } seeds[] = {
      // The track count of a header that ends before it: the fresh header's bytes stand in.
      {"edge-header-3-bytes-count-1", 0,
       Concat({Hex("4D 54 68 64 00 00 00 03 00 01 00"), Track(endOfTrack), dumpTrack})},
      {"edge-header-4-bytes-count-2", 3,
       Concat({Hex("4D 54 68 64 00 00 00 04 00 01 00 02"), Track(endOfTrack), dumpTrack})},
      {"edge-no-header-dump-second", 1, Concat({Track(endOfTrack), dumpTrack})},
      {"edge-header-behind-the-tracks", 4, Concat({Track(endOfTrack), dumpTrack, Header(1, 2)})},
      {"edge-count-8000", 2, Concat({Header(1, 0x8000), dumpTrack})},
      // Events the scanner steps over, or stops at, before the dump.
      {"edge-f2-before-dump", 0,
       Concat(
           {kHeader1, Track(Concat({Hex("00 90 3C 40 00 F2 01 02"), kVolumeBulk, endOfTrack}))})},
      {"edge-escaped-dump", 5,
       Concat({kHeader1, Track(Hex("00 F7 0B 43 00 4C 00 01 00 00 04 64 18 F7 00 FF 2F 00"))})},
      {"edge-long-delta-and-meta", 1,
       Concat({kHeader1, Track(Concat({Hex("FF FF FF 7F FF 01 81 00"), Bytes(128, 0x2E),
                                       Hex("8F FF FF FF 7F C0 01"), kVolumeBulk, endOfTrack}))})},
      {"edge-no-end-of-track-as-2f-01", 2,
       Concat({kHeader1, Track(Concat({Hex("00 FF 2F 01 00"), kVolumeBulk, endOfTrack}))})},
      {"edge-running-status-f0", 3,
       Concat({kHeader1, Track(Concat({Hex("00 F0 01 F7 00 0B 43 00 4C 00 01 00 00 04 64 18 F7"),
                                       endOfTrack}))})},
      {"edge-data-byte-after-end", 4,
       Concat({Header(1, 2), Track(Concat({endOfTrack, Hex("00 3C 40")})), dumpTrack})},
      {"edge-dump-track-cut-short", 0,
       Concat({kHeader1, Hex("4D 54 72 6B 00 00 01 00"), kVolumeBulk, endOfTrack})},
  };
  for (const auto& seed : seeds) {
    // Parentheses matter here: Bytes(1, x) is one byte of value x, whereas braces would give the
    // two bytes 1 and x.
    Write("fast_path", std::string(seed.name) + ".mid", Concat({Bytes(1, seed.choice), seed.file}));
  }
}

// --- bulk dump target: level, presets, bodies ------------------------------------------------

// A message body: 43 0n 4C, count, address, data, checksum, F7.
Bytes Body(std::uint32_t address, const Bytes& data, std::uint8_t device = 0) {
  // Takes the device last, unlike BulkBody, so that the many seeds for device 0 can leave it out.
  return dumpgen::BulkBody(device, address, data);
}

// Builds each seed as a level byte, a flags byte, the presets and then the message bodies end to
// end. A body starts at 43, without the delta, F0 and length that it would have in a MIDI file.
void BulkDumpSeeds() {
  const dumpgen::ToneGenerator generator;
  // byte 0 level (0 STANDARD, 1 Level 2, 2 Level 3), byte 1 presets and raw flag.
  auto seed = [](std::uint8_t level, std::uint8_t flags, const Bytes& presets,
                 std::initializer_list<Bytes> bodies) {
    // The flags have to fit the presets by hand: 1 goes with three preset bytes and 2 with six,
    // three for each. Nothing here checks that they agree.
    return Concat({Bytes{level, flags}, presets, Concat(bodies)});
  };
  struct Seed {
    const char* name;
    Bytes bytes;
  };
  // Some drum seeds borrow their data from another block: the second body of gen-drum-two-kits,
  // gen-drum-low-note and gen-drum-setup5 name one address in the message and take the bytes from
  // a 30 xx 00 block. The bad-* bodies are plain hex because Body takes no count of its own. The
  // two with flags 4 put a length before the 43: in bad-raw-length-past-end 0B promises eleven
  // bytes and nine follow. bad-empty-body is the two leading bytes alone.
  const Seed seeds[] = {
      {"gen-master-volume",
       seed(0, 0, {}, {Body(0x000000, Changed(generator, 0x000000, {{4, 0x64}}))})},
      {"gen-reverb-type",
       seed(1, 0, {}, {Body(0x020100, Changed(generator, 0x020100, {{0, 2}, {3, 0x10}}))})},
      {"gen-reverb-then-rest",
       seed(1, 0, {},
            {Body(0x020100, Changed(generator, 0x020100, {{0, 3}})),
             Body(0x020110, Changed(generator, 0x020110, {{0, 0}, {1, 0x22}}))})},
      {"gen-chorus",
       seed(2, 0, {}, {Body(0x020120, Changed(generator, 0x020120, {{0, 0x42}, {2, 0x10}}))})},
      {"gen-variation-then-send",
       seed(2, 0, {},
            {Body(0x020140, Changed(generator, 0x020140, {{0x1A, 1}})),
             Body(0x080200,
                  Changed(generator, 0x080200, {{0x14, 0x40}, {0x12, 0x20}, {0x13, 0x30}}))})},
      {"gen-insertion",
       seed(2, 0, {}, {Body(0x030000, Changed(generator, 0x030000, {{0, 0x49}, {5, 1}}))})},
      {"gen-insertion-rest",
       seed(2, 0, {}, {Body(0x030020, Changed(generator, 0x030020, {{0, 1}}))})},
      {"gen-equaliser",
       seed(2, 0, {}, {Body(0x024000, Changed(generator, 0x024000, {{2, 0x30}}))})},
      {"gen-part-head", seed(0, 0, {},
                             {Body(0x080300,
                                   Changed(generator, 0x080300,
                                           {{0, 4},
                                            {1, 0},
                                            {2, 0x0C},
                                            {3, 0x1E},
                                            {4, 0x7F},
                                            {0x0E, 0},
                                            {0x15, 0x50},
                                            {0x23, 0x4C}}),
                                   5)})},
      {"gen-part-second",
       seed(1, 0, {}, {Body(0x080330, Changed(generator, 0x080330, {{0x37, 0x7F}, {0x38, 5}}))})},
      {"gen-tenth-part",
       seed(2, 0, {}, {Body(0x080900, Changed(generator, 0x080900, {{3, 0x08}, {5, 0}}))})},
      {"gen-tenth-second",
       seed(2, 0, {}, {Body(0x080930, Changed(generator, 0x080930, {{0x37, 0x7F}}))})},
      {"gen-ad-part", seed(2, 0, {}, {Body(0x100000, Changed(generator, 0x100000, {{0, 1}}))})},
      {"gen-drum-with-part",
       seed(2, 1, Hex("05 03 03"),
            {Body(0x312400, Changed(generator, 0x312400, {{2, 0x10}, {0x0F, 0}}))})},
      {"gen-drum-two-kits", seed(2, 2, Hex("09 02 02 03 04 09"),
                                 {Body(0x302600, Changed(generator, 0x302600, {{4, 0x10}})),
                                  Body(0x332600, Changed(generator, 0x302600, {{5, 0x10}}))})},
      {"gen-drum-without-part",
       seed(1, 0, {}, {Body(0x312800, Changed(generator, 0x312800, {{1, 0x10}}))})},
      {"gen-drum-low-note",
       seed(2, 1, Hex("00 02 00"), {Body(0x300500, Changed(generator, 0x302400, {{0, 1}}))})},
      {"gen-drum-setup5", seed(2, 0, {}, {Body(0x342400, Changed(generator, 0x302400, {{6, 1}}))})},
      {"bad-not-bulk", seed(0, 0, {}, {Hex("43 10 4C 00 00 04 64 F7")})},
      {"bad-too-short", seed(0, 0, {}, {Hex("43 00 4C 00 F7")})},
      {"bad-count-past-data", seed(0, 0, {}, {Hex("43 00 4C 7F 7F 08 03 00 04 01 00 F7")})},
      {"bad-raw-length-past-end", seed(0, 4, {}, {Hex("0B 43 00 4C 00 01 00 00 04 64")})},
      {"bad-raw-length-never-ends", seed(0, 4, {}, {Hex("FF FF FF FF FF 43 00 4C")})},
      {"bad-part-late-start",
       seed(2, 0, {}, {Hex("43 00 4C 00 05 08 04 22 00 4C 50 40 40 00 F7")})},
      {"bad-effect-late-start", seed(2, 0, {}, {Hex("43 00 4C 00 04 02 01 5E 01 02 03 04 00 F7")})},
      {"bad-unknown-range", seed(2, 0, {}, {Hex("43 00 4C 00 02 30 7F 00 05 06 00 F7")})},
      {"bad-empty-body", seed(0, 0, {}, {})},
      {"bad-eight-bit-data", seed(0, 0, {}, {Hex("43 00 4C 00 01 08 03 0B 90 00 F7")})},
      {"bad-drum-note-81", seed(0, 0, {}, {Hex("43 00 4C 00 02 30 81 00 05 06 00 F7")})},
      {"bad-ad-part-mid-85", seed(2, 0, {}, {Hex("43 00 4C 00 01 10 85 00 01 00 F7")})},
  };
  // These go to one folder only and do not pass through WriteMidi, so their levels are the ones
  // written in the table.
  for (const Seed& s : seeds) Write("bulk_dump", s.name, s.bytes);
}

}  // namespace

// Takes exactly one argument, the corpus folder; any other number prints the usage line and gives
// exit code 2 before a file is written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellum-fuzz-seeds CORPUS_FOLDER\n");
    return 2;
  }
  root = argv[1];
  // This has to stay ahead of MalformedMidiFiles, as both draw levels from the counter in
  // WriteMidi: bad-empty is the twentieth call and gets 19 % 3 = 1. The two functions after them
  // set their levels themselves and could run at any point.
  GeneratedMidiFiles();
  MalformedMidiFiles();
  BulkDumpSeeds();
  FastPathSeeds();
  return 0;
}
