/*
 * Lays out a list of output ports and a box for the device number, with OK and Cancel wired to
 * QDialog's own slots. Choice() reads the two widgets directly, so it gives their current state
 * whether or not the dialog was accepted.
 */
#include "app/send_port_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialog_template.h"

CSendPortDialog::CSendPortDialog(QWidget* owner, const std::vector<std::string>& outputs,
                                 const QString& system)
    : QDialog(owner) {
  setWindowTitle(tr("Send to Tone Generator"));
  dialog_template::ApplyDialogColors(this);
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(tr("Connect this computer's MIDI out to the tone generator's MIDI in, "
                              "then choose its port (%1).")
                               .arg(system),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* form = new QFormLayout;
  outputs_ = new QComboBox(this);
  outputs_->setObjectName("outputPort");
  // The items keep the order of `outputs`, so the index Choice() returns is also the port's place
  // in that list.
  for (const std::string& name : outputs) outputs_->addItem(QString::fromStdString(name));
  form->addRow(tr("Send on:"), outputs_);
  // 1-16 as the panel shows it; below them the number the file's messages carry.
  device_ = new QSpinBox(this);
  device_->setObjectName("device");
  device_->setRange(0, 16);
  // The special text stands in for the minimum, 0, which Choice() reports as an empty device.
  device_->setSpecialValueText(tr("as in the file"));
  device_->setToolTip(
      tr("1 to 16, as the tone generator's panel shows it; the VQ messages "
         "carry one less"));
  form->addRow(tr("Device number:"), device_);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

SendPortChoice CSendPortDialog::Choice() const {
  SendPortChoice choice;
  // currentIndex() is -1 when nothing is selected; without the lower bound the cast would turn
  // that into a huge port number.
  choice.output = static_cast<unsigned>(std::max(0, outputs_->currentIndex()));
  // The panel counts from 1 and the messages from 0, so 1 becomes 0 and 16 becomes 15.
  if (device_->value() > 0) choice.device = static_cast<std::uint8_t>(device_->value() - 1);
  return choice;
}
