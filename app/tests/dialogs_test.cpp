// The dialogs on their own: the About box, the Preferences dialog, the progress dialog and the
// configuration of the file dialogs.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/about_dialog.h"
#include "app/app_resources.h"
#include "app/capture_summary.h"
#include "app/file_chooser.h"
#include "app/midi_capture_dialog.h"
#include "app/preferences_dialog.h"
#include "app/progress_dialog.h"
#include "app/tests/test_support.h"
#include "pellum_version.h"

namespace {

// Only labels placed directly on the dialog are returned, so one inside a group box is left out.
// The texts come in the order of the child list, which is the order of creation unless a label is
// raised or lowered, and callers compare the whole list, so that order matters.
QStringList LabelTexts(const QWidget& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    texts.append(label->text());
  }
  return texts;
}

using app_testing::Button;

// The ids of the checked radio buttons 1000-1006.
const QList<int> kAllPreferenceButtons{1000, 1001, 1002, 1003, 1004, 1005, 1006};

// Fixing the id list lets an expectation be read row by row: 1000 and 1001 are the input row, 1002
// to 1004 the level row, 1005 and 1006 the format row. A row with nothing checked adds no id.
QList<int> CheckedIds(const CPreferencesDialog& dialog) {
  return app_testing::CheckedIds(dialog, kAllPreferenceButtons);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot it is named after. The class has no fields: a test builds its own dialogs
// on the stack, and they are destroyed even when a failed check returns early.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void aboutShowsItsTextsAndButton();
  void aboutPaintsItsPictureAtTenTen();
  void aboutCloses_data();
  void aboutCloses();

  void preferencesChecksOneButtonPerRowFromTheTarget_data();
  void preferencesChecksOneButtonPerRowFromTheTarget();
  void preferencesRowsAreIndependent();
  void preferencesOkCopiesTheChoiceAndCancelDoesNot();
  void preferencesKeepsAnOutOfRangeValueUnlessItsRowIsClicked();
  void preferencesWithoutTargetStartsAtZeroAndChecksNothing();
  void preferencesGroupsItsRowsAndOffersFromMidi();

  void progressShowsTheNameModelessAndCannotBeCancelled();
  void theCaptureCountsWhatTheToneGeneratorHas();
  void theCaptureSummaryIsTheCommands();

  void fileDialogsAreConfiguredPerKind_data();
  void fileDialogsAreConfiguredPerKind();
  void saveDialogStartsWithTheProposedNameAndAddsTheExtension();
  void openDialogListsMidiFilesWhateverTheirCase();
};

void DialogsTest::aboutShowsItsTextsAndButton() {
  CAboutDialog about(nullptr);
  // The version line must be created before the description, because the labels are compared in
  // child order. PELLUM_VERSION is joined to the literal before it at compile time, so it has to
  // be a string literal itself.
  QCOMPARE(
      LabelTexts(about),
      QStringList({"Pellum version " PELLUM_VERSION,
                   "This program converts the VQ bulk dump\nto the VQ set-up MIDI messages."}));
  // The cast gives null both when the id is unknown and when the widget is no push button, so the
  // next check covers both cases before the pointer is used.
  auto* ok = qobject_cast<QPushButton*>(about.GetDlgItem(dialog_template::kIdOk));
  QVERIFY(ok != nullptr);
  QCOMPARE(ok->text(), QString("OK"));
  QVERIFY(ok->isDefault());
  QCOMPARE(about.windowTitle(), QString("About Pellum"));
  about.show();
  // The widgets get their final sizes when the dialog is shown, so the search for clipped texts
  // and the positions below wait until it is on screen.
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QCOMPARE(app_testing::ClippedTexts(about), QStringList());
  // The texts begin right of the picture.
  for (const QLabel* label : about.findChildren<QLabel*>()) {
    // With the picture at x 10 and 128 pixels wide the sum is 138, so a label has to start at 139
    // or further right.
    QVERIFY2(label->x() > CAboutDialog::kPicturePosition.x() + about.BitmapSize().width(),
             qPrintable(QString::number(label->x())));
  }
}

