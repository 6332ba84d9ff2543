#!/usr/bin/env bash
# The bash completion of pellum: its tables say what 'pellum --help' and 'pellum COMMAND --help'
# say (the commands, each command's options, which options take a value), and in bash it
# completes commands, options, option values and MIDI files.
# Usage: completion_test.sh PELLUM COMPLETION_FILE
set -u

pellum=$1
completion=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
LC_ALL=C
export LC_ALL

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$completion"

# The commands of 'pellum --help': the indented words under its "Commands:" heading.
help_commands() {
  "$pellum" --help | awk '
    /^[A-Za-z ]*[Cc]ommands:$|^SUBCOMMANDS:$/ { listing = 1; next }
    listing && /^$/ { exit }
    listing && /^  [a-z]/ { print $1 }'
}

# The options a help text names, one per line, with " value" after those that take one: on
# every indented line that starts with an option, the option spec is what comes before the
# description (two spaces or more); its options take a value when the spec shows one
# (--name=VALUE, --name VALUE, -o FILE).
help_options() {
  awk '/^ +-/ {
    sub(/^ +/, ""); sub(/  .*$/, "")
    value = ($0 ~ /=/ || $0 ~ /-[A-Za-z0-9-]+ [A-Z<[]/) ? " value" : ""
    n = split($0, parts, /[ ,=]+/)
    for (i = 1; i <= n; i++) if (parts[i] ~ /^--?[A-Za-z0-9]/) print parts[i] value
  }'
}

# The options the completion offers for COMMAND ("" for the global ones), in the same form.
completion_options() {
  local options option
  if [[ -z $1 ]]; then options=$_pellum_global_options; else options=$(_pellum_command_field "$1" 2); fi
  for option in $options; do
    if [[ -n $1 ]] && _pellum_value "$1" "$option" >/dev/null; then
      echo "$option value"
    else
      echo "$option"
    fi
  done
}

# Prints the lines only in A (the help) as "missing", only in B (the completion) as "extra".
compare() {
  local what=$1 help=$2 offered=$3 line
  while IFS= read -r line; do
    [[ -n $line ]] && fail "$what: the help has '$line', the completion does not"
  done < <(comm -23 <(sort -u <<<"$help") <(sort -u <<<"$offered"))
  while IFS= read -r line; do
    [[ -n $line ]] && fail "$what: the completion has '$line', the help does not"
  done < <(comm -13 <(sort -u <<<"$help") <(sort -u <<<"$offered"))
}

# --- the tables against the help ---
commands=$(help_commands)
[[ -n $commands ]] || fail "no commands found in 'pellum --help'"
compare "the commands (first table of $completion)" "$commands" "$(_pellum_commands)"
compare "the options of pellum (_pellum_global_options)" \
  "$("$pellum" --help | sed -n '/^Options:/,/^$/p' | help_options)" "$(completion_options "")"
# A command whose --help is the general help (pellum help) has no options of its own.
general_help=$("$pellum" --help)
for command in $commands; do
  command_help=$("$pellum" "$command" --help)
  [[ $command_help == "$general_help" ]] && command_help=""
  compare "the options of 'pellum $command' (its line in the first table; values: second table)" \
    "$(help_options <<<"$command_help")" "$(completion_options "$command")"
done

# --- the completion in bash ---
if [[ ! -r /usr/share/bash-completion/bash_completion ]]; then
  echo "SKIP: bash-completion is not installed; the tables were checked, the completion was not run"
  [[ $failures -eq 0 ]] && exit 77
  exit 1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/pellum-completion-test.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/disk1"
touch "$folder/song.mid" "$folder/OLD.MID" "$folder/notes.txt" "$folder/take.kar"

# Each case: the words on the line so far (the last one is being completed) | what is offered
# (@commands: the commands of 'pellum --help').
cases='
con|convert
|@commands
--v|--version
convert --le|--level
convert --level |2 3 standard
convert --level=s|standard
convert --format |0 1
preferences --input |midi smf
preferences --song |no yes
convert --song |OLD.MID disk1/ song.mid take.kar
convert |OLD.MID disk1/ song.mid take.kar
convert song.mid -o |OLD.MID disk1/ song.mid take.kar
convert --profile n|notes.txt
show so|song.mid
help pre|preferences
preferences |
nonsense --|
'
while IFS='|' read -r line expected; do
  [[ -z $line && -z $expected ]] && continue
  [[ $expected == @commands ]] && expected=$(sort <<<"$commands" | tr '\n' ' ' | sed 's/ $//')
  offered=$(
    cd "$folder" || exit
    # shellcheck source=/dev/null
    source /usr/share/bash-completion/bash_completion
    # shellcheck source=/dev/null
    source "$completion"
    COMP_LINE="pellum $line"
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _pellum pellum "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    for word in "${COMPREPLY[@]}"; do
      if [[ -d $word ]]; then echo "$word/"; else echo "$word"; fi
    done | sort | tr '\n' ' ' | sed 's/ $//'
  )
  [[ $offered == "$expected" ]] || fail "'pellum $line' offers '$offered', expected '$expected'"
done <<<"$cases"

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s). The tables are at the top of $completion."
  exit 1
fi
echo "The completion's tables match the help, and it completes as expected."
