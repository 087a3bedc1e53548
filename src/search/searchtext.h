#pragma once

#include "common/searchtext.h"
