#pragma once
// Settings of the outside services: content/settings.json, overridden key by
// key by <data dir>/settings.json. Nested objects read as dotted keys
// ("ads.max.sdkKey"); a flat dotted key in a file works the same.
// A file that cannot be read gives one error line and leaves the values below it.
#include <string>
#include <string_view>
#include <vector>

class Settings {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static double GetDouble(std::string_view key, double defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    // A list of strings; the default when the key is missing or not a list.
    static std::vector<std::string> GetStringList(std::string_view key,
                                                  std::vector<std::string> defaultValue = {});
    static bool Has(std::string_view key);

    // Read the files again (they are also reread whenever the content or data dir changes).
    static void Reload();

    // Values of this process's own, merged over the content's file and under
    // the data dir's (a JSON object, as in the files; empty drops them). The
    // test context keeps the simulated adverts empty here, as a data dir's
    // settings would. Returns false, changing nothing, for text that is not an object.
    static bool SetProcessLayer(std::string_view jsonObject);
};
