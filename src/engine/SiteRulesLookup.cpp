/*
 * Finds a site's entry in the rules table from whatever address was given. HostOf first reduces
 * the text to a bare lower-case host; FindSiteRules then looks up that host and, label by label,
 * its parent domains. Each lookup is a binary search, so the table must be sorted by the same
 * comparison.
 */
#include <algorithm>

#include "engine/SiteRulesTable.h"
#include "support/StringHelpers.h"

namespace kw {

std::span<const SiteRulesEntry> SiteRulesEntries() {
    return {SiteRulesTable, static_cast<std::size_t>(SiteRulesTableSize)};
}

std::u16string HostOf(std::u16string_view hostOrUrl) {
    std::u16string_view text = TrimBlanks(hostOrUrl);
    // A scheme ("https://") or a network-path reference ("//host").
    if (const std::size_t colon = text.find(u"://"); colon != std::u16string_view::npos) {
        // A "://" inside a query does not count: the text before it then holds a '/' or '?', so
        // nothing is removed here and the cut below leaves the host in front.
        const std::u16string_view scheme = text.substr(0, colon);
        const bool isScheme = !scheme.empty() && std::all_of(scheme.begin(), scheme.end(), [](char16_t c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   c == u'+' || c == u'-' || c == u'.';
        });
        if (isScheme) text.remove_prefix(colon + 3);
    } else if (text.starts_with(u"//")) {
        text.remove_prefix(2);
    }
    // The path goes before the '@' search, or an '@' in the path would be taken for the end of a
    // user name.
    text = text.substr(0, text.find_first_of(u"/?#\\"));
    if (const std::size_t at = text.rfind(u'@'); at != std::u16string_view::npos) text.remove_prefix(at + 1);
    // Without the port; an IPv6 address keeps its colons.
    text = text.substr(0, text.starts_with(u'[') ? text.find(u']') + 1 : text.find(u':'));
    std::u16string host(text);
    for (char16_t& c : host) c = AsciiLower(c);
    while (!host.empty() && host.back() == u'.') host.pop_back();
    return host;
}

const SiteRulesEntry* FindSiteRules(std::span<const SiteRulesEntry> table, std::u16string_view hostOrUrl) {
    const std::u16string host = HostOf(hostOrUrl);
    std::u16string_view name = host;
    while (!name.empty()) {
        const auto it =
            std::lower_bound(table.begin(), table.end(), name,
                             [](const SiteRulesEntry& e, std::u16string_view n) { return e.host < n; });
        // The name is a suffix of host, so equal sizes mean it is the whole host and an exact-only
        // entry applies.
        if (it != table.end() && it->host == name && (!it->exactDomainOnly || name.size() == host.size()))
            return &*it;
        const std::size_t dot = name.find(u'.');
        if (dot == std::u16string_view::npos) break;
        name.remove_prefix(dot + 1);
    }
    return nullptr;
}

const SiteRulesEntry* FindSiteRules(std::u16string_view hostOrUrl) {
    return FindSiteRules(SiteRulesEntries(), hostOrUrl);
}

}  // namespace kw
