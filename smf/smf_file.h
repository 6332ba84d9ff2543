// A whole Standard MIDI File in memory, and the holder that moves it to and from disk.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/cobject.h"
#include "platform/file.h"
#include "smf/block.h"
#include "smf/chunk.h"

// The most tracks a header chunk can count.
inline constexpr int kMaxTracks = 0xFFFF;

class SmfFile : public CObject {
 public:
  // The file's chunks and every block it makes come from `table`.
  explicit SmfFile(BlockTable& table) : blocks(table) {}

  // A fresh file: format 0, one empty track, division 480.
  virtual void Initialize();
  // format, trackCount and division from the header chunk.
  virtual void UpdateFromHeader();
  // Fills the object from a file image (the image stays the caller's): the header chunk, then
  // the track chunks in file order, as many as the header counts. A place the file holds no
  // chunk for (the header counts more tracks than there are) holds no track: nothing is made
  // for tracks that are not there, however many the header claims.
  virtual void LoadImage(BlockHandle image);
  void LoadImage(std::span<const std::uint8_t> image);
  // Only the header chunk of a file image, and format, trackCount and division from it.
  void LoadHeader(std::span<const std::uint8_t> image);
  // A new block holding the header chunk and the tracks held in places 0 to trackCount - 1.
  virtual BlockHandle BuildImage();
  virtual HeaderChunk* GetHeader();
  virtual void ReplaceHeader(HeaderChunk* newHeader);
  // A new empty track at `place`, moving later tracks up; null when place > trackCount, when
  // a place below it holds no track, or when the file holds kMaxTracks already.
  virtual TrackChunk* InsertTrack(int place);
  virtual void DeleteTrack(int place);  // does nothing
  // The track in `place`, or null when there is none.
  virtual TrackChunk* GetTrack(int place);
  // Destroys the track in `place`, takes `track` in its stead and rewinds it; `place` must be
  // a place that holds a track or the one after the last.
  virtual void ReplaceTrack(TrackChunk* track, int place);
  virtual void Destroy();
  virtual void Setup();

  BlockTable& blocks;
  std::uint16_t format = 0;
  std::uint16_t trackCount = 0;  // as the header counts them, unsigned
  std::uint16_t division = 0;
  HeaderChunk* header = nullptr;
  std::vector<TrackChunk*> tracks;  // the tracks held, place by place
};

// A copy of the `ordinal`-th chunk with that tag (header and data) in a new block of `table`,
// or null.
BlockHandle FindChunk(BlockTable& table, BlockHandle image, std::uint32_t tag,
                      std::int32_t ordinal);
BlockHandle FindChunk(BlockTable& table, std::span<const std::uint8_t> image, std::uint32_t tag,
                      std::int32_t ordinal);
// A chunk with `tag` around `data` (the bytes behind a chunk header, as ChunkScanner gives
// them) in a new block of `table`, or null.
BlockHandle ChunkCopy(BlockTable& table, std::uint32_t tag, std::span<const std::uint8_t> data);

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
