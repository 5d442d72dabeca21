/*
 * Tests whether an address starts with the http or https scheme, in any letter case.
 */
#include "platform/http_client.h"

#include <cctype>
#include <string_view>

namespace vesk::platform {

namespace {

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsHttpAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace vesk::platform
