/*
 * Prints a MIDI file as text: a header line, then each track's events with running ticks and
 * hexadecimal bytes. RunShow loads the header from the file's image, then scans the track chunks
 * itself and builds one track object at a time for ListTrack. ShowEnding goes over the same bytes
 * with a scanner of its own to find where the data stopped. The block handles all belong to one
 * table made in RunShow, and whoever receives a handle frees it.
 */
#include "cli/show.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/parser.h"
#include "cli/standard_input.h"
#include "smf/block.h"
#include "smf/byte_cursor.h"
#include "smf/chunk.h"
#include "smf/image_scanner.h"
#include "smf/smf_file.h"
#include "state/event_words.h"
#include "tables/hex_text.h"

namespace cli {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: pellum show FILE
Lists a MIDI file: its header, then every event of every track (counted from
1) with its absolute tick, its bytes in hexadecimal and what it is (a System
Exclusive message by its kind where Pellum knows it: "VQ Bulk Dump 08 00 00,
41 data bytes", "GM System On, device ID 10"). FILE - reads standard input.

  -h, --help           show this help
)";

// Lets a unique_ptr release the holder through its own Delete method instead of a delete
// expression.
struct HolderDelete {
  void operator()(SmfHolder* holder) const { holder->Delete(); }
};

// One track: every event the reader gives, with its absolute tick.
void ListTrack(TrackChunk* track, std::ostream& out) {
  constexpr std::size_t kBytesPerLine = 12;
  // Three columns for each byte, 36 for twelve, so that the descriptions of short and long events
  // line up.
  constexpr int kBytesWidth = static_cast<int>(kBytesPerLine * 3);
  track->Rewind();
  // Wider than the deltas, since a sum of 32-bit values can pass 32 bits.
  std::uint64_t tick = 0;
  std::uint32_t delta = 0;
  std::uint32_t count = 0;
  // The listing is collected here because the event count is printed above it and is known only
  // after the last event.
  std::ostringstream lines;
  while (BlockHandle event = track->ReadEvent(&delta)) {
    tick += delta;
    ++count;
    // The span made from this pointer looks into the locked block, so it may be used only until
    // the unlock at the end of the loop.
    const std::uint8_t* data = BlockLock(track->blocks, event);
    const std::span<const std::uint8_t> bytes(
        data, static_cast<std::size_t>(BlockSize(track->blocks, event)));
    lines << std::setw(10) << tick << "  " << std::left << std::setw(kBytesWidth)
          << tables::HexText(bytes.first(std::min(bytes.size(), kBytesPerLine))) << std::right
          << "  " << state::DescribeEvent(bytes) << '\n';
    // The rest of a long event, indented past the tick column (10 wide and two spaces). An event
    // of 30 bytes takes three lines: 12, 12 and 6 bytes.
    for (std::size_t at = kBytesPerLine; at < bytes.size(); at += kBytesPerLine) {
      lines << std::string(12, ' ')
            << tables::HexText(bytes.subspan(at, std::min(kBytesPerLine, bytes.size() - at)))
            << '\n';
    }
    BlockUnlock(track->blocks, event);
    BlockFree(track->blocks, event);
  }
  out << ' ' << count << (count == 1 ? " event\n" : " events\n") << lines.str();
}

// Below a track whose data ends before its End of Track: where, and why.
void ShowEnding(std::span<const std::uint8_t> image, std::span<const std::uint8_t> data,
                std::ostream& out) {
  EventScanner events(data);
  // The body is empty on purpose: the scanner is only run to its end, so that it can tell where
  // and how it stopped.
  for (ScannedEvent event; events.Next(event);) {
  }
  if (events.ReachedEndOfTrack()) return;
  // Valid only while data is a view into image, as the distance between the two pointers is the
  // track's offset in the file.
  const auto start = static_cast<std::size_t>(data.data() - image.data());
  // The four bytes before a chunk's data are its declared length. A length of 100 with only 60
  // bytes in the span means that the file ends inside the chunk.
  const bool fileEnds = LoadBigEndian32(image.data() + start - 4) > data.size();
  const bool chunkEnds = !fileEnds && events.StoppedAt() == data.size();
  out << std::string(12, ' ') << "(the track's data ends at byte " << start + events.StoppedAt()
      << ", before its End of Track: "
      << (fileEnds    ? "the file is cut short there)\n"
          : chunkEnds ? "its chunk ends there)\n"
                      : "its data is damaged there)\n");
}

}  // namespace