void DialogsTest::aboutPaintsItsPictureAtTenTen() {
  CAboutDialog about(nullptr);
  QCOMPARE(about.BitmapSize(), QSize(128, 69));
  // The resources are loaded before the picture is read through its resource path; an image that
  // failed to load would be null and the comparison below would say nothing about the dialog.
  app_resources::Load();
  // Two QImages are equal only if their formats agree as well as their pixels, so the picture and
  // the grab are both brought to RGB32.
  const QImage picture = QImage(app_resources::kAboutPicture).convertToFormat(QImage::Format_RGB32);
  const QImage shown = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.copy(QRect(CAboutDialog::kPicturePosition, picture.size())), picture);
  // Only the picture is painted there: the dialog's grey shows just outside it.
  QCOMPARE(shown.pixelColor(10 + 128, 10 + 69), QColor(192, 192, 192));
  // The picture covers x 10 to 137 and y 10 to 78, so (138, 79) and (9, 9) are the first pixels
  // diagonally beyond two opposite corners. A picture one pixel too large both ways would colour
  // one of them.
  QCOMPARE(shown.pixelColor(9, 9), QColor(192, 192, 192));
}

// Qt gives the main Enter key and the keypad one different codes, Key_Return and Key_Enter, so
// both have a row. The enum values are cast because the type streamed into a row must be exactly
// the type of its column, here int.
void DialogsTest::aboutCloses_data() {
  QTest::addColumn<int>("key");  // 0: click OK
  QTest::addColumn<int>("result");
  QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
  QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
  QTest::newRow("OK clicked") << 0 << int(QDialog::Accepted);
}

void DialogsTest::aboutCloses() {
  QFETCH(int, key);
  QFETCH(int, result);
  CAboutDialog about(nullptr);
  // exec() does not return until the dialog closes, so the action that closes it is set up
  // beforehand and runs from inside the dialog's own event loop. The object has to stay alive
  // until exec() is back.
  app_testing::OnShown<CAboutDialog> close([key](CAboutDialog* shown) {
    if (key == 0) {
      QTest::mouseClick(Button(*shown, dialog_template::kIdOk), Qt::LeftButton);
    } else {
      QTest::keyClick(shown, Qt::Key(key));
    }
  });
  QCOMPARE(about.exec(), result);
  // The count shows that the action ran, and ran once; without it a dialog that closed by itself
  // with the expected result would pass.
  QCOMPARE(close.seen, 1);
  QVERIFY(!about.isVisible());
}

// A value in range is the offset from the first id of its row: level 2 gives 1002 + 2 = 1004,
// format 1 gives 1005 + 1 = 1006. In the last row level 7 has no button, and format -1 must not be
// taken for 1005 - 1 = 1004, which is a level button, so just the input row is checked.
void DialogsTest::preferencesChecksOneButtonPerRowFromTheTarget_data() {
  QTest::addColumn<int>("input");
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("format");
  QTest::addColumn<QList<int>>("checked");
  QTest::newRow("first start") << 0 << 0 << 0 << QList<int>{1000, 1002, 1005};
  QTest::newRow("level 2") << 0 << 1 << 0 << QList<int>{1000, 1003, 1005};
  QTest::newRow("from MIDI, level 3, format 1") << 1 << 2 << 1 << QList<int>{1001, 1004, 1006};
  QTest::newRow("out of range") << 0 << 7 << -1 << QList<int>{1000};
}

