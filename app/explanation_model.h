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

  // The rows of `selected` as text, one line each, its columns separated by tabs: the file's
  // name and the columns' titles first, then each group's title line before the settings
  // selected in it (a group row selected is its title line only: what is highlighted is what
  // is copied). Rows come in the document's order.
  QString RowsAsText(const QModelIndexList& selected, const QString& file) const;

  // Shows only the settings whose name or value holds `text` (any case), and every setting of a
  // group whose title holds it; an empty text shows every row.
  void SetFilter(const QString& text);
  const QString& Filter() const { return filter_; }

  // "track 2, tick 40, control change 7 on channel 1" in the language of the translation.
  static QString OriginText(const explain::Origin& origin);
  // Whether the level sends it, in the core's words, translated.
  static QString SentText(const explain::Setting& setting);

 private:
  struct Group {
    QString title;
    std::vector<explain::Setting> settings;
  };
  QVariant SettingData(const explain::Setting& setting, int column, int role) const;

  std::vector<Group> all_;     // every group of the explanation
  std::vector<Group> groups_;  // those shown under the filter
  QString filter_;
  QString level_;
  bool setUp_ = false;  // a song's set-up: the last column says where each setting came from
};
