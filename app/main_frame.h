// The main window: the menus, the accelerators and the area that holds document windows.
// While no document window is open it shows the File and Help menus; while one is, the File,
// Edit, Window and Help menus of a document, whose File menu keeps Do Converting and
// Preferences. Both File menus list the recent files. Files dropped on the window open as
// documents; a status bar says what a conversion wrote.
#pragma once

#include <QList>
#include <QMainWindow>

class CPellumApp;
class CPellumDoc;
class CPellumView;
class HintArea;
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
  // Fills the recent-file places of both File menus from the application's list.
  void UpdateRecentFileMenu();
  // A short message in the status bar.
  void ShowStatus(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createActions();
  void createMenus();
  void updateMenus();
  void updateWindowMenu();

  QAction* newCommand(int command, const QString& text, const QKeySequence& shown = {});
  void addRecentFiles(QMenu* menu);

  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();
  void OnWindowNew();
  void OnWindowArrange();

  CPellumApp& app_;
  HintArea* mdiArea_;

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
  QAction* newAct_ = nullptr;           // 57600
  QAction* openAct_ = nullptr;          // 57601
  QAction* closeAct_ = nullptr;         // 57602
  QAction* saveAct_ = nullptr;          // 57603
  QAction* saveAsAct_ = nullptr;        // 57604
  QAction* recentAct_ = nullptr;        // 57616: "Recent File", greyed while the list is empty
  QList<QAction*> recentFileActs_;      // 57616 + 1 ...: one per recent file
  QAction* undoAct_ = nullptr;          // 57643
  QAction* cutAct_ = nullptr;           // 57635
  QAction* copyAct_ = nullptr;          // 57634
  QAction* pasteAct_ = nullptr;         // 57637
  QAction* windowNewAct_ = nullptr;     // 57648
  QAction* cascadeAct_ = nullptr;       // 57650
  QAction* tileAct_ = nullptr;          // 57651
  QAction* arrangeAct_ = nullptr;       // 57649

  // Accelerators without a menu item.
  QAction* nextPaneAct_ = nullptr;      // 57680
  QAction* previousPaneAct_ = nullptr;  // 57681
};