void DialogsTest::preferencesChecksOneButtonPerRowFromTheTarget() {
  QFETCH(int, input);
  QFETCH(int, level);
  QFETCH(int, format);
  QFETCH(QList<int>, checked);
  // Braces refuse to narrow a run-time int to the 16-bit fields, hence the casts; 7 and -1 both
  // survive them. The order is input, level, format. The dialog keeps a pointer to this object, so
  // it is declared first and destroyed last.
  Preferences target{std::int16_t(input), std::int16_t(level), std::int16_t(format)};
  CPreferencesDialog dialog(nullptr, &target);
  QCOMPARE(CheckedIds(dialog), checked);
  QVERIFY(Button(dialog, CPreferencesDialog::kFromMidi)->isEnabled());
  QCOMPARE(dialog.windowTitle(), QString("Preferences"));
}

// After a click one id in the list changes and the other two stay. If the seven buttons shared one
// exclusive group, the first click on Level 3 would already clear 1000 and 1005.
void DialogsTest::preferencesRowsAreIndependent() {
  Preferences target;
  CPreferencesDialog dialog(nullptr, &target);
  dialog.show();
  QTest::mouseClick(Button(dialog, CPreferencesDialog::kLevel3), Qt::LeftButton);
  QCOMPARE(CheckedIds(dialog), (QList<int>{1000, 1004, 1005}));
  QTest::mouseClick(Button(dialog, CPreferencesDialog::kFormat1), Qt::LeftButton);
  QCOMPARE(CheckedIds(dialog), (QList<int>{1000, 1004, 1006}));
  QTest::mouseClick(Button(dialog, CPreferencesDialog::kLevel2), Qt::LeftButton);
  QCOMPARE(CheckedIds(dialog), (QList<int>{1000, 1003, 1006}));
  QTest::mouseClick(Button(dialog, CPreferencesDialog::kFromMidi), Qt::LeftButton);
  QCOMPARE(CheckedIds(dialog), (QList<int>{1001, 1003, 1006}));
  // The dialog's working values follow the clicks at once, before OK. The level was clicked twice,
  // first Level 3 (2) and then Level 2 (1), and the last click counts.
  QCOMPARE(dialog.Working().outputVQLevel, 1);
  QCOMPARE(dialog.Working().outputSMFFormat, 1);
  QCOMPARE(dialog.Working().inputVQBulkData, 1);
}

