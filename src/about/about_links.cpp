/*
 * Wraps the connection check as a LinkCheck and picks random hover colours for the About box's
 * links.
 */
#include "about/about_links.h"

#include <utility>

#include "connect/connection_check.h"

namespace kolt {

// The lambda holds ctx by reference, so ctx must outlive every copy of the returned check.
LinkCheck LinkCheckOn(Context& ctx) {
    return [&ctx](const std::string& scheme, const std::string& host, std::function<void(bool)> done) {
        return StartLinkCheck(ctx, scheme, host, std::move(done));
    };
}

Rgb LinkHoverColour(RandomSource& random) {
    const int red = DrawWhole(random, 255);
    const int green = DrawWhole(random, 255);
    return Rgb{red, green, 0};
}

}  // namespace kolt
