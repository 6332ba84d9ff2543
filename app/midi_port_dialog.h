// The dialog of Do Converting "from a MIDI port": the input port the tone generator sends on, and
// whether to ask it for its dump (on which output port, with which device number) or to wait
// for a dump started on the device.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

struct MidiPortChoice {
  unsigned input = 0;
  bool request = true;
  unsigned output = 0;
  std::uint8_t device = 0;  // as the requests carry it: the panel's number less one
};

class CMidiPortDialog : public QDialog {
  Q_OBJECT

 public:
  // `inputs` is not empty; `outputs` may be (then the dump can only be waited for). `system`
  // names the MIDI system ("ALSA", "JACK").
  CMidiPortDialog(QWidget* owner, const std::vector<std::string>& inputs,
                  const std::vector<std::string>& outputs, const QString& system);

  MidiPortChoice Choice() const;

  QComboBox* InputPorts() const { return inputs_; }
  QCheckBox* Request() const { return request_; }
  QComboBox* OutputPorts() const { return outputs_; }
  // The device number as the panel shows it (1 to 16).
  QSpinBox* Device() const { return device_; }

 private:
  // The output port that belongs to the chosen input, by the device's name.
  void FollowInput(int input);
  void UpdateEnabled();

  std::vector<std::string> outputNames_;
  QComboBox* inputs_;
  QCheckBox* request_;
  QComboBox* outputs_;
  QSpinBox* device_;
};

// The device's part of a port name: "tg-01:out" and "tg:in" are both "tg", "UM-ONE:UM-ONE MIDI
// 1 20:0" is "UM-ONE".
std::string PortDeviceName(const std::string& port);
