// The window of Send to Tone Generator while it sends: what goes where, the events sent so far,
// and a button that stops it. The sending runs on a thread of its own meanwhile, so that the
// window keeps answering.
#pragma once

#include <QDialog>
#include <atomic>
#include <span>

#include "midi/send.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CSendProgressDialog : public QDialog {
  Q_OBJECT

 public:
  // `file` and `port` are shown in the window.
  CSendProgressDialog(QWidget* owner, const QString& file, const QString& port);

  // Shows the window, sends `messages` to `output` with their timing and closes the window at
  // the end, or when the user stops it (All Notes Off follows then, on the channels played).
  midi::SendResult Send(midi::MessageOutput& output, std::span<const midi::TimedMessage> messages);

  // Shows how far the send has come.
  void ShowProgress(const midi::SendProgress& progress);

  QLabel* Count() const { return count_; }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* StopButton() const { return stop_; }

 public slots:
  void reject() override;  // Escape and Stop: end the send

 private:
  std::atomic<bool> stopRequested_{false};
  bool running_ = false;
  QLabel* count_;
  QProgressBar* bar_;
  QPushButton* stop_;
};
