// The main window as a user first sees it, on a screen of 1024 x 768: at its default size and at
// the screen's whole size, in English and in Japanese, a document's columns are each as wide as
// their contents and all of them fit the window, and nothing of its header line is cut.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "app/explanation_model.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/tests/test_support.h"
#include "app/translation.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// The widest cell of a column as the tree draws it: a setting's name sits one level in, the
// group titles span the whole row and count for no column.
int ContentWidth(const QTreeView& tree, int column) {
  const QAbstractItemModel& model = *tree.model();
  int widest = tree.header()->sectionSizeHint(column);
  for (int group = 0; group < model.rowCount(); ++group) {
    const QModelIndex parent = model.index(group, 0);
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex index = model.index(row, column, parent);
      QStyleOptionViewItem option;
      option.initFrom(&tree);
      int width = tree.itemDelegate()->sizeHint(option, index).width();
      if (column == ExplanationModel::kSetting) width += 2 * tree.indentation();
      widest = std::max(widest, width);
    }
  }
  return widest;
}

// The columns cut short, with their widths, and whether the tree must scroll sideways.
QStringList CutColumns(const QTreeView& tree) {
  QStringList cut;
  int total = 0;
  for (int column = 0; column < ExplanationModel::kColumnCount; ++column) {
    const int width = tree.columnWidth(column);
    const int needed = ContentWidth(tree, column);
    total += width;
    if (width < needed) {
      cut.append(QStringLiteral("%1: %2 < %3")
                     .arg(tree.model()->headerData(column, Qt::Horizontal).toString())
                     .arg(width)
                     .arg(needed));
    }
  }
  if (total > tree.viewport()->width()) {
    cut.append(QStringLiteral("all: %1 > %2").arg(total).arg(tree.viewport()->width()));
  }
  return cut;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void aDocumentIsWholeAtTheDefaultSizeAndAt1024x768_data();
  void aDocumentIsWholeAtTheDefaultSizeAndAt1024x768();
  void aSizeStoredOnALargerScreenComesBackOnThisOne();
  void madeSmallTheChoicesAndTheScrollBarStayInReach_data();
  void madeSmallTheChoicesAndTheScrollBarStayInReach();
  void fitOnScreenKeepsAFrameInside();
};

void WindowLayoutTest::aDocumentIsWholeAtTheDefaultSizeAndAt1024x768_data() {
  QTest::addColumn<bool>("japanese");
  QTest::addColumn<QSize>("size");  // empty: the default
  for (const bool japanese : {false, true}) {
    const char* language = japanese ? "Japanese" : "English";
    QTest::addRow("%s, default size", language) << japanese << QSize();
    QTest::addRow("%s, 1024x768", language) << japanese << QSize(1024, 768);
  }
}

void WindowLayoutTest::aDocumentIsWholeAtTheDefaultSizeAndAt1024x768() {
  QFETCH(bool, japanese);
  QFETCH(QSize, size);
  QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
  std::unique_ptr<QTranslator> translator;
  if (japanese) {
    translator = translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    if (translator == nullptr) QSKIP("built without Qt's translation tools");
    QCoreApplication::installTranslator(translator.get());
  }
  QTemporaryDir folder;
  const QString song = folder.filePath("setup-dump.mid");
  QVERIFY(app_testing::WriteAll(song, app_testing::ToByteArray(dumpgen::ExampleFile())));
  app_testing::ScriptedChooser files;
  // Level 3 and the song: the widest texts of the choices.
  QVERIFY(app_testing::WriteAll(folder.filePath("pellum.ini"),
                                "[Preference]\nOutput_VQ_Level=0\nOutput_Song=1\n"));
  CPellumApp app({folder.filePath("pellum.ini").toStdString(), &files});
  QVERIFY(app.InitInstance());
  CMainFrame& frame = *app.MainFrame();
  if (size.isValid()) frame.resize(size);
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  QVERIFY(app.OpenDocumentFile(song) != nullptr);
  CPellumView* view = frame.ActiveView();
  view->LevelChoice()->setCurrentIndex(2);
  emit view->LevelChoice()->activated(2);
  QApplication::processEvents();
  if (translator) QCoreApplication::removeTranslator(translator.get());

  QVERIFY(frame.width() >= 800);  // a document's width, whatever the default is
  QTreeView* tree = view->Tree();
  QCOMPARE(CutColumns(*tree), QStringList());
  QVERIFY(!tree->horizontalScrollBar()->isVisible());
  // The header line, the tab and the window itself.
  QCOMPARE(app_testing::ClippedTexts(*view), QStringList());
  QVERIFY(view->mapTo(&frame, QPoint(view->width(), 0)).x() <= frame.width());
}

