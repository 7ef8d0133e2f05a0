#pragma once
// The core classes the window is built on, in one place.

#include "engine/Entropy.h"
#include "engine/GeneratorHooks.h"
#include "engine/PasswordGenerator.h"
#include "localization/Language.h"
#include "localization/LanguageStringTable.h"
#include "settings/PatternProfileRules.h"
#include "settings/Settings.h"
#include "settings/SettingsProfiles.h"
#include "support/Utils.h"
