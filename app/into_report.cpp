/*
 * Turns the facts of a song that received a set-up into the desktop's texts. The sentences are
 * built by the song layer and then passed through the translation helpers, so the wording and its
 * placeholders must match the entries of kCoreWords; a sentence changed there needs its entry
 * changed here.
 */
#include "app/into_report.h"

#include <QCoreApplication>

#include "song/into_report.h"

namespace {

// The context of this file's texts in the translations.
struct IntoReport {
  Q_DECLARE_TR_FUNCTIONS(IntoReport)
};

// The core's words of the report (song/into_report.h), named here for the translations
// (lupdate reads them); TranslatedWords looks them up.
[[maybe_unused]] constexpr const char* kCoreWords[] = {
    QT_TRANSLATE_NOOP("Report", "Wrote %1: %2"),
    QT_TRANSLATE_NOOP("Report", "the song (format %1, %2) with %3 %4; %5"),
    QT_TRANSLATE_NOOP(
        "Report",
        "in a track of its own (track %1), just before its first note (track %2, tick %3)"),
    QT_TRANSLATE_NOOP("Report", "just before its first note (tick %1)"),
    QT_TRANSLATE_NOOP("Report",
                      "in a track of its own (track %1), after its last event, as it holds no "
                      "note"),
    QT_TRANSLATE_NOOP("Report", "after its last event, as it holds no note"),
    QT_TRANSLATE_NOOP("Report", "its timing is unchanged."),
    QT_TRANSLATE_NOOP("Report", "the song starts %1 later to make room for the set-up."),
    QT_TRANSLATE_NOOP("Report",
                      "the song starts %1 later, and from its first note on it plays %2 more "
                      "later, to make room for the set-up."),
    QT_TRANSLATE_NOOP("Report",
                      "from its first note on the song plays %1 later to make room for the "
                      "set-up."),
    QT_TRANSLATE_NOOP("Report", "cannot put the set-up of %1 into %2: %3; nothing was written"),
};

}  // namespace

// The three values go in through one arg call, so a "%1" inside a file name is left as it is and
// not taken for a placeholder.
QString IntoMadeText(const IntoFacts& facts) {
  return IntoReport::tr("%1 with the set-up of %2: %3")
      .arg(facts.song, facts.dump, TranslatedWords(song::IntoMadeLine(facts.result)));
}

// The headline names the file actually written, which may differ from the song's name in the
// facts; the notes follow in their order.
WrittenReport IntoWritten(const QString& fileName, const IntoFacts& facts) {
  WrittenReport report;
  report.headline = TranslatedWords(song::IntoWrittenLine(fileName.toStdString(), facts.result));
  for (const QString& note : facts.notes) report.notes.append(note);
  // A shift at the start or at the first note is enough to warn: 0 and 2 bars warn, 0 and 0 do
  // not.
  report.warns = facts.result.song.bars + facts.result.song.startBars > 0;
  return report;
}

// The reason lands between a colon and "; nothing was written", so it should be a clause without a
// capital or a full stop.
QString IntoRefusalText(const QString& dump, const QString& song, const QString& reason) {
  return TranslatedSentence(
      song::IntoRefusal(dump.toStdString(), song.toStdString(), reason.toStdString()));
}
