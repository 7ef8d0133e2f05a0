#pragma once
// The core classes the window is built on, in one place.

#include "ui/standin/GeneratorHost.h"
#include "ui/standin/Language.h"
#include "ui/standin/PasswordGenerator.h"
#include "ui/standin/Settings.h"
