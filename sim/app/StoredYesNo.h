#pragma once

class QSettings;

// A yes/no preference read strictly: a stored boolean, the texts "true" and
// "false" in any case, or the numbers 1 and 0 (every form the settings store
// itself writes). Anything else, a hand-edited "no" or a damaged value
// included, gives the key's fallback, which is chosen to be the safe one.
bool readYesNo(const QSettings& settings, const char* key, bool fallback);