// Both passes make the same two clicks and differ just in the closing button, so a difference in
// the target can come only from OK or Cancel. The input row is never clicked and stays 0 either
// way.
void DialogsTest::preferencesOkCopiesTheChoiceAndCancelDoesNot() {
  for (const bool ok : {true, false}) {
    // The target is made anew in each pass; otherwise the 2 and 1 written by the OK pass would
    // still be there when the Cancel pass expects zeros.
    Preferences target{0, 0, 0};
    CPreferencesDialog dialog(nullptr, &target);
    app_testing::OnShown<CPreferencesDialog> choose([ok](CPreferencesDialog* shown) {
      QTest::mouseClick(Button(*shown, CPreferencesDialog::kLevel3), Qt::LeftButton);
      QTest::mouseClick(Button(*shown, CPreferencesDialog::kFormat1), Qt::LeftButton);
      QTest::mouseClick(Button(*shown, ok ? dialog_template::kIdOk : dialog_template::kIdCancel),
                        Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(target.outputVQLevel, ok ? 2 : 0);
    QCOMPARE(target.outputSMFFormat, ok ? 1 : 0);
    QCOMPARE(target.inputVQBulkData, 0);
  }
}

// Level 5 and format 9 have no button. The 5 must still be there after accepting, which fails if
// the result is rebuilt from the checked buttons instead of the values first read. Format 9
// becomes 0 because a button in its row was clicked.
void DialogsTest::preferencesKeepsAnOutOfRangeValueUnlessItsRowIsClicked() {
  Preferences target{1, 5, 9};
  CPreferencesDialog dialog(nullptr, &target);
  dialog.show();
  QTest::mouseClick(Button(dialog, CPreferencesDialog::kFormat0), Qt::LeftButton);
  // Accepting directly takes the same way back to the target as a click on OK, without running a
  // modal loop.
  dialog.accept();
  QCOMPARE(target.inputVQBulkData, 1);
  QCOMPARE(target.outputVQLevel, 5);
  QCOMPARE(target.outputSMFFormat, 0);
}

void DialogsTest::preferencesWithoutTargetStartsAtZeroAndChecksNothing() {
  CPreferencesDialog dialog(nullptr, nullptr);
  // This differs from a target that holds zeros, which checks 1000, 1002 and 1005: without a
  // target the working values are zero as well, but no button shows them.
  QCOMPARE(CheckedIds(dialog), QList<int>{});
  QCOMPARE(dialog.Working().outputVQLevel, 0);
  dialog.show();
  QTest::mouseClick(Button(dialog, CPreferencesDialog::kLevel2), Qt::LeftButton);
  dialog.accept();  // nothing to write back to
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Two group boxes, Input and Output, frame the rows; each label stands over its buttons; the
// "from MIDI" choice is drawn as the others and says what it does.
void DialogsTest::preferencesGroupsItsRowsAndOffersFromMidi() {
  Preferences target;
  CPreferencesDialog dialog(nullptr, &target);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The boxes are told apart by their place in the child list, so Input has to be created before
  // Output; the two titles are checked before the index is relied on.
  const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
  QCOMPARE(groups.size(), 2);
  QCOMPARE(groups[0]->title(), QString("Input"));
  QCOMPARE(groups[1]->title(), QString("Output"));
  const QList<int> inputs{1000, 1001};
  for (int id : kAllPreferenceButtons) {
    QWidget* widget = dialog.GetDlgItem(id);
    // A button's own position is relative to its parent, which need not be the dialog, so its
    // corner is mapped to dialog coordinates. The box's geometry is relative to the box's parent,
    // so the comparison holds for boxes placed directly on the dialog.
    const QRect button(widget->mapTo(&dialog, QPoint()), widget->size());
    QVERIFY2(groups[inputs.contains(id) ? 0 : 1]->geometry().contains(button),
             qPrintable(QString::number(id)));
  }
  QCOMPARE(groups[0]->geometry().top(), groups[1]->geometry().top());
  QCOMPARE(groups[0]->geometry().bottom(), groups[1]->geometry().bottom());
  QMap<QString, int> labelX;
  // The positions are looked up by text. A label whose text has changed is not found and reads as
  // x 0, so the comparison with its button fails too.
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labelX[label->text()] = label->x();
  QCOMPARE(labelX.value("VQ bulk data:"), dialog.GetDlgItem(1000)->x());
  QCOMPARE(labelX.value("VQ level:"), dialog.GetDlgItem(1002)->x());
  QCOMPARE(labelX.value("SMF format:"), dialog.GetDlgItem(1005)->x());
  // Id 1007 starts a further row that is not in kAllPreferenceButtons, so CheckedIds never reports
  // it.
  QCOMPARE(labelX.value("Output file:"), dialog.GetDlgItem(1007)->x());
  QCOMPARE(Button(dialog, CPreferencesDialog::kFromSmf)->text(), QString("from a MIDI file"));
  QCOMPARE(Button(dialog, CPreferencesDialog::kFromMidi)->text(), QString("from a MIDI port"));
  QCOMPARE(app_testing::ClippedTexts(dialog), QStringList());

  QWidget* fromMidi = dialog.GetDlgItem(CPreferencesDialog::kFromMidi);
  QVERIFY(fromMidi->isEnabled());
  QVERIFY2(fromMidi->toolTip().contains("MIDI port"), qPrintable(fromMidi->toolTip()));
  const QColor enabledText = dialog.GetDlgItem(1000)->palette().color(QPalette::WindowText);
  // The button is enabled, so the Disabled colour group is asked for by name; without it this
  // would read the same black as the line above.
  const QColor disabledText = fromMidi->palette().color(QPalette::Disabled, QPalette::WindowText);
  QCOMPARE(enabledText, QColor(0, 0, 0));
  QCOMPARE(disabledText, QColor(128, 128, 128));
  // As painted: both labels have black pixels.
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The scan leaves out the left third of the widget, where the radio indicator is drawn, so a
  // black dot or ring there does not count as text: at a width of 120 it starts at x 40. It wants
  // pure black, which the disabled grey of 128 never gives.
  auto hasBlack = [](QWidget* widget) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = image.width() / 3; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == QColor(0, 0, 0)) return true;
      }
    }
    return false;
  };
  QVERIFY(hasBlack(dialog.GetDlgItem(1000)));
  QVERIFY(hasBlack(fromMidi));
}

