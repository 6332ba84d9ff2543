// Where the command writes: the default output name and the folder an output needs.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Where `pellum convert INPUT` writes without -o: <input name without extension>-setup.mid
// (or -song.mid for the song with its set-up) in the input's folder.
inline constexpr std::string_view kSetUpSuffix = "-setup.mid";
inline constexpr std::string_view kSongSuffix = "-song.mid";
std::string DefaultOutputPath(const std::string& input, std::string_view suffix = kSetUpSuffix);

// The folder `path` lies in ("." for a bare name) when it is not an existing folder; "" when it
// is.
std::string MissingFolder(const std::string& path);

}  // namespace cli
