// A kind of output that is made from the input and its set-up together: the song with its
// set-up. The conversion run converts as always (to the format 0 set-up), then hands the input's
// bytes and the set-up to the maker and writes what it makes instead of the set-up file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/convert_image.h"

class OutputMaker {
 public:
  virtual ~OutputMaker() = default;

  struct Made {
    std::vector<std::uint8_t> bytes;  // the file to write
    std::string refusal;              // why nothing can be made from this input; "" when made
    std::string message;              // the message box text for a refusal
  };
  // `displayName` is the input's name as the run shows it.
  virtual Made Make(std::span<const std::uint8_t> input, const ConversionResult& setup,
                    std::string_view displayName) = 0;
};