// Nothing here calls show() on the progress dialog: its constructor must show it, as the first
// check proves.
void DialogsTest::progressShowsTheNameModelessAndCannotBeCancelled() {
  QWidget owner;
  owner.show();
  CProgressDialog progress(QStringLiteral("SONG.MID"), &owner);
  QVERIFY(progress.isVisible());
  QVERIFY(!progress.isModal());
  // No modal widget may be active, since one would block input to the owner window.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QCOMPARE(progress.parentWidget(), &owner);
  QVERIFY(progress.windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(LabelTexts(progress), QStringList({"Converting...", "SONG.MID"}));
  QCOMPARE(app_testing::ClippedTexts(progress), QStringList());
  // A QDialog normally takes Escape as a rejection and hides itself, so still being visible means
  // the key was refused.
  QTest::keyClick(&progress, Qt::Key_Escape);
  QVERIFY(progress.isVisible());
}

// Six blocks planned, A B G1 G2 G3 C, where G1 gets no answer: G2 and G3 are not asked for, and
// the count and the bar end at what the tone generator has. A second pass asks for G1 again;
// when it comes now, G2 and G3 are asked for after all.
void DialogsTest::theCaptureCountsWhatTheToneGeneratorHas() {
  // One dialog takes all the steps in order, since the count and the bar are meant to follow a
  // running capture rather than single states.
  CMidiCaptureDialog capture(nullptr, QStringLiteral("tg:out"), true);
  struct Step {
    int received, requested, planned, pass;
    const char* shown;
  };
  // The planned number drops from 6 to 4 when G1 stays silent, because G2 and G3 are no longer
  // wanted: A, B, G1 and C remain. The text says "of 3", since G1 itself was asked for but is not
  // there. Requested still counts it, which is why the capture ends with 3 received of 4
  // requested.
  const Step steps[] = {
      {0, 1, 6, 1, "0 of 6 blocks received"}, {1, 1, 6, 1, "1 of 6 blocks received"},
      {1, 2, 6, 1, "1 of 6 blocks received"}, {2, 2, 6, 1, "2 of 6 blocks received"},
      {2, 3, 6, 1, "2 of 6 blocks received"},  // G1 asked for
      {2, 3, 4, 1, "2 of 3 blocks received"},  // no answer: the group is not there
      {2, 4, 4, 1, "2 of 3 blocks received"}, {3, 4, 4, 1, "3 of 3 blocks received"},
  };
  for (const Step& step : steps) {
    midi::CaptureProgress progress;
    progress.received = step.received;
    progress.requested = step.requested;
    progress.planned = step.planned;
    progress.pass = step.pass;
    capture.ShowProgress(progress);
    QCOMPARE(capture.Count()->text(), QString::fromUtf8(step.shown));
    // The maximum shrinks during the capture, so the value is checked against it after every step.
    QVERIFY(capture.Bar()->value() <= capture.Bar()->maximum());
  }
  // The bar ends full although one request was never answered.
  QCOMPARE(capture.Bar()->maximum(), 3);
  QCOMPARE(capture.Bar()->value(), 3);

  // The second pass: G1 comes now, and the rest of its group is asked for.
  const Step again[] = {
      {3, 5, 4, 2, "3 of 3 blocks received, asking again for what did not come"},
      {4, 5, 6, 2, "4 of 6 blocks received, asking again for what did not come"},
      {6, 7, 6, 2, "6 of 6 blocks received, asking again for what did not come"},
  };
  // Requests made again are counted on top: 4 from the first pass plus G1 again makes 5, and G2
  // and G3 bring it to 7. Once G1 has come, the planned number is back at 6 and nothing is left
  // out, so the total grows from 3 to 6.
  for (const Step& step : again) {
    midi::CaptureProgress progress;
    progress.received = step.received;
    progress.requested = step.requested;
    progress.planned = step.planned;
    progress.pass = step.pass;
    capture.ShowProgress(progress);
    QCOMPARE(capture.Count()->text(), QString::fromUtf8(step.shown));
  }
  QCOMPARE(capture.Bar()->maximum(), 6);
}

// In English the desktop's summary of a capture is the command's, word for word.
void DialogsTest::theCaptureSummaryIsTheCommands() {
  struct Case {
    const char* name;
    midi::CaptureResult result;
  };
  // A result starts with 204 blocks and the other fields at their defaults, and a case changes
  // just what it is about. The parameter is generic because every lambda has a type of its own.
  auto with = [](auto change) {
    midi::CaptureResult result;
    result.blocks = 204;
    change(result);
    return result;
  };
  const Case cases[] = {
      {"all came", with([](midi::CaptureResult&) {})},
      {"one block", with([](midi::CaptureResult& r) { r.blocks = 1; })},
      {"missing and damaged", with([](midi::CaptureResult& r) {
         r.missing = {0x020100, 0x080030, 0x300D00};
         // The damaged block is listed as missing too, so a summary has to cope with one address
         // in both lists.
         r.badChecksum = {0x080030};
       })},
      {"more than eight missing", with([](midi::CaptureResult& r) {
         // Ten addresses, 0x080000 to 0x080009, go past the eight of the case's name, so the
         // wording for a longer list is compared as well.
         for (std::uint32_t a = 0; a < 10; ++a) r.missing.push_back(0x080000 + a);
       })},
      {"groups absent", with([](midi::CaptureResult& r) {
         r.absentGroups = {midi::BlockGroup::AdParts, midi::BlockGroup::DrumSetup3,
                           midi::BlockGroup::DrumSetup4};
       })},
      {"other messages", with([](midi::CaptureResult& r) { r.otherMessages = 2; })},
      {"asked again, all came", with([](midi::CaptureResult& r) {
         r.askedAgain = 3;
         r.cameAgain = 3;
       })},
      {"asked again, one of one did not", with([](midi::CaptureResult& r) { r.askedAgain = 1; })},
      {"asked again, some came", with([](midi::CaptureResult& r) {
         // The numbers fit together: 5 asked again less 2 that came leaves the 3 missing
         // addresses.
         r.askedAgain = 5;
         r.cameAgain = 2;
         r.missing = {0x080001, 0x080002, 0x080003};
       })},
  };
  for (const Case& c : cases) {
    // The expected text is not spelled out here but taken from the command's own function, so
    // rewording one side alone makes this fail.
    QCOMPARE(CaptureSummaryText(c.result), QString::fromStdString(midi::CaptureSummary(c.result)));
  }
}

// The enum values travel as int, so their types need not be known to Qt's meta-type system; the
// test turns the kind back into its enum.
void DialogsTest::fileDialogsAreConfiguredPerKind_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("acceptMode");
  QTest::addColumn<int>("fileMode");
  QTest::newRow("convert input") << int(FileDialogKind::ConvertInput)
                                 << int(QFileDialog::AcceptOpen) << int(QFileDialog::ExistingFile);
  QTest::newRow("convert output") << int(FileDialogKind::ConvertOutput)
                                  << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
  QTest::newRow("open document") << int(FileDialogKind::OpenDocument)
                                 << int(QFileDialog::AcceptOpen) << int(QFileDialog::ExistingFile);
  QTest::newRow("save document") << int(FileDialogKind::SaveDocument)
                                 << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
}

