/*
 * Checks that MIDI file images survive the trip from bytes to SmfFile and back, and that SmfHolder
 * reads and writes them on disk whole or not at all. Most tests spell an image in hex, load it,
 * look at the tracks, then compare the rebuilt image with the expected bytes. Blocks come from one
 * table in the fixture, whose teardown expects no slot in use, so a test must destroy its file or
 * holder and free the handles it was given. The disk tests extend that fixture with a folder of
 * their own and switchable file faults.
 */
#include "smf/smf_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "smf/tests/smf_test_support.h"

namespace {

using namespace smf_testing;
namespace fs = std::filesystem;

class SmfFileTest : public ::testing::Test {
 protected:
  // A test that leaves early through an ASSERT skips its own freeing, so it is reported here a
  // second time as leaked blocks.
  void TearDown() override { EXPECT_EQ(BlockSlotsInUse(blocks), 0) << "every block is freed"; }

  BlockTable blocks;

  // Gives a file after Setup, which already holds one empty track. The caller ends it with
  // Destroy.
  SmfFile* Fresh() {
    auto* file = new SmfFile(blocks);
    file->Setup();
    return file;
  }

  // The image is freed as soon as it is loaded, so whatever the tests read from the file
  // afterwards must be the file's own copy.
  SmfFile* Loaded(const std::vector<std::uint8_t>& bytes) {
    SmfFile* file = Fresh();
    BlockHandle image = BlockOf(blocks, bytes);
    file->LoadImage(image);
    BlockFree(blocks, image);
    return file;
  }

