#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "app/accelerators.h"
#include "app/app_resources.h"
#include "app/commands.h"
#include "app/file_chooser.h"
#include "app/hint_area.h"
#include "app/messages.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/recent_files.h"
#include "app/same_file.h"

namespace {

QIcon AppIcon() {
  QIcon icon;
  for (const char* path : {app_resources::kAppIcon16, app_resources::kAppIcon32,
                           app_resources::kAppIcon48, app_resources::kAppIcon64}) {
    icon.addFile(QString::fromUtf8(path));
  }
  return icon;
}

QIcon DocumentIcon() {
  QIcon icon;
  icon.addFile(QString::fromUtf8(app_resources::kDocumentIcon32));
  icon.addFile(QString::fromUtf8(app_resources::kDocumentIcon64));
  return icon;
}

}  // namespace

CMainFrame::CMainFrame(CPellumApp& app) : app_(app), mdiArea_(new HintArea(this)) {
  app_resources::Load();
  setWindowTitle(QString::fromUtf8(CPellumApp::kTitle));
  setWindowIcon(AppIcon());
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::updateMenus);
  setAcceptDrops(true);

  createActions();
  createMenus();
  updateMenus();
  statusBar();
  resize(640, 480);
}

QMdiArea* CMainFrame::MdiArea() const { return mdiArea_; }

// Every action carries its command number; the accelerator table gives its keys. Actions with
// keys also belong to the window itself, so their keys work whichever menu is shown.
QAction* CMainFrame::newCommand(int command, const QString& text, const QKeySequence& shown) {
  auto* action = new QAction(text, this);
  action->setData(command);
  const QList<QKeySequence> keys = accelerators::KeysFor(command, shown);
  if (!keys.isEmpty()) {
    action->setShortcuts(keys);
    addAction(action);
  }
  return action;
}

