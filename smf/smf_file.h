// A whole Standard MIDI File in memory, and the holder that moves it to and from disk.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/cobject.h"
#include "platform/file.h"
#include "smf/block.h"
#include "smf/chunk.h"

inline constexpr int kMaxTracks = 16;

class SmfFile : public CObject {
 public:
  // The file's chunks and every block it makes come from `table`.
  explicit SmfFile(BlockTable& table) : blocks(table) {}

  // A fresh file: format 0, one empty track, division 480.
  virtual void Initialize();
  // format, trackCount and division from the header chunk.
  virtual void UpdateFromHeader();
  // Fills the object from a file image (the image stays the caller's).
  virtual void LoadImage(BlockHandle image);
  void LoadImage(std::span<const std::uint8_t> image);
  // A new block holding the header chunk and the tracks 0 to trackCount - 1.
  virtual BlockHandle BuildImage();
  virtual HeaderChunk* GetHeader();
  virtual void ReplaceHeader(HeaderChunk* newHeader);
  // A new empty track at `place`, moving later tracks up; null when place > trackCount or >= 16.
  virtual TrackChunk* InsertTrack(std::int16_t place);
  virtual void DeleteTrack(std::int16_t place);  // does nothing
  virtual TrackChunk* GetTrack(std::int16_t place);
  // Destroys the track in `place`, takes `track` in its stead and rewinds it.
  virtual void ReplaceTrack(TrackChunk* track, std::int16_t place);
  virtual void Destroy();
  virtual void Setup();

  BlockTable& blocks;
  std::uint16_t format = 0;
  std::int16_t trackCount = 0;
  std::uint16_t division = 0;
  HeaderChunk* header = nullptr;
  TrackChunk* tracks[kMaxTracks] = {};
};

// A copy of the `ordinal`-th chunk with that tag (header and data) in a new block of `table`,
// or null.
BlockHandle FindChunk(BlockTable& table, BlockHandle image, std::uint32_t tag,
                      std::int32_t ordinal);
BlockHandle FindChunk(BlockTable& table, std::span<const std::uint8_t> image, std::uint32_t tag,
                      std::int32_t ordinal);

class SmfHolder {
 public:
  // A fresh file whose blocks come from `table`, which outlives the holder.
  void Create(BlockTable& table);
  // Reads the file into an image and loads the SmfFile from it. On failure the SmfFile stays
  // as Create left it and the result says why.
  platform::FileResult ReadFile(const std::string& path);
  // Builds the image and replaces the file with it.
  platform::FileResult WriteFile(const std::string& path);
  std::int16_t Delete();
  SmfFile* GetFile();
  SmfFile* ReplaceFile(SmfFile* newFile);

 private:
  SmfFile* file_ = nullptr;
};
