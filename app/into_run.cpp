/*
 * Puts one dump's set-up into several songs and opens the results as unsaved documents.
 * PutSetupIntoSongs asks for the songs and shows progress, PutSetupInto converts the dump once,
 * and PutInto then combines that prepared set-up with one song at a time. Every song yields an
 * IntoOutcome, made or refused, so one bad song does not stop the others. Documents are opened and
 * refusals told only after the whole batch is done.
 */
#include "app/into_run.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>
#include <functional>

#include "app/desktop_run_ui.h"
#include "app/file_chooser.h"
#include "app/messages.h"
#include "app/pellum_doc.h"
#include "convert/conversion_context.h"
#include "explain/explain_file.h"
#include "platform/file.h"
#include "run/convert_image.h"
#include "song/into_report.h"

namespace {

// The context of this file's texts in the translations.
struct IntoRun {
  Q_DECLARE_TR_FUNCTIONS(IntoRun)
};

// Makes a deep copy, so the source vector may be cleared afterwards.
QByteArray ToBytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// A note of the core's, as a line of the report.
QString Note(const std::string& note) { return QString::fromStdString(note) + QLatin1Char('.'); }

// The made flag keeps its default of false, which is what sends the caller to the refusal text and
// away from the content.
IntoOutcome Refused(const QString& song, QString refusal) {
  IntoOutcome outcome;
  outcome.song = song;
  outcome.refusal = std::move(refusal);
  return outcome;
}

// One song: read whole, as the command reads it, the set-up put into it, and the written song
// explained before its first note.
IntoOutcome PutInto(const song::DumpForSongs& dump, const QString& dumpName, const QString& path) {
  const QString songName = QFileInfo(path).fileName();
  platform::FileBytes file;
  const platform::FileResult read =
      platform::ReadWholeFile(QFile::encodeName(path).toStdString(), file);
  if (!read.ok()) {
    return Refused(path, messages::FileErrorText(messages::FileAccess::Read, path,
                                                 QString::fromLocal8Bit(read.reason)));
  }
  // The song is made at the level the dump was prepared for, and it is explained at that same
  // level below.
  song::SongOptions options;
  options.level = dump.level;
  song::IntoResult made = song::MakeSongInto(file.span(), dump, options);
  if (!made.song.made) {
    QString refusal =
        IntoRefusalText(dumpName, songName, QString::fromStdString(made.song.refusal));
    // The desktop's way to a song with a dump of its own.
    if (made.ownDump) {
      refusal += QLatin1Char('\n') +
                 IntoRun::tr("Open it, and choose \"song with set-up\" as its output file.");
    }
    return Refused(path, refusal);
  }
  IntoOutcome outcome;
  outcome.song = path;
  outcome.made = true;
  DocumentContent& content = outcome.content;
  content.choices = Preferences{0, StoredLevel(dump.level), 0, 1};
  content.song = true;
  content.into = true;
  // The order matters: the bytes are copied into the document and explained first, and only then
  // cleared, so that the result moved into the facts at the end does not carry a second copy of
  // the song.
  content.bytes = ToBytes(made.song.bytes);
  explain::FileExplanation explained = explain::ExplainFirstNote(made.song.bytes, dump.level);
  made.song.bytes.clear();
  content.firstNote = true;
  // A failed explanation does not undo the song: made stays true and the bytes are kept, so the
  // document still opens, with the failure text in place of the settings.
  if (explained.outcome == explain::FileExplanation::Outcome::kExplained) {
    content.outcome = DocumentContent::Outcome::Explained;
    content.explanation = std::move(explained.explanation);
    // The explanation carries the proposed output name, not the name of the song that was read,
    // because it describes the new file.
    content.explanation.file = QFileInfo(ProposedOutputPath(path, true)).fileName().toStdString();
  } else {
    content.outcome = DocumentContent::Outcome::OutOfMemory;
    content.failure = IntoRun::tr("Its set-up is too large to be explained in memory.");
  }
  IntoFacts& facts = content.intoFacts;
  facts.dump = dumpName;
  facts.song = songName;
  // Both notes are optional, and an empty text adds no line. This one reads the result, so it must
  // come before the result is moved into the facts.
  if (const std::string note = song::IntoOutsideNote(made).Text(); !note.empty()) {
    facts.notes.append(Note(note));
  }
  if (const std::string note = song::DumpLeftOutNote(dump).Text(); !note.empty()) {
    facts.notes.append(Note(note));
  }
  facts.result = std::move(made);
  return outcome;
}

}  // namespace