void CMainFrame::createActions() {
  // The application's own commands, in both File menus.
  doConvertingAct_ = newCommand(command::kDoConverting, tr("&Do Converting..."));
  connect(doConvertingAct_, &QAction::triggered, &app_, &CPellumApp::OnDoConverting);
  preferencesAct_ = newCommand(command::kPreferences, tr("&Preferences..."));
  connect(preferencesAct_, &QAction::triggered, &app_, &CPellumApp::OnPreferences);
  exitAct_ = newCommand(command::kAppExit, tr("E&xit"));
  connect(exitAct_, &QAction::triggered, this, &QWidget::close);
  aboutAct_ = newCommand(command::kAbout, tr("&About Pellum..."));
  connect(aboutAct_, &QAction::triggered, &app_, &CPellumApp::OnAbout);

  // The document commands.
  newAct_ = newCommand(command::kFileNew, tr("&New"));
  connect(newAct_, &QAction::triggered, &app_, &CPellumApp::OnFileNew);
  openAct_ = newCommand(command::kFileOpen, tr("&Open..."));
  connect(openAct_, &QAction::triggered, &app_, &CPellumApp::OnFileOpen);
  closeAct_ = newCommand(command::kFileClose, tr("&Close"));
  connect(closeAct_, &QAction::triggered, this, &CMainFrame::OnFileClose);
  saveAct_ = newCommand(command::kFileSave, tr("&Save"));
  connect(saveAct_, &QAction::triggered, this, &CMainFrame::OnFileSave);
  saveAsAct_ = newCommand(command::kFileSaveAs, tr("Save &As..."));
  connect(saveAsAct_, &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
  recentAct_ = newCommand(command::kFileRecent, tr("Recent File"));
  recentAct_->setEnabled(false);
  for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
    QAction* recent = newCommand(command::kFileRecent + i, QString());
    connect(recent, &QAction::triggered, this, [this, i] {
      const QStringList& files = app_.Recent().Files();
      if (i < files.size()) app_.OpenDocumentFile(files[i]);
    });
    recentFileActs_.append(recent);
  }

  // The edit commands have no handler anywhere: shown, and their keys taken, but disabled.
  undoAct_ = newCommand(command::kEditUndo, tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  cutAct_ = newCommand(command::kEditCut, tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  copyAct_ = newCommand(command::kEditCopy, tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  pasteAct_ = newCommand(command::kEditPaste, tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  for (QAction* action : {undoAct_, cutAct_, copyAct_, pasteAct_}) action->setEnabled(false);

  windowNewAct_ = newCommand(command::kWindowNew, tr("&New Window"));
  connect(windowNewAct_, &QAction::triggered, this, &CMainFrame::OnWindowNew);
  cascadeAct_ = newCommand(command::kWindowCascade, tr("&Cascade"));
  connect(cascadeAct_, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
  tileAct_ = newCommand(command::kWindowTile, tr("&Tile"));
  connect(tileAct_, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
  arrangeAct_ = newCommand(command::kWindowArrange, tr("&Arrange Icons"));
  connect(arrangeAct_, &QAction::triggered, this, &CMainFrame::OnWindowArrange);

  // F6 and Shift+F6 move between panes; no window here has panes.
  nextPaneAct_ = newCommand(command::kNextPane, tr("Next Pane"));
  previousPaneAct_ = newCommand(command::kPreviousPane, tr("Previous Pane"));
  nextPaneAct_->setEnabled(false);
  previousPaneAct_->setEnabled(false);
}

void CMainFrame::createMenus() {
  // Without a document window.
  fileMenu_ = menuBar()->addMenu(tr("&File"));
  fileMenu_->addAction(doConvertingAct_);
  fileMenu_->addAction(preferencesAct_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(openAct_);
  addRecentFiles(fileMenu_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(exitAct_);
  helpMenu_ = menuBar()->addMenu(tr("&Help"));
  helpMenu_->addAction(aboutAct_);

  // With a document window.
  docFileMenu_ = menuBar()->addMenu(tr("&File"));
  docFileMenu_->addAction(newAct_);
  docFileMenu_->addAction(openAct_);
  docFileMenu_->addAction(closeAct_);
  docFileMenu_->addAction(saveAct_);
  docFileMenu_->addAction(saveAsAct_);
  docFileMenu_->addSeparator();
  docFileMenu_->addAction(doConvertingAct_);
  docFileMenu_->addAction(preferencesAct_);
  addRecentFiles(docFileMenu_);
  docFileMenu_->addSeparator();
  docFileMenu_->addAction(exitAct_);
  editMenu_ = menuBar()->addMenu(tr("&Edit"));
  editMenu_->addAction(undoAct_);
  editMenu_->addSeparator();
  editMenu_->addAction(cutAct_);
  editMenu_->addAction(copyAct_);
  editMenu_->addAction(pasteAct_);
  windowMenu_ = menuBar()->addMenu(tr("&Window"));
  connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::updateWindowMenu);
  updateWindowMenu();
  docHelpMenu_ = menuBar()->addMenu(tr("&Help"));
  docHelpMenu_->addAction(aboutAct_);
  UpdateRecentFileMenu();
}

// A separator, then the recent files, or the greyed "Recent File" while there are none.
void CMainFrame::addRecentFiles(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(recentAct_);
  menu->addActions(recentFileActs_);
}

void CMainFrame::UpdateRecentFileMenu() {
  const RecentFiles& recent = app_.Recent();
  recentAct_->setVisible(recent.Files().isEmpty());
  for (int i = 0; i < recentFileActs_.size(); ++i) {
    QAction* action = recentFileActs_[i];
    action->setVisible(i < recent.Files().size());
    if (i >= recent.Files().size()) continue;
    action->setText(recent.MenuText(i));
    action->setStatusTip(QDir::toNativeSeparators(recent.Files()[i]));
  }
}

void CMainFrame::ShowStatus(const QString& text) { statusBar()->showMessage(text, 15000); }

void CMainFrame::updateMenus() {
  const bool hasDocument = ActiveView() != nullptr;
  for (QMenu* menu : {fileMenu_, helpMenu_}) menu->menuAction()->setVisible(!hasDocument);
  for (QMenu* menu : {docFileMenu_, editMenu_, windowMenu_, docHelpMenu_}) {
    menu->menuAction()->setVisible(hasDocument);
  }
  for (QAction* action : {closeAct_, windowNewAct_, cascadeAct_, tileAct_, arrangeAct_}) {
    action->setEnabled(hasDocument);
  }
  // A document without content has nothing to save.
  const CPellumView* view = ActiveView();
  const bool canSave =
      view != nullptr && view->GetDocument() != nullptr && view->GetDocument()->HasContent();
  saveAct_->setEnabled(canSave);
  saveAsAct_->setEnabled(canSave);
  mdiArea_->viewport()->update();  // the hint shows while no document window is open
}

// The window commands, then one item per document window (the Qt MDI example's window list).
void CMainFrame::updateWindowMenu() {
  windowMenu_->clear();
  windowMenu_->addAction(windowNewAct_);
  windowMenu_->addAction(cascadeAct_);
  windowMenu_->addAction(tileAct_);
  windowMenu_->addAction(arrangeAct_);
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  if (windows.isEmpty()) return;
  windowMenu_->addSeparator();
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle())
                               : QStringLiteral("%1 %2").arg(i + 1).arg(window->windowTitle());
    QAction* item = windowMenu_->addAction(text);
    item->setCheckable(true);
    item->setChecked(window == mdiArea_->currentSubWindow());
    connect(item, &QAction::triggered, mdiArea_,
            [this, window] { mdiArea_->setActiveSubWindow(window); });
  }
}

QMdiSubWindow* CMainFrame::AddDocumentWindow(CPellumDoc* document) {
  auto* view = new CPellumView(document);
  QMdiSubWindow* window = mdiArea_->addSubWindow(view);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowIcon(DocumentIcon());
  // The menus follow as soon as the window has gone; activation alone does not say so when
  // the application itself is not active.
  connect(window, &QObject::destroyed, this, &CMainFrame::updateMenus, Qt::QueuedConnection);
  window->show();
  mdiArea_->setActiveSubWindow(window);
  updateMenus();
  return window;
}

CPellumView* CMainFrame::ActiveView() const {
  QMdiSubWindow* window = mdiArea_->currentSubWindow();
  if (window == nullptr) {
    // Without an active application there is no current window; take the topmost one.
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::StackingOrder);
    if (!windows.isEmpty()) window = windows.back();
  }
  return window != nullptr ? qobject_cast<CPellumView*>(window->widget()) : nullptr;
}

QList<QMenu*> CMainFrame::ShownMenus() const {
  QList<QMenu*> shown;
  for (QAction* action : menuBar()->actions()) {
    if (action->isVisible() && action->menu() != nullptr) shown.append(action->menu());
  }
  return shown;
}

QAction* CMainFrame::ActionFor(int command) const {
  for (QMenu* menu : ShownMenus()) {
    for (QAction* action : menu->actions()) {
      if (action->isVisible() && action->data().toInt() == command) return action;
    }
  }
  for (QAction* action : actions()) {
    if (action->data().toInt() == command) return action;
  }
  return nullptr;
}

namespace {

// The local files among the dropped URLs.
QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.append(url.toLocalFile());
  }
  return files;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Each dropped file opens in a document window of its own, as File > Open does.
void CMainFrame::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  app_.OpenDocumentFiles(files);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  mdiArea_->closeAllSubWindows();
  if (!mdiArea_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  event->accept();
}

void CMainFrame::OnFileClose() {
  if (CPellumView* view = ActiveView()) view->GetDocument()->CloseAllViews();
}

void CMainFrame::OnFileSave() {
  CPellumView* view = ActiveView();
  if (view == nullptr) return;
  CPellumDoc* document = view->GetDocument();
  if (!document->HasContent()) return;
  if (document->PathName().isEmpty()) {
    OnFileSaveAs();
    return;
  }
  QString reason;
  if (!document->OnSaveDocument(document->PathName(), &reason)) {
    messages::ShowFileError(
        this, QString::fromUtf8(CPellumApp::kTitle),
        messages::FileErrorText(messages::FileAccess::Write, document->PathName(), reason));
  }
}

// Save As proposes <stem>-setup.mid beside the opened file. The set-up never replaces the file
// it comes from: choosing that file (by any path or link) is refused with the reason, and the
// dialog opens again.
void CMainFrame::OnFileSaveAs() {
  CPellumView* view = ActiveView();
  if (view == nullptr || !view->GetDocument()->HasContent()) return;
  CPellumDoc* document = view->GetDocument();
  QString path;
  for (;;) {
    path = app_.Files().Choose(FileDialogKind::SaveDocument, this, document->ProposedSavePath());
    if (path.isEmpty()) return;
    if (document->OpenedFrom().isEmpty() || !SameFile(path, document->OpenedFrom())) break;
    messages::ShowFileError(this, QString::fromUtf8(CPellumApp::kTitle),
                            messages::InputAsOutputText(path));
  }
  QString reason;
  if (!document->OnSaveDocument(path, &reason)) {
    messages::ShowFileError(this, QString::fromUtf8(CPellumApp::kTitle),
                            messages::FileErrorText(messages::FileAccess::Write, path, reason));
  }
}

void CMainFrame::OnWindowNew() {
  if (CPellumView* view = ActiveView()) AddDocumentWindow(view->GetDocument());
}

// Minimised document windows in a row along the bottom of the area.
void CMainFrame::OnWindowArrange() {
  int x = 0;
  const int bottom = mdiArea_->viewport()->height();
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    if (!window->isMinimized()) continue;
    window->move(x, bottom - window->height());
    x += window->width();
  }
}
