// The command numbers of Pellum's menus and accelerators. The application's own are Do
// Converting, Preferences, About and Pellum Help; the others are the standard file, edit and
// window commands that every document window has. A document is the explanation of a file's
// dump, which is read, not edited: there is no New, and the edit commands that change a document
// are shown disabled.
#pragma once

namespace command {

// The application's own commands.
inline constexpr int kPreferences = 32771;
inline constexpr int kDoConverting = 32772;
inline constexpr int kSendToToneGenerator = 32773;  // the active document's file
inline constexpr int kPutIntoSong = 32774;          // the active dump document's set-up
inline constexpr int kAbout = 57664;
inline constexpr int kHelp = 57667;  // the help page

// File commands.
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileRecent = 57616;  // where the recent-file list goes
inline constexpr int kAppExit = 57665;

// Edit commands. Copy and Select All work on the rows of the explanation; Undo, Cut and Paste
// would change a document, and stay disabled.
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditSelectAll = 57642;
inline constexpr int kEditUndo = 57643;

// Window commands: the documents are tabs of the main window; the next and previous pane are
// the next and previous document.
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

}  // namespace command
