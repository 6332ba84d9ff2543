// What a capture brought, in the desktop's language: "204 blocks received, 0 missing, 0 with a
// wrong checksum", then a line each for the blocks asked for again, those missing, those with a
// wrong checksum, the groups the tone generator does not have and the other messages kept, as
// the command says them.
#pragma once

#include <QString>

#include "midi/capture.h"

QString CaptureSummaryText(const midi::CaptureResult& result);