void DialogsTest::fileDialogsAreConfiguredPerKind() {
  QFETCH(int, kind);
  QFETCH(int, acceptMode);
  QFETCH(int, fileMode);
  QFileDialog dialog;
  ConfigureFileDialog(dialog, FileDialogKind(kind));
  QCOMPARE(int(dialog.acceptMode()), acceptMode);
  QCOMPARE(int(dialog.fileMode()), fileMode);
  QCOMPARE(dialog.nameFilters(),
           (QStringList{"MIDI Files (*.mid *.midi *.smf *.kar)", "All Files (*)"}));
  // The dialog never asks whether to replace a file: Pellum asks, once it has checked that the
  // file is not the one being converted. A save adds ".mid" to a name typed without one.
  QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
  // The expected suffix follows from the accept mode: the two save kinds have "mid", the two open
  // kinds have none.
  const bool save = acceptMode == int(QFileDialog::AcceptSave);
  QCOMPARE(dialog.defaultSuffix(), save ? QString("mid") : QString());
}

// The save dialog starts in the proposed file's folder with its name filled in, and a name
// typed without an extension comes back with ".mid".
void DialogsTest::saveDialogStartsWithTheProposedNameAndAddsTheExtension() {
  QTemporaryDir folder;
  QFileDialog dialog;
  ConfigureFileDialog(dialog, FileDialogKind::ConvertOutput, folder.filePath("SONG-setup.mid"));
  // The temporary folder may be reached through a symbolic link, so both paths are resolved before
  // they are compared.
  QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
  QCOMPARE(dialog.selectedFiles(), QStringList{folder.filePath("SONG-setup.mid")});
  dialog.selectFile("typed");
  QCOMPARE(dialog.selectedFiles(), QStringList{folder.filePath("typed.mid")});
  // The default suffix goes only to a name without one, so this must not come back as
  // "typed.midi.mid".
  dialog.selectFile("typed.midi");
  QCOMPARE(dialog.selectedFiles(), QStringList{folder.filePath("typed.midi")});
}

