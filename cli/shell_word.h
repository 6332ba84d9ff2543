// A file name as one word a shell reads back as the same name, for the commands Pellum
// suggests ("pellum explain --level standard 'my song.mid'").
#pragma once

#include <string>
#include <string_view>

namespace cli {

// `name` as it stands when no shell would split, expand or take it for an option; else in
// single quotes, or in $'...' with \xNN escapes when it holds control characters. A name that
// starts with a dash gets "./" in front.
std::string ShellWord(std::string_view name);

}  // namespace cli
