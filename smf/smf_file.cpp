/*
 * Keeps a Standard MIDI File in memory as one header chunk and up to 16 tracks, and converts it
 * from and to a single run of bytes. Loading finds each chunk by tag and ordinal, copies it into a
 * temporary block and lets the chunk object copy it again; building appends the chunks' bytes in
 * order. The track count comes from the header chunk and decides how many places are loaded and
 * built. The holder owns one such file and joins these two conversions to reading and writing on
 * disk.
 */
#include "smf/smf_file.h"

#include <algorithm>
#include <cstring>

#include "smf/image_scanner.h"

// ---- SmfFile ----

void SmfFile::Initialize() {
  // Places and header are overwritten without being destroyed, so this belongs on an object that
  // owns no chunks yet.
  std::fill(std::begin(tracks), std::end(tracks), nullptr);
  header = new HeaderChunk(blocks);
  header->Initialize();
  UpdateFromHeader();
  tracks[0] = new TrackChunk(blocks);
  tracks[0]->Initialize();
}

void SmfFile::UpdateFromHeader() {
  format = header->GetField(0);
  // The field is unsigned 16-bit but kept signed: 0xFFFF becomes -1, and the loops over the tracks
  // then do nothing.
  trackCount = static_cast<std::int16_t>(header->GetField(1));
  division = header->GetField(2);
}

void SmfFile::LoadImage(BlockHandle image) {
  const auto size = static_cast<std::size_t>(BlockSize(blocks, image));
  LoadImage(std::span<const std::uint8_t>(size == 0 ? nullptr : *image, size));
}

void SmfFile::LoadImage(std::span<const std::uint8_t> image) {
  BlockHandle found = FindChunk(blocks, image, kTagMThd, 0);
  header->LoadImage(found);
  UpdateFromHeader();
  BlockFree(blocks, found);

  // Only 16 places: the header chunk keeps the file's own count.
  if (trackCount > kMaxTracks) trackCount = kMaxTracks;
  // Place 0 already has its track from Initialize, so a count of 3 inserts at places 1 and 2.
  for (std::int16_t place = 1; place < trackCount; ++place) InsertTrack(place);
  for (std::int16_t i = 0; i < trackCount && i < kMaxTracks; ++i) {
    found = FindChunk(blocks, image, kTagMTrk, i);
    // With fewer track chunks than the header counts, the remaining places keep the tracks they
    // have.
    if (found == nullptr) break;
    tracks[i]->LoadImage(found);
    BlockFree(blocks, found);
  }
}

BlockHandle SmfFile::BuildImage() {
  BlockHandle image = BlockAlloc(blocks, 0);
  auto append = [this, image](Chunk* chunk) {
    if (chunk == nullptr) return;
    BlockHandle copy = chunk->CopyImage();
    if (copy == nullptr) return;
    BlockAppend(blocks, copy, image);
    BlockFree(blocks, copy);
  };
  append(header);
  // The limit is tested again because ReplaceHeader takes over a new header's count uncut.
  for (std::int16_t place = 0; place < trackCount && place < kMaxTracks; ++place)
    append(tracks[place]);
  return image;
}

HeaderChunk* SmfFile::GetHeader() { return header; }

void SmfFile::ReplaceHeader(HeaderChunk* newHeader) {
  if (header != nullptr) header->Destroy();
  header = newHeader;
  UpdateFromHeader();
}

TrackChunk* SmfFile::InsertTrack(std::int16_t place) {
  // `place` may equal trackCount, which appends. Neither trackCount nor the header changes here,
  // so BuildImage leaves out a track at that place until the count is raised.
  if (place < 0 || place > trackCount || place >= kMaxTracks) return nullptr;
  // A track pushed out of the last place would otherwise be lost without being freed.
  if (tracks[kMaxTracks - 1] != nullptr) tracks[kMaxTracks - 1]->Destroy();
  // Runs downwards so that each pointer is copied before its place is overwritten.
  for (int i = kMaxTracks - 1; i > place; --i) tracks[i] = tracks[i - 1];
  tracks[place] = new TrackChunk(blocks);
  tracks[place]->Initialize();
  return tracks[place];
}

