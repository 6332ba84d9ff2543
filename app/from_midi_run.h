// Do Converting with the bulk data "from MIDI": the port dialog, the capture with its progress
// window, then the conversion of what came, with the save dialog, as for a file.
#pragma once

#include <QString>

#include "app/report_text.h"
#include "convert/preferences.h"
#include "run/conversion_run.h"

class FileChooser;
class QWidget;

struct FromMidiReport {
  bool captured = false;  // blocks came and were converted (or at least offered to be)
  RunReport run;          // the conversion of the capture, when there was one
  QString summary;        // "204 blocks received, 0 missing, 0 with a wrong checksum"
  LeftOut leftOut;        // what the level leaves out
};

// Every failure is shown in a message box that says what to do; a Cancel ends it silently.
FromMidiReport ConvertFromMidi(QWidget* owner, FileChooser& files, const Preferences& settings);