// Call it after LoadHeader, as it looks at what that call left in the header chunk.
bool HasHeaderChunk(SmfFile* file) {
  // Without an MThd chunk the header's block is left empty.
  const HeaderChunk* header = file->GetHeader();
  return BlockSize(header->blocks, header->data) >= 8 && header->tag == kTagMThd;
}

std::string_view ShowCommand::Help() const { return kHelp; }

void ShowCommand::Declare(CommandParser& parser) { parser.Option("file", files_); }

std::string ShowCommand::Check() {
  if (files_.empty()) return "missing file";
  if (files_.size() > 1) return "unexpected argument '" + files_[1] + "'";
  // Run works from this copy, so Check must have passed before it.
  options_.file = files_.front();
  return {};
}

int ShowCommand::Run(std::ostream& out, std::ostream& errors) {
  if (options_.file == "-" && RefusedTerminalInput(*this, errors)) return kExitUsage;
  return RunShow(options_, out, errors);
}

int RunShow(const ShowOptions& options, std::ostream& out, std::ostream& errors) {
  // Declared before the holder so that it is destroyed after it: the holder is created on this
  // table.
  BlockTable blocks;
  const std::unique_ptr<SmfHolder, HolderDelete> holder(new SmfHolder);
  holder->Create(blocks);
  // "-" is standard input, as for convert.
  const bool fromStandardInput = options.file == "-";
  const std::string shown = fromStandardInput ? "standard input" : options.file;
  std::vector<std::uint8_t> standardInput;
  platform::FileBytes named;
  const platform::FileResult read = fromStandardInput
                                        ? ReadStandardInput(standardInput)
                                        : platform::ReadWholeFile(options.file, named);
  if (!read.ok()) {
    errors << FileErrorMessage(read, FileRole::Input) << '\n';
    return kExitFileError;
  }
  const std::span<const std::uint8_t> image =
      fromStandardInput ? std::span<const std::uint8_t>(standardInput) : named.span();
  SmfFile* file = holder->GetFile();
  file->LoadHeader(image);
  if (!HasHeaderChunk(file)) {
    errors << NotMidiMessage(shown) << '\n';
    return kExitNothingFound;
  }

  const std::uint16_t declared = file->trackCount;
  out << shown << ": format " << file->format << ", " << declared
      << (declared == 1 ? " track" : " tracks") << ", division ";
  // A set top bit marks SMPTE time: the high byte is the frame rate as a negative number, the low
  // byte the ticks per frame. 0xE728 gives -25 and 40, shown as 25 frames per second and 40 ticks.
  if (file->division & 0x8000) {
    out << "SMPTE " << -static_cast<int>(static_cast<std::int8_t>(file->division >> 8))
        << " frames per second, " << (file->division & 0xFF) << " ticks per frame\n";
  } else {
    out << file->division << " ticks per quarter note\n";
  }
  // Every track the header counts, one at a time: only the track being listed is in memory.
  ChunkScanner chunks(image);
  int place = 0;
  // The count is tested first, so track chunks beyond the number in the header are not listed.
  // After the loop, place is the number of tracks found.
  for (std::span<const std::uint8_t> data; place < declared && chunks.Next(kTagMTrk, data);
       ++place) {
    out << "Track " << place + 1 << ":";  // counted from 1, as sequencers show tracks
    BlockHandle chunk = ChunkCopy(blocks, kTagMTrk, data);
    if (chunk == nullptr) {
      errors << "pellum: " << shown << ": track " << place + 1 << " is too large to be listed\n";
      return kExitFileError;
    }
    auto* track = new TrackChunk(blocks);
    track->Initialize();
    track->LoadImage(chunk);
    BlockFree(blocks, chunk);
    ListTrack(track, out);
    track->Destroy();
    // Takes the view into the image and not the copied chunk, because the offset is worked out
    // from it.
    ShowEnding(image, data, out);
  }
  // Tracks the header counts that the file does not hold: the reader would give each an
  // empty track's End of Track.
  if (place + 1 == declared) {
    // With 5 tracks declared and 4 found, place is 4 and this names track 5. With only 2 found,
    // the other branch names tracks 3 to 5.
    out << "Track " << declared << ": not in the file\n";
  } else if (place < declared) {
    out << "Tracks " << place + 1 << " to " << declared << ": not in the file\n";
  }
  return kExitOk;
}

}  // namespace cli
