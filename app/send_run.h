// Send to Tone Generator: the active document's file played to a tone generator on a MIDI port,
// as `pellum send` plays it (the set-up of its dump at the document's level, or its own
// events), with the port dialog and a progress window with Stop.
#pragma once

#include <QString>

#include "convert/preferences.h"

class QWidget;

// Sends the file at `path`. Every failure is shown in a message box that says what to do; a
// Cancel ends it silently. Gives the line for the status bar: "Sent 174 set-up events to
// 'tg:in' in 1.0 s", what a stop sent, or nothing.
QString SendToToneGenerator(QWidget* owner, const QString& path, const Preferences& choices);
