// The dialog of Send to Tone Generator: the output port the tone generator receives on, and the
// device number its VQ messages are to carry.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QSpinBox;

struct SendPortChoice {
  unsigned output = 0;
  std::optional<std::uint8_t> device;  // empty: as in the file
};

class CSendPortDialog : public QDialog {
  Q_OBJECT

 public:
  // `outputs` is not empty; `system` names the MIDI system ("ALSA", "JACK").
  CSendPortDialog(QWidget* owner, const std::vector<std::string>& outputs, const QString& system);

  SendPortChoice Choice() const;

  QComboBox* OutputPorts() const { return outputs_; }
  QSpinBox* Device() const { return device_; }

 private:
  QComboBox* outputs_;
  QSpinBox* device_;
};
