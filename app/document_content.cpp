/*
 * Converts a file's bytes once and fills a DocumentContent from that single run: a collector
 * attached to the conversion context gathers the settings while ConvertImage produces the set-up.
 * The outcome then decides the path. A file without a dump falls back to its set-up before the
 * first note, a lack of memory returns just the reason, and a converted dump gets its report facts
 * and either the set-up bytes or a song built from them.
 */
#include "app/document_content.h"

#include <algorithm>

#include "convert/conversion_context.h"
#include "explain/explain_file.h"
#include "explain/not_midi.h"
#include "run/convert_image.h"
#include "run/profile.h"

namespace {

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

}  // namespace

DocumentContent MakeContent(std::span<const std::uint8_t> file, const Preferences& choices) {
  DocumentContent content;
  content.choices = profile::ClampForConversion(choices, nullptr);
  content.song = content.choices.outputSong == 1;
  // The song is made from the format 0 set-up, as Do Converting makes it.
  if (content.song) content.choices.outputSMFFormat = 0;

  // The size is tested first, so that neither the compare nor bytes 8 and 9 reach past a short
  // file. The format is stored high byte first: 0 and 1 give 1.
  if (file.size() >= 10 && std::equal(file.begin(), file.begin() + 4, "MThd")) {
    content.fileFormat = file[8] * 256 + file[9];
  }

  ConversionContext context(content.choices);
  explain::Collector collector(NearestLevel(content.choices.outputVQLevel));
  // The observer must be in place before ConvertImage runs, and the collector must outlive that
  // call, since the context holds just its address.
  context.observer = &collector;
  const ConversionResult converted = ConvertImage(context, file);
  switch (converted.outcome) {
    case ConversionResult::Outcome::NoBulkData: {
      content.outcome = DocumentContent::Outcome::NoBulkData;
      content.notMidi = !converted.headerChunk;
      content.empty = explain::WhatItHolds(file) == explain::NotMidi::kEmpty;
      content.text = explain::WhatItHolds(file) == explain::NotMidi::kText;
      if (content.notMidi) return content;
      // Unless this finds a set-up or runs out of memory, the NoBulkData set above stands.
      explain::FileExplanation setUp =
          explain::ExplainFirstNote(file, NearestLevel(content.choices.outputVQLevel));
      if (setUp.outcome == explain::FileExplanation::Outcome::kOutOfMemory) {
        content.outcome = DocumentContent::Outcome::OutOfMemory;
        content.failure = QString::fromStdString(setUp.failure);
      } else if (setUp.outcome == explain::FileExplanation::Outcome::kExplained) {
        content.outcome = DocumentContent::Outcome::Explained;
        content.firstNote = true;
        content.explanation = std::move(setUp.explanation);
      }
      return content;
    }
    case ConversionResult::Outcome::OutOfMemory:
      content.outcome = DocumentContent::Outcome::OutOfMemory;
      content.failure = QString::fromStdString(converted.failure);
      return content;
    case ConversionResult::Outcome::Converted:
      break;
  }
  content.outcome = DocumentContent::Outcome::Explained;
  content.explanation = collector.Finish();
  content.explanation.dumpTrack = converted.dumpTrack;
  content.explanation.ending = converted.dumpEnding;
  content.read.dumpTrack = converted.dumpTrack;
  content.read.ending = converted.dumpEnding;
  content.format = converted.format;
  content.trackCount = converted.trackCount;
  content.setupEvents = converted.setupEvents;
  for (const explain::Setting& setting : content.explanation.settings) {
    // A true condition counts as 1, so this counts the settings that the level leaves out and that
    // also differ.
    content.read.leftOut.notSent +=
        setting.outcome == ParameterOutcome::kNotAtLevel && setting.differs;
    content.read.leftOut.voices += setting.bankLsbCleared;
  }
  if (!content.song) {
    content.bytes = Bytes(converted.output);
    return content;
  }
  song::SongOptions options;
  options.level = converted.level;
  content.songFacts = song::MakeSong(file, converted.output, converted.dumpTrack, options);
  if (content.songFacts.made) {
    content.bytes = Bytes(content.songFacts.bytes);
    // Bytes() has copied the song, so the second copy is dropped.
    content.songFacts.bytes.clear();
  } else {
    content.songRefusal = QString::fromStdString(content.songFacts.refusal);
  }
  return content;
}