  // BuildImage hands its block to the caller, so the bytes are copied out before the block goes
  // back to the table.
  std::vector<std::uint8_t> Built(SmfFile* file) {
    BlockHandle image = file->BuildImage();
    auto bytes = BytesOf(blocks, image);
    BlockFree(blocks, image);
    return bytes;
  }
};

// Format 1, two tracks, division 0x60 (96).
const char* kHeader2 = "4D 54 68 64 00 00 00 06 00 01 00 02 00 60";
// Seven bytes of data: a program change at delta 0, then the end of track. Track B differs in
// channel and program, so swapped tracks would show.
const char* kTrackA = "4D 54 72 6B 00 00 00 07 00 C0 01 00 FF 2F 00";
const char* kTrackB = "4D 54 72 6B 00 00 00 07 00 C1 02 00 FF 2F 00";
// A well-formed chunk of ten bytes with a tag that is neither a header nor a track, to be stepped
// over by its length.
const char* kOther = "58 59 5A 5A 00 00 00 02 AA BB";

TEST_F(SmfFileTest, FreshFileBuildsThe26ByteImage) {
  SmfFile* file = Fresh();
  // 14 bytes of header (format 0, one track, division 0x01E0 = 480) and 12 of track, whose data is
  // just the end-of-track event.
  EXPECT_EQ(Built(file), Hex("4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 "
                             "4D 54 72 6B 00 00 00 04 00 FF 2F 00"));
  file->Destroy();
}

TEST_F(SmfFileTest, LoadsTracksInFileOrderSkippingOtherChunks) {
  auto bytes = Hex(kHeader2);
  for (const char* part : {kTrackA, kOther, kTrackB}) {
    auto chunk = Hex(part);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  SmfFile* file = Loaded(bytes);
  EXPECT_EQ(file->format, 1);
  EXPECT_EQ(file->trackCount, 2);
  EXPECT_EQ(file->division, 0x60);
  EXPECT_EQ(BytesOf(blocks, file->GetTrack(0)->data), Hex(kTrackA));
  EXPECT_EQ(BytesOf(blocks, file->GetTrack(1)->data), Hex(kTrackB));
  // 8 is the first byte past the tag and the length, where the track's data begins.
  EXPECT_EQ(file->GetTrack(0)->position, 8u);
  // The other chunk is missing here on purpose: it is not carried into the built image.
  auto expected = Hex(kHeader2);
  for (const char* part : {kTrackA, kTrackB}) {
    auto chunk = Hex(part);
    expected.insert(expected.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(Built(file), expected);
  file->Destroy();
}

TEST_F(SmfFileTest, EveryTrackTheHeaderCountsIsReadAndNoneIsMadeForMissingOnes) {
  // Three counted, two held: the third place holds no track, and the image is built as it was.
  auto three = Hex("4D 54 68 64 00 00 00 06 00 01 00 03 01 E0");
  for (const char* part : {kTrackA, kTrackB}) {
    auto chunk = Hex(part);
    three.insert(three.end(), chunk.begin(), chunk.end());
  }
  SmfFile* file = Loaded(three);
  EXPECT_EQ(file->trackCount, 3);
  EXPECT_EQ(file->GetTrack(2), nullptr);
  // The header still says 3 with two tracks behind it; building does not correct the count.
  EXPECT_EQ(Built(file), three);
  file->Destroy();

  // Twenty tracks, all of them; one more chunk than the header counts is left out.
  auto twenty = Hex("4D 54 68 64 00 00 00 06 00 01 00 14 01 E0");
  // One chunk more than 0x14 = 20. Each is 11 bytes, 8 of chunk header and 3 of data, and its last
  // byte, at index 10, carries its number to prove the order.
  for (int i = 0; i < 21; ++i) {
    auto chunk = Hex("4D 54 72 6B 00 00 00 03 00 C0 00");
    chunk.back() = static_cast<std::uint8_t>(i);
    twenty.insert(twenty.end(), chunk.begin(), chunk.end());
  }
  file = Loaded(twenty);
  EXPECT_EQ(file->trackCount, 20);
  EXPECT_EQ(file->tracks.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ((*file->GetTrack(i)->data)[10], i);
  // Dropping the last 11 bytes removes just the 21st chunk. The tracks hold no end-of-track event,
  // and none is added to them.
  EXPECT_EQ(Built(file), std::vector<std::uint8_t>(twenty.begin(), twenty.end() - 11));
  file->Destroy();
}

TEST_F(SmfFileTest, ImagesWithoutHeaderReadAsAFreshFile) {
  SmfFile* file = Loaded({});
  EXPECT_EQ(file->format, 0);
  EXPECT_EQ(file->trackCount, 1);
  EXPECT_EQ(file->division, 480);
  file->Destroy();

  // Without a header the defaults stand, yet the track in the image takes the place of the fresh
  // empty one.
  file = Loaded(Hex(kTrackA));
  EXPECT_EQ(file->trackCount, 1);
  EXPECT_EQ(BytesOf(blocks, file->GetTrack(0)->data), Hex(kTrackA));
  file->Destroy();
}

TEST_F(SmfFileTest, TrackCountIsUnsignedAndAHugeClaimMakesNothingUpFront) {
  // 0x8000 and 0xFFFF tracks counted, one held: that one is read, and no other track is made.
  for (const char* count : {"80 00", "FF FF"}) {
    auto bytes = Hex(std::string("4D 54 68 64 00 00 00 06 00 01 ") + count + " 01 E0");
    auto chunk = Hex(kTrackA);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    const std::int32_t slotsBefore = BlockSlotsInUse(blocks);
    SmfFile* file = Loaded(bytes);
    // Read as signed 16-bit numbers these counts would be -32768 and -1, and a loop up to them
    // would read no track.
    EXPECT_EQ(file->trackCount, count[0] == '8' ? 0x8000 : 0xFFFF);
    EXPECT_EQ(file->tracks.size(), 1u);
    EXPECT_EQ(BytesOf(blocks, file->GetTrack(0)->data), Hex(kTrackA));
    EXPECT_EQ(file->GetTrack(1), nullptr);
    // Loaded has freed the image by now, so the difference counts what the file itself keeps.
    EXPECT_LE(BlockSlotsInUse(blocks) - slotsBefore, 2) << "the header and the one track";
    file->Destroy();  // the teardown checks that every block was freed
  }
}

TEST_F(SmfFileTest, ChunkRunningPastTheImageIsTakenWithTheBytesThatAreThere) {
  const auto bytes = Hex("4D 54 72 6B 00 00 01 00  00 C0 01");  // says 256, holds 3
  BlockHandle image = BlockOf(blocks, bytes);
  BlockHandle found = FindChunk(blocks, image, kTagMTrk, 0);
  // The copy's length field is rewritten from 256 to the 3 bytes present, so the chunk found
  // agrees with its own size.
  EXPECT_EQ(BytesOf(blocks, found), Hex("4D 54 72 6B 00 00 00 03 00 C0 01"));
  BlockFree(blocks, found);
  BlockFree(blocks, image);

  // A length near 2^32 must not wrap the walk back into the image.
  image = BlockOf(blocks, Hex("58 59 5A 5A FF FF FF FC  4D 54 72 6B 00 00 00 00"));
  // 8 + 0xFFFFFFFC is 4 in 32 bits, an offset inside the image. The walk has to end instead, and
  // the track tag further on counts as the first chunk's data.
  EXPECT_EQ(FindChunk(blocks, image, kTagMTrk, 0), nullptr);
  found = FindChunk(blocks, image, 0x58595A5A, 0);
  // The whole image: 8 bytes of chunk header and the 8 that follow it.
  EXPECT_EQ(BlockSize(blocks, found), 16);
  BlockFree(blocks, found);
  BlockFree(blocks, image);
}

TEST_F(SmfFileTest, WalkStopsExactlyAtTheEndAndAtAPartialChunkHeader) {
  // One chunk of 8 + 1 bytes, then three bytes that begin like a track but are too few for a tag
  // and a length.
  BlockHandle image = BlockOf(blocks, Hex("4D 54 72 6B 00 00 00 01 00  4D 54 72"));
  BlockHandle found = FindChunk(blocks, image, kTagMTrk, 0);
  EXPECT_EQ(BlockSize(blocks, found), 9);
  BlockFree(blocks, found);
  EXPECT_EQ(FindChunk(blocks, image, kTagMTrk, 1), nullptr);
  BlockFree(blocks, image);
}

TEST_F(SmfFileTest, OutputSideInsertsASecondTrack) {
  SmfFile* file = Fresh();
  EXPECT_EQ(file->InsertTrack(2), nullptr);
  EXPECT_EQ(file->GetTrack(1), nullptr);
  // Field 1 of the header is the track count. The file's own trackCount follows once
  // UpdateFromHeader is called.
  file->GetHeader()->SetField(1, 2);
  ASSERT_NE(file->InsertTrack(1), nullptr);
  EXPECT_EQ(file->trackCount, 1) << "InsertTrack leaves the count to the caller";
  file->UpdateFromHeader();
  EXPECT_EQ(file->trackCount, 2);
  // The inserted track comes with its end-of-track event, like the fresh one.
  EXPECT_EQ(Built(file), Hex("4D 54 68 64 00 00 00 06 00 00 00 02 01 E0 "
                             "4D 54 72 6B 00 00 00 04 00 FF 2F 00 "
                             "4D 54 72 6B 00 00 00 04 00 FF 2F 00"));
  file->Destroy();
}

class SmfHolderFiles : public SmfFileTest {
 protected:
  void SetUp() override {
    SmfFileTest::SetUp();
    // The process number keeps test programs running at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("pellum-smf-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Cleared first, so that a fault left armed by a test that stopped early cannot reach the next
    // one.
    platform::InjectFileFaultForTesting(platform::FileFault::None);
    fs::remove_all(folder);
    SmfFileTest::TearDown();
  }
  void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the test goes on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened reads as no bytes.
  std::vector<std::uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path folder;
};

TEST_F(SmfHolderFiles, ReadsAndWritesWholeFiles) {
  auto bytes = Hex(kHeader2);
  for (const char* part : {kTrackA, kTrackB}) {
    auto chunk = Hex(part);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  Write(folder / "in.mid", bytes);
  auto* holder = new SmfHolder;
  holder->Create(blocks);
  ASSERT_TRUE(holder->ReadFile((folder / "in.mid").string()).ok());
  EXPECT_EQ(holder->GetFile()->trackCount, 2);
  ASSERT_TRUE(holder->WriteFile((folder / "out.mid").string()).ok());
  EXPECT_EQ(Read(folder / "out.mid"), bytes);
  holder->Delete();
}

TEST_F(SmfHolderFiles, AnImageMemoryRefusesIsNotWrittenAtAll) {
  auto* holder = new SmfHolder;
  holder->Create(blocks);
  TrackChunk* track = holder->GetFile()->GetTrack(0);
  BlockHandle event = BlockOf(blocks, std::vector<std::uint8_t>(3000, 0x41));
  (*event)[0] = 0xF0;
  (*event)[1] = 0x00;
  track->WriteEvent(0, event);
  BlockFree(blocks, event);
  // The limit is set after the event is in the track, so it is building the image that fails, not
  // the track. Setting 0 below lifts it again.
  blocks.pool.RefuseAbove(1000);  // the image cannot grow past it
  const platform::FileResult result = holder->WriteFile((folder / "out.mid").string());
  blocks.pool.RefuseAbove(0);
  EXPECT_EQ(result.status, platform::FileStatus::TooLarge);
  EXPECT_FALSE(fs::exists(folder / "out.mid"));
  EXPECT_TRUE(holder->WriteFile((folder / "out.mid").string()).ok());
  // Header 14, chunk header 8, one delta byte and the 3000 of the event, end of track 4: 3027
  // bytes. The refused attempt has cost the track nothing.
  EXPECT_EQ(fs::file_size(folder / "out.mid"), 14u + 8 + 3001 + 4);
  holder->Delete();
}

TEST_F(SmfHolderFiles, ReadFailuresSayWhyAndKeepTheFreshFile) {
  fs::create_directories(folder / "a folder");
  Write(folder / "short.mid", Hex(kTrackA));
  struct Case {
    fs::path path;
    platform::FileFault fault;
    platform::FileStatus status;
  } cases[] = {
      {folder / "missing.mid", platform::FileFault::None, platform::FileStatus::CannotOpen},
      {folder / "a folder", platform::FileFault::None, platform::FileStatus::NotRegularFile},
      {"/dev/null", platform::FileFault::None, platform::FileStatus::NotRegularFile},
      {folder / "short.mid", platform::FileFault::Read, platform::FileStatus::ShortRead},
      {folder / "short.mid", platform::FileFault::Open, platform::FileStatus::CannotOpen},
  };
  for (const auto& c : cases) {
    // Set for each case, None included, so no case inherits the fault of the one before.
    platform::InjectFileFaultForTesting(c.fault);
    auto* holder = new SmfHolder;
    holder->Create(blocks);
    const platform::FileResult result = holder->ReadFile(c.path.string());
    EXPECT_EQ(result.status, c.status) << c.path;
    EXPECT_EQ(result.path, c.path.string());
    EXPECT_FALSE(result.reason.empty()) << c.path;
    EXPECT_EQ(holder->GetFile()->trackCount, 1);
    EXPECT_EQ(BytesOf(blocks, holder->GetFile()->GetTrack(0)->data),
              Hex("4D 54 72 6B 00 00 00 04 00 FF 2F 00"));
    holder->Delete();
  }
}

TEST_F(SmfHolderFiles, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::vector<std::uint8_t> old = {1, 2, 3};
  for (auto fault :
       {platform::FileFault::Create, platform::FileFault::Write, platform::FileFault::Sync,
        platform::FileFault::Close, platform::FileFault::Rename}) {
    // Written anew for each fault, so every round starts from the same old file.
    Write(folder / "out.mid", old);
    platform::InjectFileFaultForTesting(fault);
    auto* holder = new SmfHolder;
    holder->Create(blocks);
    const platform::FileResult result = holder->WriteFile((folder / "out.mid").string());
    EXPECT_EQ(result.status, platform::FileStatus::CannotWrite);
    EXPECT_FALSE(result.reason.empty());
    holder->Delete();
    // Cleared before the checks, which use the file system themselves.
    platform::InjectFileFaultForTesting(platform::FileFault::None);
    EXPECT_EQ(Read(folder / "out.mid"), old);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
  }

  // Failures without an injected fault: a parent folder that does not exist, and a target that is
  // itself a folder.
  auto* holder = new SmfHolder;
  holder->Create(blocks);
  EXPECT_EQ(holder->WriteFile((folder / "no such folder" / "out.mid").string()).status,
            platform::FileStatus::CannotWrite);
  fs::create_directories(folder / "dir.mid");
  EXPECT_EQ(holder->WriteFile((folder / "dir.mid").string()).status,
            platform::FileStatus::NotRegularFile);
  holder->Delete();
}

}  // namespace
