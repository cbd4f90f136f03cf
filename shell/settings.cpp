#include "shell/settings.h"

SaverSettings gSettings;

const char kSettingsSection[] = "Glimmerframes";
const char kSettingsFile[] = "CONTROL.INI";
const char kDefaultPicture[] = "c:\\*.bmp";
