/*
 * Turns a Standard MIDI File image into header and track chunk objects and back again. Loading
 * reads the header chunk first, because its track count limits the walk that fills the tracks;
 * building appends the chunks in the same order to one growing block. Chunks travel between image
 * and objects as temporary blocks of the shared table, each freed as soon as it is used. The
 * holder at the end joins this to disk files and needs its create step before any read or write.
 */
#include "smf/smf_file.h"

#include <algorithm>
#include <cstring>

#include "smf/image_scanner.h"

// ---- SmfFile ----

void SmfFile::Initialize() {
  tracks.clear();
  header = new HeaderChunk(blocks);
  header->Initialize();
  UpdateFromHeader();
  tracks.push_back(new TrackChunk(blocks));
  tracks[0]->Initialize();
}

// These are copies: a later change to the header chunk shows in them only after another call.
void SmfFile::UpdateFromHeader() {
  format = header->GetField(0);
  trackCount = header->GetField(1);
  division = header->GetField(2);
}

void SmfFile::LoadImage(BlockHandle image) {
  const auto size = static_cast<std::size_t>(BlockSize(blocks, image));
  // A size of 0 also comes back for a null or freed handle, so the handle is dereferenced only
  // when there are bytes behind it.
  LoadImage(std::span<const std::uint8_t>(size == 0 ? nullptr : *image, size));
}

void SmfFile::LoadHeader(std::span<const std::uint8_t> image) {
  BlockHandle found = FindChunk(blocks, image, kTagMThd, 0);
  header->LoadImage(found);
  UpdateFromHeader();
  BlockFree(blocks, found);
}

void SmfFile::LoadImage(std::span<const std::uint8_t> image) {
  LoadHeader(image);
  // One walk over the chunks. The fresh track in place 0 takes the first chunk; a file
  // without track chunks keeps it.
  ChunkScanner chunks(image);
  std::span<const std::uint8_t> data;
  // With a header that counts 5 and an image that holds 2 track chunks, the walk ends with 2
  // tracks while trackCount stays 5.
  for (int place = 0; place < trackCount && chunks.Next(kTagMTrk, data); ++place) {
    BlockHandle found = ChunkCopy(blocks, kTagMTrk, data);
    if (found == nullptr) break;  // refused: the table says so
    if (place == static_cast<int>(tracks.size())) {
      tracks.push_back(new TrackChunk(blocks));
      tracks.back()->Initialize();
    }
    tracks[static_cast<std::size_t>(place)]->LoadImage(found);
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
  // GetTrack gives null for places counted but not held, and append skips them. Tracks at or
  // beyond trackCount are left out.
  for (int place = 0; place < trackCount; ++place) append(GetTrack(place));
  return image;
}

HeaderChunk* SmfFile::GetHeader() { return header; }

void SmfFile::ReplaceHeader(HeaderChunk* newHeader) {
  if (header != nullptr) header->Destroy();
  header = newHeader;
  UpdateFromHeader();
}

// Neither trackCount nor the header changes here. With trackCount 1, a track inserted at place 1
// is held, but BuildImage writes it only once the header counts 2 and UpdateFromHeader has run.
TrackChunk* SmfFile::InsertTrack(int place) {
  if (place < 0 || place > trackCount || place > static_cast<int>(tracks.size()) ||
      tracks.size() >= static_cast<std::size_t>(kMaxTracks)) {
    return nullptr;
  }
  auto* track = new TrackChunk(blocks);
  track->Initialize();
  tracks.insert(tracks.begin() + place, track);
  return track;
}

void SmfFile::DeleteTrack(int /*place*/) {}

TrackChunk* SmfFile::GetTrack(int place) {
  return place >= 0 && place < static_cast<int>(tracks.size())
             ? tracks[static_cast<std::size_t>(place)]
             : nullptr;
}

void SmfFile::ReplaceTrack(TrackChunk* track, int place) {
  // A track refused here still belongs to the caller; one that is taken is destroyed with the
  // file.
  if (place < 0 || place > static_cast<int>(tracks.size())) return;
  if (place == static_cast<int>(tracks.size())) {
    tracks.push_back(track);
  } else {
    tracks[static_cast<std::size_t>(place)]->Destroy();
    tracks[static_cast<std::size_t>(place)] = track;
  }
  track->Rewind();
}

void SmfFile::Destroy() {
  if (header != nullptr) header->Destroy();
  // Every track held, also beyond a track count that a file left at 0.
  for (TrackChunk* track : tracks) track->Destroy();
  tracks.clear();
  // The object must come from new, and no pointer to it may be used after this call.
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
  // Only chunks with the tag are counted, from 0, so a negative ordinal finds nothing.
  for (std::int32_t passed = 0; chunks.Next(tag, data); ++passed) {
    if (passed == ordinal) return ChunkCopy(table, tag, data);
  }
  return nullptr;
}

BlockHandle ChunkCopy(BlockTable& table, std::uint32_t tag, std::span<const std::uint8_t> data) {
  // The length field is written from the bytes present: a chunk declaring 9 bytes with 3 left
  // becomes an 11-byte block whose length field says 3.
  const auto length = static_cast<std::uint32_t>(data.size());
  BlockHandle copy = BlockAlloc(table, static_cast<std::int32_t>(length + 8));
  if (copy == nullptr) return nullptr;
  StoreBigEndian32(*copy, tag);
  StoreBigEndian32(*copy + 4, length);
  if (length > 0) std::memcpy(*copy + 8, data.data(), length);
  return copy;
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
  // Refusals stay recorded in the table, so older ones are cleared first; what BlockRefused
  // reports below then comes from this build.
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
  // Pointers obtained earlier from GetFile are invalid from here on, and the holder now owns
  // newFile.
  if (file_ != nullptr) file_->Destroy();
  file_ = newFile;
  return file_;
}
