#pragma once
// A request layer that reaches a data service above it: the layering check must refuse it.
#include "services/AuthService.h"
#include "storage/TokenStore.h"
