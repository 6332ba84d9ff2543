/*
 * Puts together the text told after a write, from two sources: sentences written here through
 * Report::tr, and Words from the core, which TranslatedWords looks up and fills in. SetupWritten
 * and SongWritten set the headline first, then append their notes to the same WrittenReport. Both
 * end with NoteRead, so the cut-dump warning and the level's note close the list in either report.
 * Along the way `warns` is only raised by notes, never lowered. Nothing is kept between calls.
 */
#include "app/report_text.h"

#include <QCoreApplication>

#include "explain/explanation.h"
#include "song/song_report.h"

namespace {

// The context of this file's texts in the translations.
struct Report {
  // Gives the struct a static tr() with the context "Report". TranslatedWords passes the same name
  // to translate(), so the two must change together or the core's texts lose their translations.
  Q_DECLARE_TR_FUNCTIONS(Report)
};

// The core's words for the notes, named here for the translations (lupdate reads them).
[[maybe_unused]] constexpr const char* kCoreWords[] = {
    QT_TRANSLATE_NOOP("Report", "track %1 also holds a bulk dump; it is left as it is"),
    QT_TRANSLATE_NOOP("Report",
                      "1 block of the bulk dump stays in the song as it was, as the set-up does "
                      "not carry it: %1"),
    QT_TRANSLATE_NOOP("Report",
                      "%1 blocks of the bulk dump stay in the song as they were, as the set-up "
                      "does not carry them (the first: %2)"),
    QT_TRANSLATE_NOOP("Report",
                      "1 event before the dump changes nothing the set-up holds and stays as it "
                      "is: %1"),
    QT_TRANSLATE_NOOP("Report",
                      "%1 events before the dump change nothing the set-up holds and stay as they "
                      "are; the first: %2"),
    QT_TRANSLATE_NOOP("Report",
                      "track %1 ends at byte %2, before its End of Track (%3): %4; nothing after "
                      "that point was read"),
    QT_TRANSLATE_NOOP("Report", "the file is cut short there"),
    QT_TRANSLATE_NOOP("Report", "its chunk ends there"),
    QT_TRANSLATE_NOOP("Report", "its data is damaged there"),
    QT_TRANSLATE_NOOP("Report", "1 block of its bulk dump was read"),
    QT_TRANSLATE_NOOP("Report", "%1 blocks of its bulk dump were read"),
    QT_TRANSLATE_NOOP("Report", "%1, the last at %2"),
    QT_TRANSLATE_NOOP("Report",
                      "Wrote %1: the song (format %2, %3) with %4 in place of its bulk dump (%5); "
                      "%6"),
    QT_TRANSLATE_NOOP("Report", "1 bar"),
    QT_TRANSLATE_NOOP("Report", "%1 bars"),
    QT_TRANSLATE_NOOP("Report", "1 block"),
    QT_TRANSLATE_NOOP("Report", "%1 blocks"),
    QT_TRANSLATE_NOOP("Report", "its timing is unchanged."),
    QT_TRANSLATE_NOOP("Report", "the song starts %1 later to make room for the set-up."),
    QT_TRANSLATE_NOOP("Report",
                      "the song starts %1 later, and from its bulk dump on it plays %2 more later, "
                      "to make room for the set-up."),
    QT_TRANSLATE_NOOP("Report",
                      "from its bulk dump on the song plays %1 later to make room for the set-up."),
};

// The note on what the level leaves out, as the command gives it; the document lists them.
void NoteLeftOut(WrittenReport& report, VqLevel level, const LeftOut& leftOut) {
  // Gathers up to two parts and joins them into one note. With notSent 3 and voices 1 at STANDARD:
  // "At STANDARD, 3 changed settings are not sent and 1 Level 3 voice is sent with bank LSB 0; the
  // document lists them."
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
  // With both counts 0 there is no note; parts[0] below relies on this return.
  if (parts.isEmpty()) return;
  const QString what =
      parts.size() == 2 ? Report::tr("%1 and %2").arg(parts[0], parts[1]) : parts[0];
  report.notes.append(
      Report::tr("At %1, %2; the document lists them.").arg(LevelText(level), what));
}

// The notes every report ends with: a dump cut short (a warning), and what the level left out.
void NoteRead(WrittenReport& report, VqLevel level, const ReadFacts& read) {
  // An empty text means the track reached its End of Track; `warns` then stays as the caller left
  // it.
  if (const QString cut = EndingText(read.ending, read.dumpTrack); !cut.isEmpty()) {
    report.notes.append(cut);
    report.warns = true;
  }
  // What the level leaves out adds a line but does not raise `warns`.
  NoteLeftOut(report, level, read.leftOut);
}

}  // namespace

