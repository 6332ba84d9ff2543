#include "app/app_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace.
static void RegisterPellumResources() { Q_INIT_RESOURCE(pellum); }

namespace app_resources {

void Load() {
  static const bool registered = (RegisterPellumResources(), true);
  (void)registered;
}

}  // namespace app_resources
