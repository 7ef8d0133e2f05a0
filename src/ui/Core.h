#pragma once
// The core classes the window is built on, in one place.

#include "engine/GeneratorHost.h"
#include "engine/PasswordGenerator.h"
#include "ui/standin/Language.h"
#include "settings/Settings.h"
#include "settings/SettingsProfiles.h"
