#pragma once
// The shell on a shared part below it: allowed.
#include "viewmodels/common/RowListModel.h"
