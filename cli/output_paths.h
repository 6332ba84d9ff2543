// Where the command writes: the default output name and the folder an output needs.
#pragma once

#include <string>

namespace cli {

// Where `pellum convert INPUT` writes without -o: <input name without extension>-setup.mid in
// the input's folder.
std::string DefaultOutputPath(const std::string& input);

// The folder `path` lies in ("." for a bare name) when it is not an existing folder; "" when it
// is.
std::string MissingFolder(const std::string& path);

}  // namespace cli
