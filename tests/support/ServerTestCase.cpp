// The service-side test support: built only for tests that link the service library.
#include "ServerTestCase.h"
