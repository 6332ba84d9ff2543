// The messages a changed parameter is sent as: its voice, pitch bend range and receive
// channel by rules of their own, a control change or registered or non-registered parameter
// where its mapping word names one, a parameter change (or the master volume) otherwise.
#pragma once

#include "convert/converter.h"
#include "convert/dump_observer.h"
#include "convert/parameter_walk.h"

namespace bulk_dump {

// A changed parameter that the level sends: its category and channel, then the first rule that
// applies. A drum set-up that no part plays goes out as parameter changes among the drum
// set-up changes.
ParameterOutcome SendChangedParameter(Converter& converter, const Parameter& parameter,
                                      const Walk& walk, bool& bankLsbCleared);

}  // namespace bulk_dump
