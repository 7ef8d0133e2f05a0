#pragma once

// The password rules of web sites (tools/siterules/password-rules.json, MIT licence) and their lookup by
// host name or address.

#include <span>
#include <string>
#include <string_view>

namespace kw {

struct SiteRulesEntry {
    std::u16string_view host;  // lower case
    std::u16string_view rules;
    bool exactDomainOnly;  // the rules are for this host alone, not for its subdomains
};

// The table (generated/SiteRulesTable.cpp, made by tools/siterules/make_site_table.py), ascending by host.
extern const SiteRulesEntry SiteRulesTable[];
extern const int SiteRulesTableSize;
std::span<const SiteRulesEntry> SiteRulesEntries();

// The host name of an address ("https://user@WWW.Example.com:8443/path?q" -> "www.example.com") or of a
// host name as it is: lower case, without a trailing dot.
std::u16string HostOf(std::u16string_view hostOrUrl);

// The entry of the host or of its nearest parent domain that has one ("www.aeon.co.jp" finds "aeon.co.jp"),
// an entry for its exact domain only being skipped as a parent; null when there is none. `table` must be
// ascending by host.
const SiteRulesEntry* FindSiteRules(std::span<const SiteRulesEntry> table, std::u16string_view hostOrUrl);
const SiteRulesEntry* FindSiteRules(std::u16string_view hostOrUrl);  // in SiteRulesEntries()

}  // namespace kw
