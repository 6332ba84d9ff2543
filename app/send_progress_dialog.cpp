/*
 * Keeps a dialog answering while a worker thread plays a list of timed messages. Send holds its
 * caller in a local event loop; the worker posts progress and at last the loop's quit to the
 * window's thread, and is joined before the result is returned. Both threads share the atomic stop
 * flag, which reject sets.
 */
#include "app/send_progress_dialog.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <thread>

#include "app/dialog_template.h"

CSendProgressDialog::CSendProgressDialog(QWidget* owner, const QString& file, const QString& port)
    : QDialog(owner) {
  setWindowTitle(tr("Send to Tone Generator"));
  dialog_template::ApplyDialogColors(this);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* what = new QLabel(tr("Sending %1\nto %2...").arg(file, port), this);
  what->setWordWrap(true);
  layout->addWidget(what);
  count_ = new QLabel(tr("0 events sent"), this);
  count_->setObjectName("count");
  layout->addWidget(count_);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 1);
  bar_->setTextVisible(false);
  layout->addWidget(bar_);
  stop_ = new QPushButton(tr("Stop"), this);
  stop_->setToolTip(tr("Stop sending; the notes that sound are ended"));
  layout->addWidget(stop_, 0, Qt::AlignRight);
  connect(stop_, &QPushButton::clicked, this, &CSendProgressDialog::reject);
  setMinimumWidth(400);
}

void CSendProgressDialog::ShowProgress(const midi::SendProgress& progress) {
  count_->setText(tr("%1 of %2 events sent").arg(progress.sent).arg(progress.total));
  // Qt shows a busy indicator for the range 0 to 0, so an empty list gets 0 to 1.
  bar_->setRange(0, std::max(1, static_cast<int>(progress.total)));
  bar_->setValue(static_cast<int>(progress.sent));
}

void CSendProgressDialog::reject() {
  stopRequested_ = true;
  // While a send runs the window stays up; Send hides it once the worker has ended.
  if (!running_) QDialog::reject();
}

midi::SendResult CSendProgressDialog::Send(midi::MessageOutput& output,
                                           std::span<const midi::TimedMessage> messages) {
  stopRequested_ = false;
  running_ = true;
  ShowProgress({0, messages.size(), {}, {}});
  show();
  QEventLoop loop;
  midi::SendResult result;
  // Progress reaches the window through its event queue; the end quits the loop.
  auto report = [this](const midi::SendProgress& progress) {
    // Widgets belong to the window's thread, so the worker queues a copy of the counts for it.
    QMetaObject::invokeMethod(
        this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
  };
  std::thread worker([&] {
    result = midi::Sender(output, stopRequested_, report).Send(messages);
    std::this_thread::sleep_for(midi::kDrainTime);
    // Queued, the quit waits for exec even when the worker ends first; a direct call before exec
    // would be lost.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  running_ = false;
  hide();
  return result;
}
