// A loadable library that is not the MIDI port module (it lacks the module's entry), for the
// test of what the programs say when such a file lies where the module belongs.
extern "C" __attribute__((visibility("default"))) int pellum_midi_test_other() { return 0; }