void SmfFile::DeleteTrack(std::int16_t /*place*/) {}

TrackChunk* SmfFile::GetTrack(std::int16_t place) {
  return place >= 0 && place < kMaxTracks ? tracks[place] : nullptr;
}

void SmfFile::ReplaceTrack(TrackChunk* track, std::int16_t place) {
  // When the place is refused, `track` still belongs to the caller; otherwise this object will
  // destroy it.
  if (place < 0 || place >= kMaxTracks) return;
  if (tracks[place] != nullptr) tracks[place]->Destroy();
  tracks[place] = track;
  track->Rewind();
}

void SmfFile::Destroy() {
  if (header != nullptr) header->Destroy();
  // Every place that holds a track, also beyond a track count that a file left at 0 or less.
  for (TrackChunk*& track : tracks) {
    if (track != nullptr) track->Destroy();
    track = nullptr;
  }
  delete this;
}

void SmfFile::Setup() { Initialize(); }

// The chunk walk is ChunkScanner's. A chunk whose declared length runs past the end of the
// image is taken with the bytes that are there, and the copy records that shorter length.
BlockHandle FindChunk(BlockTable& table, BlockHandle image, std::uint32_t tag,
                      std::int32_t ordinal) {
  const auto size = static_cast<std::size_t>(BlockSize(table, image));
  if (size == 0) return nullptr;
  return FindChunk(table, std::span<const std::uint8_t>(*image, size), tag, ordinal);
}

BlockHandle FindChunk(BlockTable& table, std::span<const std::uint8_t> image, std::uint32_t tag,
                      std::int32_t ordinal) {
  ChunkScanner chunks(image);
  std::span<const std::uint8_t> data;
  for (std::int32_t passed = 0; chunks.Next(tag, data); ++passed) {
    // `passed` counts only chunks with the wanted tag, from 0: ordinal 2 passes over two matches
    // and copies the third.
    if (passed != ordinal) continue;
    const auto length = static_cast<std::uint32_t>(data.size());
    BlockHandle copy = BlockAlloc(table, static_cast<std::int32_t>(length + 8));
    if (copy == nullptr) return nullptr;
    StoreBigEndian32(*copy, tag);
    StoreBigEndian32(*copy + 4, length);
    if (length > 0) std::memcpy(*copy + 8, data.data(), length);
    return copy;
  }
  return nullptr;
}

// ---- SmfHolder ----

void SmfHolder::Create(BlockTable& table) {
  file_ = new SmfFile(table);
  file_->Setup();
}

platform::FileResult SmfHolder::ReadFile(const std::string& path) {
  platform::FileBytes bytes;
  const platform::FileResult result = platform::ReadWholeFile(path, bytes);
  if (result.ok()) file_->LoadImage(bytes.span());
  return result;
}

platform::FileResult SmfHolder::WriteFile(const std::string& path) {
  BlockTable& blocks = file_->blocks;
  // BuildImage silently leaves out a chunk it cannot copy, so the refusal state is cleared first
  // and tested afterwards.
  BlockClearRefusals(blocks);
  BlockHandle image = file_->BuildImage();
  if (BlockRefused(
          blocks)) {  // the image could not be held whole: write nothing rather than a part
    BlockFree(blocks, image);
    return platform::FileResult::Failure(platform::FileStatus::TooLarge, path,
                                         "the file would be too large to be held in memory");
  }
  const auto size = static_cast<std::size_t>(BlockSize(blocks, image));
  const std::span<const std::uint8_t> bytes(size == 0 ? nullptr : *image, size);
  // `bytes` views the block's memory, so the block is freed only after the write.
  platform::FileResult result = platform::ReplaceFile(path, bytes);
  BlockFree(blocks, image);
  return result;
}

std::int16_t SmfHolder::Delete() {
  if (file_ != nullptr) file_->Destroy();
  delete this;
  return 1;
}

SmfFile* SmfHolder::GetFile() { return file_; }

SmfFile* SmfHolder::ReplaceFile(SmfFile* newFile) {
  // The holder takes ownership of `newFile`; pointers from an earlier GetFile are dead after this.
  if (file_ != nullptr) file_->Destroy();
  file_ = newFile;
  return file_;
}
