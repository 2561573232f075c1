// Where the web check may follow a redirect, and the address spaces it
// judges by.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/base/address_space.h"
#include "app/base/dotted_quad.h"
#include "connect/redirect_rule.h"

namespace kolt::test {
namespace {

// The parse result is dereferenced without a check, so only well-formed literals may be passed.
AddressSpace V4(const std::string& dottedQuad) { return SpaceOfIpv4(*ParseDottedQuad(dottedQuad)); }

// Takes the sixteen address bytes most significant first, so fe80:: is written 0xFE, 0x80.
AddressSpace V6(std::array<std::uint8_t, 16> bytes) { return SpaceOfIpv6(bytes); }

TEST(AddressSpace, EachBlockHasItsSpace) {
    const std::pair<std::string, AddressSpace> cases[] = {
        {"93.184.216.34", AddressSpace::Public},      {"8.8.8.8", AddressSpace::Public},
        {"0.0.0.0", AddressSpace::ThisNetwork},       {"0.255.255.255", AddressSpace::ThisNetwork},
        {"10.0.0.1", AddressSpace::Private},          {"172.16.0.1", AddressSpace::Private},
        {"172.31.255.254", AddressSpace::Private},    {"172.32.0.1", AddressSpace::Public},
        {"192.168.1.1", AddressSpace::Private},       {"100.64.0.1", AddressSpace::Shared},
        {"100.128.0.1", AddressSpace::Public},        {"127.0.0.1", AddressSpace::Loopback},
        {"127.255.255.254", AddressSpace::Loopback},  {"169.254.169.254", AddressSpace::LinkLocal},
        {"192.0.0.9", AddressSpace::Protocol},        {"192.0.2.1", AddressSpace::Documentation},
        {"198.51.100.7", AddressSpace::Documentation}, {"203.0.113.9", AddressSpace::Documentation},
        {"198.18.0.1", AddressSpace::Benchmarking},   {"198.19.255.255", AddressSpace::Benchmarking},
        {"224.0.0.251", AddressSpace::Multicast},     {"239.255.255.250", AddressSpace::Multicast},
        {"240.0.0.1", AddressSpace::Reserved},        {"255.255.255.255", AddressSpace::Reserved},
    };
    for (const auto& [address, space] : cases) EXPECT_EQ(V4(address), space) << address;

    // fe80 and febf are both link-local and fc00 and fd12 both private, so each prefix is checked
    // near its ends; ::ffff-mapped addresses take the space of their last four bytes.
    const std::pair<std::array<std::uint8_t, 16>, AddressSpace> v6[] = {
        {{0x26, 0x06, 0x28, 0x00, 0x02, 0x20, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::Public},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::Loopback},
        {{}, AddressSpace::ThisNetwork},
        {{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::LinkLocal},
        {{0xFE, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::LinkLocal},
        {{0xFC, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::Private},
        {{0xFD, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::Private},
        {{0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::Documentation},
        {{0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::Multicast},
        {{0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressSpace::Reserved},
        // IPv4-mapped: the IPv4 address it carries.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1}, AddressSpace::Private},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 1}, AddressSpace::Loopback},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 93, 184, 216, 34}, AddressSpace::Public},
    };
    // The address array has no printer, so a failure names the expected space by its enum value.
    for (const auto& [address, space] : v6) EXPECT_EQ(V6(address), space) << int(space);
}

// A forged plain-HTTP redirect must not aim the check at the user's own
// network or at this machine; within one space the check goes on.
TEST(RedirectRule, ARedirectIsFollowedOnlyWithinTheHostsSpace) {
    const AddressSpace mappedPrivate = V6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 168, 1, 1});
    const AddressSpace publicV6 = V6({0x26, 0x06, 0x28, 0x00, 0x02, 0x20, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1});
    const AddressSpace loopbackV6 = V6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    // Both sides are lists, because a name can resolve to several addresses, each in its own
    // space.
    struct Case {
        const char* what;
        std::vector<AddressSpace> host;
        std::vector<AddressSpace> target;
        bool followed;
    };
    // Going by these cases, a redirect is followed only when every host and target address falls
    // in one single space; families may differ, as loopback to ::1 shows, and two different
    // documentation blocks count as the same space.
    const Case cases[] = {
        {"public to loopback", {V4("93.184.216.34")}, {V4("127.0.0.1")}, false},
        {"public to 10/8", {V4("93.184.216.34")}, {V4("10.0.0.138")}, false},
        {"public to 192.168/16", {V4("93.184.216.34")}, {V4("192.168.1.1")}, false},
        {"public to 169.254 (cloud metadata)", {V4("93.184.216.34")}, {V4("169.254.169.254")}, false},
        {"public to shared 100.64/10", {V4("93.184.216.34")}, {V4("100.64.0.1")}, false},
        {"public to 0.0.0.0", {V4("93.184.216.34")}, {V4("0.0.0.0")}, false},
        {"public to multicast", {V4("93.184.216.34")}, {V4("239.255.255.250")}, false},
        {"public to documentation", {V4("93.184.216.34")}, {V4("203.0.113.9")}, false},
        {"public to public", {V4("93.184.216.34")}, {V4("151.101.1.69")}, true},
        {"public to public IPv6", {V4("93.184.216.34")}, {publicV6}, true},
        {"public to an IPv4-mapped private address", {V4("93.184.216.34")}, {mappedPrivate}, false},
        {"public to ::1", {V4("93.184.216.34")}, {loopbackV6}, false},
        {"loopback to private", {V4("127.0.0.1")}, {V4("192.168.1.1")}, false},
        {"loopback to public", {V4("127.0.0.1")}, {V4("93.184.216.34")}, false},
        {"loopback to loopback", {V4("127.0.0.1")}, {V4("127.0.0.53")}, true},
        {"loopback to ::1", {V4("127.0.0.1")}, {loopbackV6}, true},
        {"private to private", {V4("192.168.1.10")}, {V4("10.0.0.1")}, true},
        {"private to link-local", {V4("192.168.1.10")}, {V4("169.254.0.1")}, false},
        {"documentation to documentation", {V4("198.51.100.2")}, {V4("203.0.113.5")}, true},
        {"a name that leads to public and private", {V4("93.184.216.34")},
         {V4("151.101.1.69"), V4("192.168.1.1")}, false},
        {"a host in two spaces", {V4("93.184.216.34"), V4("10.0.0.1")}, {V4("151.101.1.69")}, false},
        {"a name that leads nowhere", {V4("93.184.216.34")}, {}, false},
        {"a host not known", {}, {V4("93.184.216.34")}, false},
    };
    // An empty list on either side refuses the redirect, so an unresolved host or target never
    // lets the check go on.
    for (const Case& c : cases) EXPECT_EQ(MayFollowRedirect(c.host, c.target), c.followed) << c.what;
}

}  // namespace
}  // namespace kolt::test