// A profile written at 1240 x 840 on a larger screen: on 1024 x 768 the window, its status bar and
// its tab's close button lie on the screen.
void WindowLayoutTest::aSizeStoredOnALargerScreenComesBackOnThisOne() {
  QTemporaryDir folder;
  const std::string profile = folder.filePath("pellum.ini").toStdString();
  app_testing::ScriptedChooser files;
  {
    CPellumApp large({profile, &files});
    QVERIFY(large.InitInstance());
    large.MainFrame()->setGeometry(20, 40, 1240, 840);
    large.MainFrame()->close();
  }
  CPellumApp app({profile, &files});
  QVERIFY(app.InitInstance());
  CMainFrame& frame = *app.MainFrame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  const QRect available = frame.screen()->availableGeometry();
  QVERIFY2(available.contains(frame.frameGeometry()),
           qPrintable(QStringLiteral("%1,%2 %3x%4")
                          .arg(frame.frameGeometry().x())
                          .arg(frame.frameGeometry().y())
                          .arg(frame.frameGeometry().width())
                          .arg(frame.frameGeometry().height())));
  QVERIFY(available.contains(frame.mapToGlobal(frame.statusBar()->geometry().bottomRight())));
}

void WindowLayoutTest::madeSmallTheChoicesAndTheScrollBarStayInReach_data() {
  QTest::addColumn<bool>("japanese");
  QTest::addColumn<QSize>("size");
  for (const bool japanese : {false, true}) {
    const char* language = japanese ? "Japanese" : "English";
    QTest::addRow("%s, 420x300", language) << japanese << QSize(420, 300);
    QTest::addRow("%s, 640x480", language) << japanese << QSize(640, 480);
  }
}

void WindowLayoutTest::madeSmallTheChoicesAndTheScrollBarStayInReach() {
  QFETCH(bool, japanese);
  QFETCH(QSize, size);
  std::unique_ptr<QTranslator> translator;
  if (japanese) {
    translator = translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    if (translator == nullptr) QSKIP("built without Qt's translation tools");
    QCoreApplication::installTranslator(translator.get());
  }
  QTemporaryDir folder;
  const QString song = folder.filePath("setup-dump.mid");
  QVERIFY(app_testing::WriteAll(song, app_testing::ToByteArray(dumpgen::ExampleFile())));
  app_testing::ScriptedChooser files;
  CPellumApp app({folder.filePath("pellum.ini").toStdString(), &files});
  QVERIFY(app.InitInstance());
  CMainFrame& frame = *app.MainFrame();
  QVERIFY(app.OpenDocumentFile(song) != nullptr);
  frame.resize(size);
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  QApplication::processEvents();
  if (translator) QCoreApplication::removeTranslator(translator.get());

  CPellumView* view = frame.ActiveView();
  const QRect inside = frame.rect();
  for (QWidget* reached : {static_cast<QWidget*>(view->FormatChoice()),
                           static_cast<QWidget*>(view->Tree()->verticalScrollBar())}) {
    QVERIFY(reached->isVisible());
    const QRect where(reached->mapTo(&frame, QPoint(0, 0)), reached->size());
    QVERIFY2(inside.contains(where), reached->metaObject()->className());
  }
  // "Not yet written with these choices." on one line or two, never five.
  QVERIFY(view->WrittenLabel()->height() <=
          2 * view->WrittenLabel()->fontMetrics().lineSpacing() + 4);
}

void WindowLayoutTest::fitOnScreenKeepsAFrameInside() {
  const QRect screen(0, 0, 1024, 768);
  struct Case {
    QRect frame;
    QRect fitted;
  } cases[] = {
      {{100, 50, 800, 600}, {100, 50, 800, 600}},    // it fits: as it was
      {{20, 40, 1240, 840}, {0, 0, 1024, 768}},      // larger than the screen
      {{600, 500, 800, 600}, {224, 168, 800, 600}},  // reaching past the right and bottom
      {{-300, -20, 800, 600}, {0, 0, 800, 600}},     // past the left and top
  };
  for (const Case& c : cases) QCOMPARE(CMainFrame::FitOnScreen(c.frame, screen), c.fitted);
}

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
