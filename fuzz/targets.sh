# The fuzz targets and what each runs over (sourced by run_fuzzers.sh and run_long.sh).
targets=(smf_load conversion bulk_dump cli_parser profile conversion_real_memory song fast_path
  state)
# The seed corpora of a target (the real-memory conversion and the song share the conversion's,
# the fast path and the model take it beside the fast path's own).
corpus_of() {
  case $1 in
    conversion_real_memory | song) echo conversion ;;
    fast_path | state) echo fast_path conversion ;;
    *) echo "$1" ;;
  esac
}
# The words a target's inputs are made of: the command line's own for its parser, none for the
# profile (text of any kind), else MIDI's.
dictionary_options() {
  case $1 in
    cli_parser) echo -dict=fuzz/cli.dict ;;
    profile) ;;
    *) echo -dict=fuzz/midi.dict ;;
  esac
}
