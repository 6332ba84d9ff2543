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

// The note on the settings the level leaves out; the document lists them greyed.
void NoteLeftOut(WrittenReport& report, int level, std::size_t leftOut) {
  if (leftOut == 0) return;
  report.notes.append(
      leftOut == 1
          ? Report::tr("At %1, 1 changed setting is not sent; the document shows it greyed.")
                .arg(LevelText(level))
          : Report::tr("At %1, %2 changed settings are not sent; the document shows them "
                       "greyed.")
                .arg(LevelText(level))
                .arg(leftOut));
}

}  // namespace

QString WrittenReport::Text() const {
  QStringList lines{headline};
  lines += notes;
  return lines.join(QLatin1Char('\n'));
}

QString LevelText(int level) {
  switch (level) {
    case 1:
      return Report::tr("Level 2");
    case 2:
      return Report::tr("Level 3");
    default:
      return Report::tr("STANDARD");
  }
}

WrittenReport SetupWritten(const QString& fileName, std::uint16_t format, std::uint16_t tracks,
                           std::uint32_t events, int level, std::size_t leftOut) {
  WrittenReport report;
  report.headline = Report::tr("Wrote %1: format %2, %3, %4 (%5)")
                        .arg(fileName)
                        .arg(format)
                        .arg(Tracks(tracks), Events(events), LevelText(level));
  NoteLeftOut(report, level, leftOut);
  return report;
}

WrittenReport SongWritten(const QString& fileName, const song::SongResult& song, int level,
                          std::size_t leftOut) {
  WrittenReport report;
  QString timing;
  if (song.bars == 0) {
    timing = Report::tr("its timing is unchanged.");
  } else if (song.setupStart == 0) {
    timing =
        Report::tr("the song starts %1 later to make room for the set-up.").arg(Bars(song.bars));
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
  report.warns = song.bars > 0;
  for (int track : song.otherDumpTracks) {
    // Tracks are counted from 1, as sequencers show them.
    report.notes.append(
        Report::tr("Track %1 also holds a bulk dump; it is left as it is.").arg(track + 1));
    report.warns = true;
  }
  NoteLeftOut(report, level, leftOut);
  return report;
}
