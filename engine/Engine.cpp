/*
 * Defines the global pointer to the running application, starting out null.
 */
#include "engine/Types.h"

CApplication* g_engine = nullptr;
