// Whether a parameter of a block changes what the tone generator holds: against its power-on
// value, or against the state of a baseline.
#pragma once

#include "convert/converter.h"
#include "convert/parameter_walk.h"
#include "convert/setup_baseline.h"

namespace bulk_dump {

// Changed when a byte differs from its default; a default of 0xFE at the first differing byte
// marks a parameter that is never sent, a default of 0xFF (which no data byte equals) one that
// is always sent.
bool DiffersFromPowerOn(const Parameter& parameter, const DescriptionTable& table);

// Changed against the baseline: a byte differs from what the state holds there. A default of
// 0xFE at the first differing byte still marks a parameter that is never sent.
bool DiffersFromBaseline(const Converter& converter, const Parameter& parameter, const Walk& walk,
                         const SetupBaseline::Start& start);

}  // namespace bulk_dump
