/*
 * Asks the file system whether two paths lead to one file; an empty path or a failed lookup counts
 * as no.
 */
#include "app/same_file.h"

#include <QFile>
#include <filesystem>
#include <system_error>

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

bool SameFile(const QString& a, const QString& b) {
  return SameFile(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString());
}
