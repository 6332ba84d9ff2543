/*
 * Runs a MIDI capture on a worker thread while a local event loop keeps the window answering, then
 * returns the result. The worker touches no widget: it posts its progress to the window's thread,
 * where ShowProgress turns it into a count and a bar. Stop and Escape raise an atomic flag that is
 * handed to the capture.
 */
#include "app/midi_capture_dialog.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

#include "app/dialog_template.h"

CMidiCaptureDialog::CMidiCaptureDialog(QWidget* owner, const QString& port, bool request)
    : QDialog(owner), request_(request) {
  setWindowTitle(tr("Convert"));
  dialog_template::ApplyDialogColors(this);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* what = new QLabel(
      request ? tr("Asking the tone generator on %1 for its bulk dump...").arg(port)
              : tr("Start the bulk dump on the tone generator.\nWaiting on %1...").arg(port),
      this);
  layout->addWidget(what);
  count_ = new QLabel(tr("0 blocks received"), this);
  count_->setObjectName("count");
  layout->addWidget(count_);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, request ? 1 : 0);  // without requests the end is not known: busy
  bar_->setTextVisible(false);
  layout->addWidget(bar_);
  stop_ = new QPushButton(tr("Stop"), this);
  stop_->setToolTip(tr("End the capture; the blocks received so far are converted"));
  layout->addWidget(stop_, 0, Qt::AlignRight);
  connect(stop_, &QPushButton::clicked, this, &CMidiCaptureDialog::reject);
  setMinimumWidth(360);
}

void CMidiCaptureDialog::ShowProgress(const midi::CaptureProgress& progress) {
  if (request_) {
    // The plan shrinks when a group's first block goes unanswered, and grows back when a later
    // pass finds the group after all.
    if (lastPlanned_ >= 0 && progress.planned < lastPlanned_) ++absentGroups_;
    if (lastPlanned_ >= 0 && progress.planned > lastPlanned_ && absentGroups_ > 0) --absentGroups_;
    lastPlanned_ = progress.planned;
    // An absent group's first block is still in the plan, so one is taken off per such group: a
    // plan that falls from 40 to 31 gives absentGroups_ 1 and asked 30; back at 40, it gives 0 and
    // 40.
    const int asked = std::max(0, progress.planned - absentGroups_);
    count_->setText(tr("%1 of %2 blocks received").arg(progress.received).arg(asked));
    // A range of 0 to 0 would turn the bar into a busy indicator, so its end is at least 1.
    bar_->setRange(0, std::max(1, asked));
    bar_->setValue(std::clamp(progress.requested - absentGroups_, 0, std::max(1, asked)));
    if (progress.pass > 1) {
      count_->setText(count_->text() + tr(", asking again for what did not come"));
    }
  } else {
    count_->setText(progress.received == 1 ? tr("1 block received")
                                           : tr("%1 blocks received").arg(progress.received));
  }
  if (progress.missing > 0) {
    count_->setText(count_->text() + tr(", %1 missing").arg(progress.missing));
  }
}

// During a capture this leaves the window open; Capture hides it once the worker has ended.
void CMidiCaptureDialog::reject() {
  stopRequested_ = true;
  if (!running_) QDialog::reject();
}

midi::CaptureResult CMidiCaptureDialog::Capture(midi::MessageInput& input,
                                                midi::MessageOutput* output,
                                                const midi::CaptureOptions& options) {
  stopRequested_ = false;
  lastPlanned_ = -1;
  absentGroups_ = 0;
  running_ = true;
  show();
  QEventLoop loop;
  midi::CaptureResult result;
  // Progress reaches the window through its event queue; the end quits the loop.
  auto report = [this](const midi::CaptureProgress& progress) {
    QMetaObject::invokeMethod(
        this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
  };
  std::thread worker([&] {
    midi::Capture capture(input, options, stopRequested_, report);
    result = output != nullptr ? capture.Request(*output) : capture.Listen();
    // Queued, so that a worker that ends before loop.exec() starts still stops the loop: the call
    // waits in the event queue.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // The worker writes result and holds references to locals, so it must end before result is read
  // or they go out of scope.
  worker.join();
  running_ = false;
  hide();
  return result;
}
