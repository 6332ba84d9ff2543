#include "app/into_report.h"

#include <QCoreApplication>

namespace {

// The context of this file's texts in the translations.
struct IntoReport {
  Q_DECLARE_TR_FUNCTIONS(IntoReport)
};

constexpr const char* kMade = QT_TRANSLATE_NOOP("IntoReport", "%1 with the set-up of %2: %3");

// The translation is in use: the frame says so.
bool Translated() { return IntoReport::tr(kMade) != QLatin1String(kMade); }

QString Sentence(const std::string& text) {
  QString sentence = QString::fromStdString(text);
  if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
  return sentence;
}

// The core's line in a translation's words: the song, where the set-up went, and its timing.
QString TranslatedLine(const song::IntoResult& result) {
  const song::SongResult& made = result.song;
  QString where;
  if (result.noteFound && result.ownTrack) {
    where = IntoReport::tr(
                "in a track of its own (track %1), just before its first note (track "
                "%2, tick %3)")
                .arg(result.setupTrack + 1)
                .arg(result.noteTrack + 1)
                .arg(result.noteTick);
  } else if (result.noteFound) {
    where = IntoReport::tr("just before its first note (tick %1)").arg(result.noteTick);
  } else if (result.ownTrack) {
    where = IntoReport::tr(
                "in a track of its own (track %1), after its last event, as it holds "
                "no note")
                .arg(result.setupTrack + 1);
  } else {
    where = IntoReport::tr("after its last event, as it holds no note");
  }
  QString timing;
  const std::uint64_t all = made.bars + made.startBars;
  if (all == 0) {
    timing = IntoReport::tr("its timing is unchanged.");
  } else if (made.setupStart == 0 || made.bars == 0) {
    timing =
        IntoReport::tr("the song starts %1 later to make room for the set-up.").arg(BarsText(all));
  } else if (made.startBars > 0) {
    timing = IntoReport::tr(
                 "the song starts %1 later, and from its first note on it plays %2 more later, "
                 "to make room for the set-up.")
                 .arg(BarsText(made.startBars), BarsText(made.bars));
  } else {
    timing = IntoReport::tr(
                 "from its first note on the song plays %1 later to make room for the "
                 "set-up.")
                 .arg(BarsText(made.bars));
  }
  return IntoReport::tr("the song (format %1, %2) with %3 %4; %5")
      .arg(made.format)
      .arg(TracksText(made.trackCount), EventsText(made.setupEvents), where, timing);
}

}  // namespace

QString IntoMadeText(const IntoFacts& facts) {
  const QString line = Translated() ? TranslatedLine(facts.result)
                                    : QString::fromStdString(song::IntoMadeLine(facts.result));
  return IntoReport::tr(kMade).arg(facts.song, facts.dump, line);
}

WrittenReport IntoWritten(const QString& fileName, const IntoFacts& facts) {
  WrittenReport report;
  report.headline =
      Translated()
          ? IntoReport::tr("Wrote %1: %2").arg(fileName, TranslatedLine(facts.result))
          : QString::fromStdString(song::IntoWrittenLine(fileName.toStdString(), facts.result));
  for (const QString& note : facts.notes) report.notes.append(note);
  report.warns = facts.result.song.bars + facts.result.song.startBars > 0;
  return report;
}

QString IntoRefusalText(const QString& dump, const QString& song, const QString& reason) {
  if (Translated()) {
    return IntoReport::tr("Cannot put the set-up of %1 into %2: %3; nothing was written.")
        .arg(dump, song, reason);
  }
  return Sentence(song::IntoRefusal(dump.toStdString(), song.toStdString(), reason.toStdString())) +
         QLatin1Char('.');
}
