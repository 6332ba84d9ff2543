// The main window: the menus, the accelerators and the area that holds the documents, one tab
// each. While no document is open it shows the File and Help menus; while one is, the File,
// Edit, Window and Help menus of a document, whose File menu keeps Do Converting and
// Preferences. Both File menus list the recent files. Files dropped on the window open as
// documents; the status bar says what a conversion or a save wrote, in the command's words.
// The window keeps its size and place in the profile.
#pragma once

#include <QList>
#include <QMainWindow>

#include "app/report_text.h"

class CPellumApp;
class CPellumDoc;
class CPellumView;
class HintArea;
class PlayControls;
class ReportLabel;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CPellumApp& app);

  QMdiArea* MdiArea() const;
  HintArea* Area() const { return mdiArea_; }
  // Opens a window on the document; the document lives as long as its windows.
  QMdiSubWindow* AddDocumentWindow(CPellumDoc* document);
  // The view of the active document window, or null.
  CPellumView* ActiveView() const;
  // The top-level menus that the menu bar shows now.
  QList<QMenu*> ShownMenus() const;
  // The action that carries a command in the menu shown now, or the window's own for keys.
  QAction* ActionFor(int command) const;
  // Play, Play Original and Stop of the active document.
  PlayControls* Player() const { return play_; }
  // Fills the recent-file places of both File menus from the application's list.
  void UpdateRecentFileMenu();
  // The whole report of what was written, in the status bar (its first line, the rest in the
  // tooltip and a click away).
  void ShowReport(const QString& text);
  ReportLabel* Report() const { return report_; }
  // The report in the status bar, and in a message box too when it warns.
  void TellWritten(const WrittenReport& report);
  // The caption of the main window's message boxes.
  static QString Caption();
  // The size the window opens at when the profile holds none: a document's columns whole.
  static QSize DefaultSize(const QRect& available);
  // A window's frame kept on a screen: no larger than its available area, and inside it.
  static QRect FitOnScreen(const QRect& frame, const QRect& available);
  // The smallest size at which a document's choices and its tree's scroll bar stay in reach.
  static QSize MinimumSize();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createActions();
  void createMenus();
  void createStatusBar();
  void createPlayControls();
  void updateMenus();
  void updateWindowMenu();
  void readSettings();
  void writeSettings();
  void showActiveStatus();

  QAction* newCommand(int command, const QString& text, const QKeySequence& shown = {});
  void addRecentFiles(QMenu* menu);

  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();
  void OnFileSend();
  void OnEditCopy();
  void OnEditSelectAll();
  void SaveDocument(CPellumDoc* document, const QString& path);

  CPellumApp& app_;
  HintArea* mdiArea_;
  ReportLabel* report_ = nullptr;
  bool shownOnce_ = false;

  // The File menu shown without a document window, and its Help menu.
  QMenu* fileMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  // The menus shown with a document window.
  QMenu* docFileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* docHelpMenu_ = nullptr;

  QAction* doConvertingAct_ = nullptr;  // 32772
  QAction* preferencesAct_ = nullptr;   // 32771
  QAction* exitAct_ = nullptr;          // 57665
  QAction* aboutAct_ = nullptr;         // 57664
  QAction* helpAct_ = nullptr;          // 57667
  QAction* openAct_ = nullptr;          // 57601
  QAction* closeAct_ = nullptr;         // 57602
  QAction* saveAct_ = nullptr;          // 57603
  QAction* saveAsAct_ = nullptr;        // 57604
  QAction* sendAct_ = nullptr;          // 32773
  QAction* putIntoAct_ = nullptr;       // 32774: Put Set-up Into Song (into_run.h)
  PlayControls* play_ = nullptr;        // Play, Play Original, Stop (play_run.h)
  QMenu* playMenu_ = nullptr;
  QAction* recentAct_ = nullptr;        // 57616: "Recent File", greyed while the list is empty
  QList<QAction*> recentFileActs_;      // 57616 + 1 ...: one per recent file
  QAction* undoAct_ = nullptr;          // 57643
  QAction* cutAct_ = nullptr;           // 57635
  QAction* copyAct_ = nullptr;          // 57634
  QAction* pasteAct_ = nullptr;         // 57637
  QAction* selectAllAct_ = nullptr;     // 57642
  QAction* nextPaneAct_ = nullptr;      // 57680: the next document
  QAction* previousPaneAct_ = nullptr;  // 57681: the previous document
};