// Works by recursion, as each argument is itself a Words with its own pattern or plain text. An
// empty pattern ends the recursion: the plain text is taken as it is, without a look-up.
QString TranslatedWords(const Words& words) {
  if (words.pattern.empty()) return QString::fromStdString(words.plain);
  // translate() gives the pattern itself back when no translation is found, so the English text
  // still gets its arguments.
  const QString pattern = QCoreApplication::translate("Report", words.pattern.c_str());
  // One pass, so that an argument's own text (a file name with a %) stays as it is.
  QString text;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    // A placeholder is % and one digit from 1 to 9, so "%10" reads as argument 1 followed by "0".
    // A % before anything else, or at the very end, is copied as text; the length is tested before
    // the next character is read.
    if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
        pattern[i + 1] <= QLatin1Char('9')) {
      // %1 is arguments[0]. A placeholder without an argument to match vanishes from the text.
      const auto n = static_cast<std::size_t>(pattern[i + 1].unicode() - '1');
      if (n < words.arguments.size()) text += TranslatedWords(words.arguments[n]);
      // Steps over the digit; the loop's own step goes past it to what follows.
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

// "track %1 also holds a bulk dump; it is left as it is" with argument 2 becomes "Track 2 also
// holds a bulk dump; it is left as it is."
QString TranslatedSentence(const Words& words) {
  QString text = TranslatedWords(words);
  // A capital for the sentence's own first word: where a translation starts with an argument
  // (a file's name), the name stays as it is.
  const QString start =
      words.pattern.empty() ? text : QCoreApplication::translate("Report", words.pattern.c_str());
  // The test looks at the pattern, not the filled-in text: one that starts with %1 fails it, and a
  // file "song.mid" keeps its small s. When it passes, the letter was copied first into `text`, so
  // text[0] exists.
  if (!start.isEmpty() && start[0] >= QLatin1Char('a') && start[0] <= QLatin1Char('z')) {
    text[0] = text[0].toUpper();
  }
  // The ideographic full stop (U+3002) also counts as an ending, so such a translation does not
  // get a second stop.
  if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QChar(0x3002))) {
    text += QLatin1Char('.');
  }
  return text;
}

QString TracksText(std::size_t count) {
  return count == 1 ? Report::tr("1 track") : Report::tr("%1 tracks").arg(count);
}

QString EventsText(std::size_t count) {
  return count == 1 ? Report::tr("1 set-up event") : Report::tr("%1 set-up events").arg(count);
}

// Takes the words through TranslatedWords rather than TranslatedSentence, because they stand after
// "Warning: " and this pattern brings its own full stop.
QString EndingText(const TrackEnding& ending, int track) {
  if (!ending.beforeEndOfTrack) return {};
  return Report::tr("Warning: %1.").arg(TranslatedWords(explain::TrackEndingWords(ending, track)));
}

QString WrittenReport::Text() const {
  QStringList lines{headline};
  lines += notes;
  return lines.join(QLatin1Char('\n'));
}

// Level 3 leaves the switch for the return below it, so a value outside the enumerators is named
// "Level 3" too. Without a default label, a compiler can point out an enumerator added later.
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

// `warns` starts false here, so a cut dump is the one thing that raises it for a set-up file.
WrittenReport SetupWritten(const QString& fileName, std::uint16_t format, std::uint16_t tracks,
                           std::uint32_t events, VqLevel level, const ReadFacts& read) {
  WrittenReport report;
  report.headline = Report::tr("Wrote %1: format %2, %3, %4 (%5)")
                        .arg(fileName)
                        .arg(format)
                        .arg(TracksText(tracks), EventsText(events), LevelText(level));
  NoteRead(report, level, read);
  return report;
}

WrittenReport SongWritten(const QString& fileName, const song::SongResult& song, VqLevel level,
                          const ReadFacts& read) {
  // Gathered once, so that the headline and the notes speak from the same facts.
  const song::SongFacts facts = song::FactsOf(song);
  WrittenReport report;
  report.headline = TranslatedWords(song::SongWritten(fileName.toStdString(), facts));
  // This assigns rather than raises, so it has to come before the notes: placed after them, it
  // would wipe out their warning whenever both bar counts are 0.
  report.warns = song.bars + song.startBars > 0;
  for (const Words& note : song::OtherDumpNotes(facts)) {
    report.notes.append(TranslatedSentence(note));
    report.warns = true;
  }
  // Blocks the set-up does not carry stay in the song where they were.
  if (const Words kept = song::KeptBlocksNote(facts); !kept.pattern.empty()) {
    // An empty pattern is how the core says there is nothing to tell; the same holds for the
    // events below.
    report.notes.append(TranslatedSentence(kept));
    report.warns = true;
  }
  // Events before the dump that change nothing the set-up holds stay where they are.
  if (const Words outside = song::OutsideEventsNote(facts); !outside.pattern.empty()) {
    // Leaves `warns` alone, unlike the two kinds of note above: events that stay put do not call
    // for a message box by themselves.
    report.notes.append(TranslatedSentence(outside));
  }
  NoteRead(report, level, read);
  return report;
}
