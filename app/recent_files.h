// The recent-file list: the last four files opened or converted, newest first, kept in the
// profile's section "Recent File List" as File1= ... File4=.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class RecentFiles {
 public:
  static constexpr int kMaxFiles = 4;
  static constexpr const char* kSection = "Recent File List";

  // Reads the list from the profile; empty and repeated entries are left out.
  void Load(const std::string& profilePath);
  // Writes the whole list (File1 to File4, empty keys for the places not used). Gives false and
  // the reason when the profile cannot be written.
  bool Save(const std::string& profilePath, std::string* reason) const;

  // Puts `path` (made absolute) first; an entry for the same file moves up instead of repeating.
  void Add(const QString& path);
  void Remove(const QString& path);

  const QStringList& Files() const { return files_; }
  // The menu text of entry `index` (from 0): "&1 song.mid", with the folder too when another
  // entry has the same name.
  QString MenuText(int index) const;

 private:
  QStringList files_;
};
