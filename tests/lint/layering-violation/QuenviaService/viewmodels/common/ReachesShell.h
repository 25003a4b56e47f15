#pragma once
// A part shared by several screens that leans on the shell above it: the layering check must refuse it.
#include "viewmodels/common/RowListModel.h"
#include "viewmodels/shell/UserInfo.h"
