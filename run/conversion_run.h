// The Do Converting command: choose an input file, convert its first bulk-dump track, save.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "convert/conversion_context.h"
#include "convert/preferences.h"
#include "platform/file.h"
#include "run/convert_image.h"

class OutputMaker;

// What the open and save dialogs fill.
struct FileChoice {
  std::int16_t ok = 0;  // 1 confirmed, 0 cancelled
  std::string path;
};

// What the run needs of a user interface. The desktop application shows dialogs; the command
// line answers from its arguments; tests answer from a script.
class RunUi {
 public:
  virtual ~RunUi() = default;
  // The open dialog: an existing *.mid file. Sets ok and, on OK, path.
  virtual void ChooseInputFile(FileChoice& choice) = 0;
  // The save dialog, which asks before an existing file is replaced. Sets ok and path.
  virtual void ChooseOutputFile(FileChoice& choice) = 0;
  // The modeless progress dialog with the file's display name; hidden again before any message.
  virtual void ShowProgress(std::string_view displayName) = 0;
  virtual void HideProgress() = 0;
  // A message box with one OK button.
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
  // The input could not be read or the output could not be written.
  virtual void ShowFileError(const platform::FileResult& failure) = 0;
  // True when the save dialog is offered again after the output could not be written, so that
  // the conversion is not lost (the desktop); false ends the run there (the command line).
  virtual bool ChoosesAgainAfterWriteFailure() const { return false; }
};

// How a run ended, for the caller that wants to say more than the dialogs did.
struct RunReport {
  enum class Outcome {
    InputCancelled,   // the open dialog was cancelled
    ReadFailed,       // the input could not be read (ShowFileError was called)
    NoBulkData,       // no track held a bulk dump (the message was shown)
    OutputCancelled,  // the save dialog was cancelled
    WriteFailed,      // the output could not be written (ShowFileError was called)
    Refused,          // the output maker cannot make its kind of file of this input (the
                      // message was shown; failure.reason says why)
    Written,          // the output file was written
  };
  Outcome outcome = Outcome::InputCancelled;
  std::string inputPath;
  std::string outputPath;
  std::uint16_t format = 0;       // of the written file
  std::uint16_t trackCount = 0;   // of the written file
  std::uint32_t setupEvents = 0;  // events written, end-of-track events not counted
  // Written: the converted track (0 for the first) and how it ends; one that ends before its
  // End of Track was read up to there only (explain::TrackEndingNote says so in words).
  int dumpTrack = -1;
  TrackEnding ending;
  platform::FileResult failure;  // ReadFailed, WriteFailed, Refused
};

// One Do Converting command with the preferences it is given. The conversion itself is
// ConvertImage (run/convert_image.h) within the run's own context.
class ConversionRun {
 public:
  ConversionRun(RunUi& ui, Preferences preferences) : ui_(ui), context_(preferences) {}
  // A run that writes what `maker` makes of the input and its format 0 set-up (the song with
  // its set-up) instead of the set-up file.
  ConversionRun(RunUi& ui, Preferences preferences, OutputMaker& maker);
  // The whole command, from the open dialog to the saved file or the message.
  RunReport Run();
  // The context the conversion works in (tests set its memory seam through it).
  ConversionContext& Context() { return context_; }

 private:
  RunUi& ui_;
  ConversionContext context_;
  OutputMaker* maker_ = nullptr;
};

// The name shown for a path: the part after the last separator ('\\' or '/') past index 0.
std::string DisplayName(std::string_view path);

// "No VQ Bulk data found.\n  " followed by the display name.
std::string NoBulkMessage(std::string_view displayName);
inline constexpr std::string_view kConvertCaption = "Convert";
