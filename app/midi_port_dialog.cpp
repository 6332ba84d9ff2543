/*
 * Lets the user pick the input port, whether to request the dump, and the output port and device
 * number for the requests. Choosing an input also selects the output whose name matches the same
 * device, and the request box enables or greys the fields that matter only to requests. Choice
 * reads the widgets into a plain struct and opens no port.
 */
#include "app/midi_port_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cctype>

#include "app/dialog_template.h"
#include "midi/port_match.h"

// Takes the text before the first colon, or the whole name if there is none, then drops a final
// dash and number. "tg-01:out" becomes "tg-01", then "tg"; "UM-ONE" stays, since "ONE" is not all
// digits.
std::string PortDeviceName(const std::string& port) {
  std::string name = port.substr(0, port.find(':'));
  // JACK numbers a second client of the same name: "tg-01".
  const auto dash = name.rfind('-');
  // The size test keeps a name that ends in a dash: with nothing after it, the digit search alone
  // would pass.
  if (dash != std::string::npos && dash + 1 < name.size() &&
      name.find_first_not_of("0123456789", dash + 1) == std::string::npos) {
    name.erase(dash);
  }
  return name;
}

CMidiPortDialog::CMidiPortDialog(QWidget* owner, const std::vector<std::string>& inputs,
                                 const std::vector<std::string>& outputs, const QString& system)
    : QDialog(owner), outputNames_(outputs) {
  setWindowTitle(tr("Bulk Data from MIDI"));
  dialog_template::ApplyDialogColors(this);
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      tr("Connect the tone generator's MIDI out (and, to ask it for its dump, its MIDI in) to "
         "this computer, then choose its port (%1).")
          .arg(system),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* form = new QFormLayout;
  inputs_ = new QComboBox(this);
  inputs_->setObjectName("inputPort");
  for (const std::string& name : inputs) inputs_->addItem(QString::fromStdString(name));
  form->addRow(tr("Receive on:"), inputs_);

  request_ = new QCheckBox(tr("Ask the tone generator for its dump"), this);
  request_->setObjectName("request");
  // Without an output port there is nowhere to send requests, so the box is clear and cannot be
  // ticked.
  request_->setChecked(!outputs.empty());
  request_->setEnabled(!outputs.empty());
  form->addRow(QString(), request_);

  outputs_ = new QComboBox(this);
  outputs_->setObjectName("outputPort");
  for (const std::string& name : outputs) outputs_->addItem(QString::fromStdString(name));
  form->addRow(tr("Send requests on:"), outputs_);

  // The number as the tone generator's panel shows it, 1 to 16; the requests carry it less one.
  device_ = new QSpinBox(this);
  device_->setObjectName("device");
  device_->setRange(1, 16);
  device_->setToolTip(tr("The requests carry it as 0 to 15, one less than the panel shows."));
  auto* deviceRow = new QHBoxLayout;
  deviceRow->addWidget(device_);
  auto* deviceNote = new QLabel(tr("as on the tone generator's panel (1 to 16)"), this);
  deviceRow->addWidget(deviceNote, 1);
  form->addRow(tr("Device number:"), deviceRow);
  layout->addLayout(form);

  auto* hint = new QLabel(tr("Without asking, start the bulk dump on the tone generator once "
                             "the next window shows."),
                          this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(inputs_, &QComboBox::currentIndexChanged, this, &CMidiPortDialog::FollowInput);
  connect(request_, &QCheckBox::toggled, this, &CMidiPortDialog::UpdateEnabled);
  // The lists were filled and the box set before the signals were connected, so both slots are run
  // once by hand to bring the first state into line.
  FollowInput(inputs_->currentIndex());
  UpdateEnabled();
}

// The index is -1 when no input is selected. An output picked by hand is replaced at the next
// change of input if a match is found; without a match the output stays as it is.
void CMidiPortDialog::FollowInput(int input) {
  if (input < 0) return;
  const std::string device = PortDeviceName(inputs_->itemText(input).toStdString());
  const midi::PortChoice match = midi::MatchPort(outputNames_, device, "output");
  // The match is an index into outputNames_, which works for the combo box because both hold the
  // outputs in the same order.
  if (match.index) outputs_->setCurrentIndex(static_cast<int>(*match.index));
}

void CMidiPortDialog::UpdateEnabled() {
  outputs_->setEnabled(request_->isChecked());
  device_->setEnabled(request_->isChecked());
}

// An empty list has index -1, which would become a huge unsigned number, so it is raised to 0. For
// the output that 0 means nothing by itself: request is false then, and must be looked at first.
MidiPortChoice CMidiPortDialog::Choice() const {
  MidiPortChoice choice;
  choice.input = static_cast<unsigned>(std::max(0, inputs_->currentIndex()));
  choice.request = request_->isChecked() && outputs_->currentIndex() >= 0;
  choice.output = static_cast<unsigned>(std::max(0, outputs_->currentIndex()));
  choice.device = static_cast<std::uint8_t>(device_->value() - 1);
  return choice;
}
