// The command numbers of Pellum's menus and accelerators. The application's own three are
// Do Converting, Preferences and About; the others are the standard file, edit and window
// commands that every document window has.
#pragma once

namespace command {

// The application's own commands.
inline constexpr int kPreferences = 32771;
inline constexpr int kDoConverting = 32772;
inline constexpr int kAbout = 57664;

// File commands.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileRecent = 57616;  // where the recent-file list goes
inline constexpr int kAppExit = 57665;

// Edit commands: in the menu and the accelerator table, but without a handler.
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;

// Window commands.
inline constexpr int kWindowNew = 57648;
inline constexpr int kWindowArrange = 57649;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTile = 57651;

// Pane commands: in the accelerator table only; there are no panes to move between.
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

}  // namespace command