// The outcomes come in the order of the songs, one for each path, including when the dump itself
// cannot be used.
QList<IntoOutcome> PutSetupInto(const CPellumDoc& dump, const QStringList& songs,
                                const std::function<void(qsizetype)>& step) {
  QList<IntoOutcome> outcomes;
  const QString dumpName = dump.Title();
  const VqLevel level = NearestLevel(dump.Choices().outputVQLevel);
  // The dump's format 0 set-up, made once for every song.
  ConversionContext context(PreferencesFor(level));
  // If the dump fails to convert, no song is read and step is not called; each song is refused by
  // name with the same reason.
  ConversionResult converted = ConvertImage(context, dump.Input());
  if (converted.outcome != ConversionResult::Outcome::Converted) {
    const QString reason = converted.outcome == ConversionResult::Outcome::OutOfMemory
                               ? IntoRun::tr("its set-up is too large to be made in memory")
                               : IntoRun::tr("it holds no VQ bulk dump");
    for (const QString& song : songs) {
      outcomes.append(Refused(song, IntoRefusalText(dumpName, QFileInfo(song).fileName(), reason)));
    }
    return outcomes;
  }
  // The converted output is moved into the prepared dump, which all songs then share unchanged.
  const song::DumpForSongs prepared =
      song::PrepareDump(dump.Input(), std::move(converted.output), converted.dumpTrack, level);
  for (qsizetype i = 0; i < songs.size(); ++i) {
    if (step) step(i);
    outcomes.append(PutInto(prepared, dumpName, songs[i]));
  }
  return outcomes;
}

// An empty result means that the user cancelled or that all the songs were refused; in the second
// case the message has already been shown.
QString PutSetupIntoSongs(QWidget* owner, FileChooser& files, const CPellumDoc& dump,
                          const std::function<void(CPellumDoc*)>& open) {
  const QStringList songs = files.ChooseFiles(FileDialogKind::IntoSongs, owner);
  if (songs.isEmpty()) return {};
  const QString caption = owner->window()->windowTitle();
  // Songs are made one at a time; the progress shows when they take a while.
  QList<IntoOutcome> outcomes;
  {
    // The null button text leaves the dialog without a Cancel button, so the batch runs to its
    // end. The enclosing block destroys the dialog before documents open or a message appears.
    QProgressDialog progress(
        IntoRun::tr("Putting the set-up of %1 into the songs...").arg(dump.Title()), QString(), 0,
        static_cast<int>(songs.size()), owner);
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    // In milliseconds: a batch expected to finish within half a second shows no window.
    progress.setMinimumDuration(500);
    // The step comes before its song, so the value is the number of songs finished: with three
    // songs it runs 0, 1, 2, and the call after the batch sets 3, the maximum, which closes the
    // progress.
    outcomes = PutSetupInto(dump, songs,
                            [&progress](qsizetype i) { progress.setValue(static_cast<int>(i)); });
    progress.setValue(static_cast<int>(songs.size()));
  }
  int opened = 0;
  QStringList refusals;
  for (IntoOutcome& outcome : outcomes) {
    if (!outcome.made) {
      refusals.append(outcome.refusal);
      continue;
    }
    // The document is filled before it is handed to open, so the receiver gets it with its content
    // in place. The content is moved out, and the outcome must not be used for it again.
    auto* document = new CPellumDoc(owner);
    document->OpenInto(outcome.song, QFileInfo(ProposedOutputPath(outcome.song, true)).fileName(),
                       std::move(outcome.content));
    open(document);
    ++opened;
  }
  if (!refusals.isEmpty()) {
    messages::ShowFileError(owner, caption, refusals.join(QStringLiteral("\n\n")));
  }
  if (opened == 0) return {};
  // The count covers opened documents only: three songs with one refused are told as 2.
  return opened == 1
             ? IntoRun::tr("The set-up of %1 is in 1 song; Save As writes it.").arg(dump.Title())
             : IntoRun::tr("The set-up of %1 is in %2 songs; Save As writes each of them.")
                   .arg(dump.Title())
                   .arg(opened);
}
