// Helpers for the desktop tests: file choices from a script, and acting on a dialog as soon as
// it is shown (a modal dialog blocks the test until something closes it).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_template.h"
#include "app/file_chooser.h"
#include "run/conversion_run.h"

namespace app_testing {

// Answers the file dialogs from a queue: an empty string is Cancel. Records what was asked.
class ScriptedChooser final : public FileChooser {
 public:
  void Answer(const QString& path) { answers_.enqueue(path); }
  using FileChooser::Choose;
  QString Choose(FileDialogKind kind, QWidget* /*owner*/, const QString& proposed) override {
    asked.append(kind);
    proposals.append(proposed);
    if (onAsk) onAsk(kind);
    return answers_.isEmpty() ? QString() : answers_.dequeue();
  }
  // Several files at once (Put Set-up Into Song): an empty list is Cancel.
  void AnswerFiles(const QStringList& paths) { fileAnswers_.enqueue(paths); }
  QStringList ChooseFiles(FileDialogKind kind, QWidget* /*owner*/) override {
    asked.append(kind);
    proposals.append(QString());
    if (onAsk) onAsk(kind);
    return fileAnswers_.isEmpty() ? QStringList() : fileAnswers_.dequeue();
  }
  QList<FileDialogKind> asked;
  QStringList proposals;                      // what each dialog proposed (empty: nothing)
  std::function<void(FileDialogKind)> onAsk;  // called as each dialog would open

 private:
  QQueue<QString> answers_;
  QQueue<QStringList> fileAnswers_;
};

// Runs `act` on the first top-level window of type T shown while the watcher lives (or on every
// one, with `every`), once the window's own event loop runs (so a modal dialog can be inspected
// and closed).
template <typename T>
class OnShown final : public QObject {
 public:
  explicit OnShown(std::function<void(T*)> act, bool every = false)
      : act_(std::move(act)), every_(every) {
    qApp->installEventFilter(this);
  }
  ~OnShown() override { qApp->removeEventFilter(this); }
  int seen = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && (seen == 0 || every_)) {
      if (T* window = qobject_cast<T*>(object); window && window->isWindow()) {
        ++seen;
        QPointer<T> guarded(window);
        QTimer::singleShot(0, this, [this, guarded] {
          if (guarded) act_(guarded);
        });
      }
    }
    return false;
  }

 private:
  std::function<void(T*)> act_;
  bool every_;
};

// A button of a template dialog by its control id, and a click on it.
inline QAbstractButton* Button(const dialog_template::TemplateDialog& dialog, int id) {
  return qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
}
inline void Click(const dialog_template::TemplateDialog& dialog, int id) {
  QTest::mouseClick(Button(dialog, id), Qt::LeftButton);
}

// The ids among `ids` whose buttons are checked.
inline QList<int> CheckedIds(const dialog_template::TemplateDialog& dialog, QList<int> ids) {
  QList<int> checked;
  for (int id : ids) {
    if (Button(dialog, id)->isChecked()) checked.append(id);
  }
  return checked;
}

// The texts of a shown window that do not fit where they are drawn: a label, button or group
// box narrower or lower than its text needs, or reaching out of its parent. Empty when nothing
// is cut.
inline QStringList ClippedTexts(const QWidget& window) {
  QStringList clipped;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->wordWrap()) continue;
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      text = box->title();
    } else {
      continue;
    }
    if (text.isEmpty()) continue;
    const QSize needed = widget->sizeHint();
    const QRect inParent = widget->parentWidget()->rect();
    if (widget->width() < needed.width() || widget->height() < needed.height() ||
        !inParent.contains(widget->geometry())) {
      clipped.append(text);
    }
  }
  return clipped;
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ToByteArray(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// The run's interface answered from fixed paths, for the bytes the desktop must match.
class ScriptedRunUi final : public RunUi {
 public:
  ScriptedRunUi(std::string input, std::string output) : input_(input), output_(output) {}
  void ChooseInputFile(FileChoice& choice) override { choice = {1, input_}; }
  void ChooseOutputFile(FileChoice& choice) override { choice = {1, output_}; }
  void ShowProgress(std::string_view) override {}
  void HideProgress() override {}
  void ShowMessage(std::string_view, std::string_view) override {}
  void ShowFileError(const platform::FileResult&) override {}

 private:
  std::string input_;
  std::string output_;
};

// Records every message box and closes each with its OK button.
class AllBoxes {
 public:
  AllBoxes()
      : watcher_(
            [this](QMessageBox* box) {
              texts.append(box->text());
              captions.append(box->windowTitle());
              box->button(QMessageBox::Ok)->click();
            },
            true) {}
  QStringList texts;
  QStringList captions;

 private:
  OnShown<QMessageBox> watcher_;
};

}  // namespace app_testing
