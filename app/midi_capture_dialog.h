// The window of a capture from MIDI: what is happening, the blocks received so far, and a
// button that ends the capture. The capture runs on a thread of its own meanwhile, so that the
// window keeps answering.
#pragma once

#include <QDialog>
#include <atomic>

#include "midi/capture.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CMidiCaptureDialog : public QDialog {
  Q_OBJECT

 public:
  // `port` names where the dump comes from, shown in the window.
  CMidiCaptureDialog(QWidget* owner, const QString& port, bool request);

  // Shows the window, captures from `input` (asking through `output` when it is given) and
  // closes the window at the end, or when the user stops it.
  midi::CaptureResult Capture(midi::MessageInput& input, midi::MessageOutput* output,
                              const midi::CaptureOptions& options);

  // Shows how far the capture has come: the blocks received of those the tone generator is
  // asked for and has, and a bar that ends when the last of them is asked for.
  void ShowProgress(const midi::CaptureProgress& progress);

  QLabel* Count() const { return count_; }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* StopButton() const { return stop_; }

 public slots:
  void reject() override;  // Escape and Stop: end the capture, keep what came

 private:
  bool request_;
  std::atomic<bool> stopRequested_{false};
  bool running_ = false;
  // The plan of requests shrinks by the rest of a group when the group's first block gets no
  // answer: the tone generator lacks the group, that first block too. A later pass that finds
  // the group after all puts the rest back.
  int lastPlanned_ = -1;
  int absentGroups_ = 0;
  QLabel* count_;
  QProgressBar* bar_;
  QPushButton* stop_;
};
