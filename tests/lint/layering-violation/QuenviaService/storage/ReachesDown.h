#pragma once
// Below: allowed.
#include "dto/WireCodec.h"
#include "models/ProfileModel.h"
