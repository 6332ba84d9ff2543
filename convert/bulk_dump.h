// The bulk dump conversion (Converter::ConvertBulkDump): one block at a time, recognised,
// described by its table and walked parameter by parameter (convert/bulk_block.h,
// convert/parameter_walk.h and the files beside them).
#pragma once

#include <cstdint>

#include "convert/description_table.h"

// True when a System Exclusive event's bytes (F0, its length, its data) are a VQ bulk dump
// block as ConvertBulkDump recognises one, short and damaged blocks included: the test that
// finds the dump, for the song output that removes the blocks it found.
bool IsBulkDumpBlock(const std::uint8_t* event, std::uint32_t eventSize);
