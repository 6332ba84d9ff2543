// A file's explanation as a tree for a document window: one row per group (the system, an
// effect, a part, a drum set-up note), its settings below it, in the columns Setting, Value,
// Power-on and Sent at the chosen level (for a song's set-up before its first note: From, the
// event that set it).
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <vector>

#include "explain/explanation.h"

class ExplanationModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { kSetting, kValue, kPowerOn, kSent, kColumnCount };

  // The settings that differ from power-on (and those the level leaves out), or with `all`
  // every setting of the dump.
  explicit ExplanationModel(const explain::Explanation& explanation, bool all = false,
                            QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The rows of `selected` as text, one line each, its columns separated by tabs: each group's
  // title line before its settings, as the command's explanation heads them. A group row
  // selected stands for the whole group. Rows come in the document's order.
  QString RowsAsText(const QModelIndexList& selected) const;

 private:
  struct Group {
    QString title;
    std::vector<explain::Setting> settings;
  };
  QVariant SettingData(const explain::Setting& setting, int column, int role) const;

  std::vector<Group> groups_;
  QString level_;
  bool setUp_ = false;  // a song's set-up: the last column says where each setting came from
};
