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
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

#include "app/accelerators.h"
#include "app/app_resources.h"
#include "app/commands.h"
#include "app/file_chooser.h"
#include "app/hint_area.h"
#include "app/into_run.h"
#include "app/messages.h"
#include "app/output_choice.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/play_run.h"
#include "app/recent_files.h"
#include "app/report_label.h"
#include "app/send_run.h"
#include "run/profile.h"

namespace {

// Where the window keeps its size and place.
constexpr const char* kWindowSection = "Main Window";
constexpr const char* kGeometryKey = "Geometry";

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
  // One tab per document, each filling the area.
  mdiArea_->setViewMode(QMdiArea::TabbedView);
  mdiArea_->setTabsClosable(true);
  mdiArea_->setTabsMovable(true);
  mdiArea_->setDocumentMode(true);
  setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::updateMenus);
  setAcceptDrops(true);

  createActions();
  createMenus();
  createStatusBar();
  createPlayControls();
  updateMenus();
  setMinimumSize(MinimumSize());
  readSettings();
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
  helpAct_ = newCommand(command::kHelp, tr("Pellum &Help"));
  connect(helpAct_, &QAction::triggered, &app_, &CPellumApp::OnHelp);

  // The document commands.
  openAct_ = newCommand(command::kFileOpen, tr("&Open..."));
  connect(openAct_, &QAction::triggered, &app_, &CPellumApp::OnFileOpen);
  closeAct_ = newCommand(command::kFileClose, tr("&Close"));
  connect(closeAct_, &QAction::triggered, this, &CMainFrame::OnFileClose);
  saveAct_ = newCommand(command::kFileSave, tr("&Save"));
  connect(saveAct_, &QAction::triggered, this, &CMainFrame::OnFileSave);
  saveAsAct_ = newCommand(command::kFileSaveAs, tr("Save &As..."));
  connect(saveAsAct_, &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
  sendAct_ = newCommand(command::kSendToToneGenerator, tr("Send to &Tone Generator..."));
  connect(sendAct_, &QAction::triggered, this, &CMainFrame::OnFileSend);
  putIntoAct_ = newCommand(command::kPutIntoSong, tr("Put Set-up &Into Song..."));
  connect(putIntoAct_, &QAction::triggered, this, [this] {
    CPellumView* view = ActiveView();
    if (view == nullptr || !view->GetDocument()->HoldsDump()) return;
    const QString told =
        PutSetupIntoSongs(this, app_.Files(), *view->GetDocument(),
                          [this](CPellumDoc* document) { AddDocumentWindow(document); });
    if (!told.isEmpty()) ShowReport(told);
  });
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

  // A document is read, not edited: Undo, Cut and Paste are shown, and their keys taken, but
  // they stay disabled.
  undoAct_ = newCommand(command::kEditUndo, tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  cutAct_ = newCommand(command::kEditCut, tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  pasteAct_ = newCommand(command::kEditPaste, tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  for (QAction* action : {undoAct_, cutAct_, pasteAct_}) action->setEnabled(false);
  copyAct_ = newCommand(command::kEditCopy, tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(copyAct_, &QAction::triggered, this, &CMainFrame::OnEditCopy);
  selectAllAct_ = newCommand(command::kEditSelectAll, tr("Select &All"));
  connect(selectAllAct_, &QAction::triggered, this, &CMainFrame::OnEditSelectAll);

  nextPaneAct_ = newCommand(command::kNextPane, tr("&Next Document"));
  connect(nextPaneAct_, &QAction::triggered, mdiArea_, &QMdiArea::activateNextSubWindow);
  previousPaneAct_ = newCommand(command::kPreviousPane, tr("&Previous Document"));
  connect(previousPaneAct_, &QAction::triggered, mdiArea_, &QMdiArea::activatePreviousSubWindow);
}

void CMainFrame::createMenus() {
  // Without a document.
  fileMenu_ = menuBar()->addMenu(tr("&File"));
  fileMenu_->addAction(doConvertingAct_);
  fileMenu_->addAction(preferencesAct_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(openAct_);
  addRecentFiles(fileMenu_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(exitAct_);
  helpMenu_ = menuBar()->addMenu(tr("&Help"));
  helpMenu_->addAction(helpAct_);
  helpMenu_->addAction(aboutAct_);

  // With a document.
  docFileMenu_ = menuBar()->addMenu(tr("&File"));
  docFileMenu_->addAction(openAct_);
  docFileMenu_->addAction(closeAct_);
  docFileMenu_->addAction(saveAct_);
  docFileMenu_->addAction(saveAsAct_);
  docFileMenu_->addAction(sendAct_);
  docFileMenu_->addAction(putIntoAct_);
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
  editMenu_->addSeparator();
  editMenu_->addAction(selectAllAct_);
  windowMenu_ = menuBar()->addMenu(tr("&Window"));
  connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::updateWindowMenu);
  updateWindowMenu();
  docHelpMenu_ = menuBar()->addMenu(tr("&Help"));
  docHelpMenu_->addAction(helpAct_);
  docHelpMenu_->addAction(aboutAct_);
  UpdateRecentFileMenu();
}

void CMainFrame::createStatusBar() {
  report_ = new ReportLabel(statusBar());
  statusBar()->addWidget(report_, 1);
}

// Play, Play Original and Stop for the active document: a menu before Help, a tool bar and
// the position in the status bar.
void CMainFrame::createPlayControls() {
  play_ =
      new PlayControls(this, app_.ProfilePath(), [this]() -> std::optional<PlayControls::Source> {
        CPellumView* view = ActiveView();
        if (view == nullptr) return std::nullopt;
        const CPellumDoc* document = view->GetDocument();
        return PlayControls::Source{
            document->OpenedFrom(), document->Choices(),
            document->Content().into ? document->Serialize() : QByteArray()};
      });
  playMenu_ = play_->NewMenu(this);
  menuBar()->insertMenu(docHelpMenu_->menuAction(), playMenu_);
  addToolBar(play_->NewToolBar(this));
  statusBar()->addPermanentWidget(play_->Position());
  connect(play_, &PlayControls::Finished, this, &CMainFrame::ShowReport);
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

// The report belongs to the document shown (a property of its view): another tab shows its own.
constexpr const char* kStatusProperty = "pellumStatus";

void CMainFrame::ShowReport(const QString& text) {
  if (CPellumView* view = ActiveView()) view->setProperty(kStatusProperty, text);
  report_->SetReport(text);
}

void CMainFrame::showActiveStatus() {
  if (CPellumView* view = ActiveView())
    report_->SetReport(view->property(kStatusProperty).toString());
}

QSize CMainFrame::DefaultSize(const QRect& available) {
  // A document's four columns whole, with room to spare, within nine tenths of the screen.
  const QSize wanted(1000, 720);
  return wanted.boundedTo(available.size() * 9 / 10);
}

QSize CMainFrame::MinimumSize() { return {560, 360}; }

QRect CMainFrame::FitOnScreen(const QRect& frame, const QRect& available) {
  QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
  if (fitted.right() > available.right()) fitted.moveRight(available.right());
  if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
  if (fitted.left() < available.left()) fitted.moveLeft(available.left());
  if (fitted.top() < available.top()) fitted.moveTop(available.top());
  return fitted;
}

// A size stored on a larger screen comes back within the screen the window opens on, its status
// bar and scroll bars in reach.
void CMainFrame::readSettings() {
  const QByteArray stored = QByteArray::fromBase64(QByteArray::fromStdString(
      profile::GetProfileString(app_.ProfilePath(), kWindowSection, kGeometryKey)));
  const QRect available = screen()->availableGeometry();
  if (!stored.isEmpty() && restoreGeometry(stored)) return;  // kept on the screen when shown
  resize(DefaultSize(available));
  move(available.center() - rect().center());
}

// Once the frame's edges are known (the window is shown), the whole frame goes on the screen.
void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_ || isMaximized() || isFullScreen()) return;
  shownOnce_ = true;
  const QRect frame = frameGeometry();
  const QRect fitted = FitOnScreen(frame, screen()->availableGeometry());
  if (fitted == frame) return;
  resize((fitted.size() - (frame.size() - size())).expandedTo(minimumSize()));
  move(fitted.topLeft());
}

// The size and place are a convenience: when the profile cannot be written, nothing is said.
void CMainFrame::writeSettings() {
  std::string reason;
  profile::WriteProfileStrings(app_.ProfilePath(), kWindowSection,
                               {{kGeometryKey, saveGeometry().toBase64().toStdString()}}, &reason);
}

void CMainFrame::updateMenus() {
  CPellumView* view = ActiveView();
  const bool hasDocument = view != nullptr;
  for (QMenu* menu : {fileMenu_, helpMenu_}) menu->menuAction()->setVisible(!hasDocument);
  for (QMenu* menu : {docFileMenu_, editMenu_, playMenu_, windowMenu_, docHelpMenu_}) {
    menu->menuAction()->setVisible(hasDocument);
  }
  play_->UpdateActions(hasDocument);
  closeAct_->setEnabled(hasDocument);
  const bool several = mdiArea_->subWindowList().size() > 1;
  nextPaneAct_->setEnabled(several);
  previousPaneAct_->setEnabled(several);
  // A document without content has nothing to save.
  const bool canSave =
      hasDocument && view->GetDocument() != nullptr && view->GetDocument()->HasContent();
  saveAct_->setEnabled(canSave);
  saveAsAct_->setEnabled(canSave);
  // A song made here is not a file yet: what Send would send is the song it was made of.
  sendAct_->setEnabled(hasDocument && view->GetDocument() != nullptr &&
                       !view->GetDocument()->Content().into);
  putIntoAct_->setEnabled(hasDocument && view->GetDocument() != nullptr &&
                          view->GetDocument()->HoldsDump());
  copyAct_->setEnabled(hasDocument && view->HasSelection());
  selectAllAct_->setEnabled(hasDocument && view->Tree() != nullptr);
  mdiArea_->viewport()->update();  // the hint shows while no document is open
  showActiveStatus();
}

// The next and previous document, then one item per document (the Qt MDI example's list).
void CMainFrame::updateWindowMenu() {
  windowMenu_->clear();
  windowMenu_->addAction(nextPaneAct_);
  windowMenu_->addAction(previousPaneAct_);
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  if (windows.isEmpty()) return;
  windowMenu_->addSeparator();
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    const QString title = QString(window->windowTitle()).replace("&", "&&");
    const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                               : QStringLiteral("%1 %2").arg(i + 1).arg(title);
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
  // A tab has no window menu of its own, whose keys would clash with the File menu's.
  window->setSystemMenu(nullptr);
  // The menus follow as soon as the window has gone; activation alone does not say so when
  // the application itself is not active.
  connect(window, &QObject::destroyed, this, &CMainFrame::updateMenus, Qt::QueuedConnection);
  connect(view, &CPellumView::SelectionChanged, this, &CMainFrame::updateMenus);
  connect(document, &CPellumDoc::ContentChanged, this, &CMainFrame::updateMenus);
  window->showMaximized();
  mdiArea_->setActiveSubWindow(window);
  // Never smaller than a document's choices and a few of its rows need (the tab bar, menus and
  // status bar around them).
  const QSize around = size() - mdiArea_->size() + QSize(8, 40);
  setMinimumSize(minimumSize().expandedTo(view->minimumSizeHint() + around));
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
  writeSettings();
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
  SaveDocument(document, document->PathName());
}

// Save As proposes <stem>-setup.mid (or -song.mid) beside the opened file. The set-up never
// replaces the file it comes from: choosing that file (by any path or link) is refused with
// the reason before any question about replacing a file, and the dialog opens again.
void CMainFrame::OnFileSaveAs() {
  CPellumView* view = ActiveView();
  if (view == nullptr || !view->GetDocument()->HasContent()) return;
  CPellumDoc* document = view->GetDocument();
  const QString path =
      ChooseOutputFile(app_.Files(), FileDialogKind::SaveDocument, this,
                       document->ProposedSavePath(), document->OpenedFrom(), Caption());
  if (!path.isEmpty()) SaveDocument(document, path);
}

// The opened file goes to the tone generator as `pellum send` sends it, at the document's level.
void CMainFrame::OnFileSend() {
  CPellumView* view = ActiveView();
  if (view == nullptr) return;
  const CPellumDoc* document = view->GetDocument();
  const QString told = SendToToneGenerator(this, document->OpenedFrom(), document->Choices());
  if (!told.isEmpty()) ShowReport(told);
}

void CMainFrame::SaveDocument(CPellumDoc* document, const QString& path) {
  QString reason;
  if (!document->OnSaveDocument(path, &reason)) {
    messages::ShowFileError(this, Caption(),
                            messages::FileErrorText(messages::FileAccess::Write, path, reason));
    return;
  }
  TellWritten(document->Report());
}

void CMainFrame::TellWritten(const WrittenReport& report) {
  ShowReport(report.Text());
  if (report.warns) messages::ShowMessage(this, Caption(), report.Text());
}

QString CMainFrame::Caption() { return QString::fromUtf8(CPellumApp::kTitle); }

void CMainFrame::OnEditCopy() {
  if (CPellumView* view = ActiveView()) view->CopySelection();
}

void CMainFrame::OnEditSelectAll() {
  if (CPellumView* view = ActiveView()) view->SelectAll();
}
