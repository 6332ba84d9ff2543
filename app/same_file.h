// Whether two paths name one file: the same file by another spelling of its path, through a
// symbolic link or as a hard link of it.
#pragma once

#include <QString>
#include <string>

// Paths as the file system's bytes. False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);
bool SameFile(const QString& a, const QString& b);
