/*
 * Keeps at most four distinct paths, newest first, and moves them to and from a profile section.
 * Add() and Remove() make their paths absolute, so a relative and an absolute spelling meet in one
 * entry. Changes stay in memory until Save() is called.
 */
#include "app/recent_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "run/profile.h"

namespace {

std::string Key(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFiles::Load(const std::string& profilePath) {
  files_.clear();
  for (int i = 0; i < kMaxFiles; ++i) {
    const std::string value = profile::GetProfileString(profilePath, kSection, Key(i));
    const QString path = QFile::decodeName(QByteArray::fromStdString(value));
    if (!path.isEmpty() && !files_.contains(path)) files_.append(path);
  }
}

bool RecentFiles::Save(const std::string& profilePath, std::string* reason) const {
  std::vector<std::pair<std::string, std::string>> keys;
  for (int i = 0; i < kMaxFiles; ++i) {
    // All four keys are passed each time, so a shorter list replaces a longer one: with two files,
    // File3 and File4 get empty values.
    keys.emplace_back(Key(i), i < files_.size() ? QFile::encodeName(files_[i]).toStdString() : "");
  }
  return profile::WriteProfileStrings(profilePath, kSection, keys, reason);
}

void RecentFiles::Add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // A name with a line break cannot be kept in the profile.
  if (absolute.contains(QLatin1Char('\n')) || absolute.contains(QLatin1Char('\r'))) return;
  Remove(absolute);
  files_.prepend(absolute);
  while (files_.size() > kMaxFiles) files_.removeLast();
}

void RecentFiles::Remove(const QString& path) {
  files_.removeAll(QFileInfo(path).absoluteFilePath());
}

QString RecentFiles::MenuText(int index) const {
  const QFileInfo file(files_[index]);
  int sameName = 0;
  // The entry counts itself, so 1 means a unique name and 2 or more calls for the full path.
  for (const QString& other : files_) sameName += QFileInfo(other).fileName() == file.fileName();
  const QString shown = sameName > 1 ? QDir::toNativeSeparators(file.filePath()) : file.fileName();
  // '&' in a name is shown as itself, not taken as an access key.
  return QStringLiteral("&%1 %2").arg(index + 1).arg(QString(shown).replace("&", "&&"));
}
