// The pictures compiled into the program: icons and the About picture.
#pragma once

namespace app_resources {

inline constexpr const char* kAppIcon16 = ":/pellum/pellum-16.png";
inline constexpr const char* kAppIcon32 = ":/pellum/pellum-32.png";
inline constexpr const char* kAppIcon48 = ":/pellum/pellum-48.png";
inline constexpr const char* kAppIcon64 = ":/pellum/pellum-64.png";
inline constexpr const char* kDocumentIcon32 = ":/pellum/document-32.png";
inline constexpr const char* kDocumentIcon64 = ":/pellum/document-64.png";
inline constexpr const char* kAboutPicture = ":/pellum/about.png";  // 128 x 69

// Registers the resources; the program and its tests link them from a static library, which
// needs this call. Safe to call more than once.
void Load();

}  // namespace app_resources
