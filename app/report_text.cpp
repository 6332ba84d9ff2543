#include "app/report_text.h"

#include <QCoreApplication>

namespace {

// The context of this file's texts in the translations.
struct Report {
  Q_DECLARE_TR_FUNCTIONS(Report)
};

QString Tracks(std::size_t count) {
  return count == 1 ? Report::tr("1 track") : Report::tr("%1 tracks").arg(count);
}

QString Events(std::size_t count) {
  return count == 1 ? Report::tr("1 set-up event") : Report::tr("%1 set-up events").arg(count);
}

QString Bars(std::uint64_t count) {
  return count == 1 ? Report::tr("1 bar") : Report::tr("%1 bars").arg(count);
}

QString Blocks(std::size_t count) {
  return count == 1 ? Report::tr("1 block") : Report::tr("%1 blocks").arg(count);
}

// The note on what the level leaves out, as the command gives it; the document lists them.
void NoteLeftOut(WrittenReport& report, VqLevel level, const LeftOut& leftOut) {
  QStringList parts;
  if (leftOut.notSent > 0) {
    parts.append(leftOut.notSent == 1
                     ? Report::tr("1 changed setting is not sent")
                     : Report::tr("%1 changed settings are not sent").arg(leftOut.notSent));
  }
  if (leftOut.voices > 0) {
    parts.append(
        leftOut.voices == 1
            ? Report::tr("1 Level 3 voice is sent with bank LSB 0")
            : Report::tr("%1 Level 3 voices are sent with bank LSB 0").arg(leftOut.voices));
  }
  if (parts.isEmpty()) return;
  const QString what =
      parts.size() == 2 ? Report::tr("%1 and %2").arg(parts[0], parts[1]) : parts[0];
  report.notes.append(
      Report::tr("At %1, %2; the document lists them.").arg(LevelText(level), what));
}

// The notes every report ends with: a dump cut short (a warning), and what the level left out.
void NoteRead(WrittenReport& report, VqLevel level, const ReadFacts& read) {
  if (const QString cut = EndingText(read.ending, read.dumpTrack); !cut.isEmpty()) {
    report.notes.append(cut);
    report.warns = true;
  }
  NoteLeftOut(report, level, read.leftOut);
}

}  // namespace

QString EndingText(const TrackEnding& ending, int track) {
  if (!ending.beforeEndOfTrack) return {};
  const QString where = ending.fileEnds    ? Report::tr("the file is cut short there")
                        : ending.chunkEnds ? Report::tr("its chunk ends there")
                                           : Report::tr("its data is damaged there");
  QString read = ending.blocks == 1
                     ? Report::tr("1 block of its bulk dump was read")
                     : Report::tr("%1 blocks of its bulk dump were read").arg(ending.blocks);
  if (ending.blocks > 0) {
    const QString last = QStringLiteral("%1 %2 %3")
                             .arg(ending.lastBlock[0], 2, 16, QLatin1Char('0'))
                             .arg(ending.lastBlock[1], 2, 16, QLatin1Char('0'))
                             .arg(ending.lastBlock[2], 2, 16, QLatin1Char('0'))
                             .toUpper();
    read = Report::tr("%1, the last at %2").arg(read, last);
  }
  // Tracks are counted from 1, as sequencers show them.
  return Report::tr(
             "Warning: track %1 ends at byte %2, before its End of Track (%3): %4; nothing "
             "after that point was read.")
      .arg(track + 1)
      .arg(ending.at)
      .arg(where, read);
}

QString WrittenReport::Text() const {
  QStringList lines{headline};
  lines += notes;
  return lines.join(QLatin1Char('\n'));
}

QString LevelText(VqLevel level) {
  switch (level) {
    case VqLevel::kStandard:
      return Report::tr("STANDARD");
    case VqLevel::kLevel2:
      return Report::tr("Level 2");
    case VqLevel::kLevel3:
      break;
  }
  return Report::tr("Level 3");
}

WrittenReport SetupWritten(const QString& fileName, std::uint16_t format, std::uint16_t tracks,
                           std::uint32_t events, VqLevel level, const ReadFacts& read) {
  WrittenReport report;
  report.headline = Report::tr("Wrote %1: format %2, %3, %4 (%5)")
                        .arg(fileName)
                        .arg(format)
                        .arg(Tracks(tracks), Events(events), LevelText(level));
  NoteRead(report, level, read);
  return report;
}

WrittenReport SongWritten(const QString& fileName, const song::SongResult& song, VqLevel level,
                          const ReadFacts& read) {
  WrittenReport report;
  // The song's timing, as the command tells it: the set-up's System On messages may have made
  // room at the very start of the song, the rest of the set-up at its bulk dump.
  QString timing;
  if (song.bars + song.startBars == 0) {
    timing = Report::tr("its timing is unchanged.");
  } else if (song.setupStart == 0 || song.bars == 0) {
    timing = Report::tr("the song starts %1 later to make room for the set-up.")
                 .arg(Bars(song.bars + song.startBars));
  } else if (song.startBars > 0) {
    timing = Report::tr(
                 "the song starts %1 later, and from its bulk dump on it plays %2 more later, to "
                 "make room for the set-up.")
                 .arg(Bars(song.startBars), Bars(song.bars));
  } else {
    timing =
        Report::tr("from its bulk dump on the song plays %1 later to make room for the set-up.")
            .arg(Bars(song.bars));
  }
  report.headline =
      Report::tr("Wrote %1: the song (format %2, %3) with %4 in place of its bulk dump (%5); %6")
          .arg(fileName)
          .arg(song.format)
          .arg(Tracks(song.trackCount), Events(song.setupEvents), Blocks(song.removedBlocks),
               timing);
  report.warns = song.bars + song.startBars > 0;
  for (int track : song.otherDumpTracks) {
    // Tracks are counted from 1, as sequencers show them.
    report.notes.append(
        Report::tr("Track %1 also holds a bulk dump; it is left as it is.").arg(track + 1));
    report.warns = true;
  }
  // Blocks the set-up does not carry stay in the song where they were.
  if (const std::size_t kept = song.keptBlocks.size(); kept > 0) {
    const QString reason = QString::fromStdString(song.keptBlocks.front().reason);
    report.notes.append(
        kept == 1 ? Report::tr("1 block of the bulk dump stays in the song as it was, as the "
                               "set-up does not carry it: %1.")
                        .arg(reason)
                  : Report::tr("%1 blocks of the bulk dump stay in the song as they were, as "
                               "the set-up does not carry them (the first: %2).")
                        .arg(kept)
                        .arg(reason));
    report.warns = true;
  }
  NoteRead(report, level, read);
  return report;
}
