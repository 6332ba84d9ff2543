/*
 * Holds the storage and start values for the run's shared globals.
 */
#include "convert/shared_values.h"

Preferences preferences;
SmfHolder* inputHolder = nullptr;
SmfHolder* outputHolder = nullptr;
std::uint16_t bulkFound = 0;
std::uint16_t tickStep = 2;
std::uint32_t pendingDelta = 0;
std::uint8_t heldChorusSend = 0;