void DialogsTest::openDialogListsMidiFilesWhateverTheirCase() {
  QTemporaryDir folder;
  // Two names must be filtered out: "notes.txt", and "mid", which has the letters but no dot for
  // the pattern to match.
  for (const char* name : {"lower.mid", "UPPER.MID", "Mixed.Mid", "notes.txt", "song.midi",
                           "take.SMF", "karaoke.kar", "mid"}) {
    QVERIFY(app_testing::WriteAll(folder.filePath(name), "x"));
  }
  QFileDialog dialog;
  ConfigureFileDialog(dialog, FileDialogKind::ConvertInput);
  dialog.setDirectory(folder.path());
  dialog.show();
  // The file list is read from the model inside Qt's own dialog, so the test depends on that
  // dialog being used; the null check stops it otherwise.
  auto* model = dialog.findChild<QFileSystemModel*>();
  QVERIFY(model != nullptr);
  const QModelIndex root = model->index(folder.path());
  auto listed = [&] {
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
      names.append(model->index(row, 0, root).data().toString());
    }
    // Sorting makes the result independent of the model's order. It goes by character code, so the
    // capitals of "Mixed.Mid" and "UPPER.MID" come before the small letters.
    names.sort();
    return names;
  };
  // The model reads the folder in the background, so the list may be empty or unfiltered at first.
  // The macro calls the lambda again until the names match or the time is up.
  QTRY_COMPARE(listed(), (QStringList{"Mixed.Mid", "UPPER.MID", "karaoke.kar", "lower.mid",
                                      "song.midi", "take.SMF"}));
  dialog.reject();
}

// The macro supplies main() with a QApplication, which widgets need. The moc output is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
