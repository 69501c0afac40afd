/*
 * Builds ad requests through chained calls and fits banner sizes to a screen. Each builder call
 * stores its value and also adds a line of text to steps_, which keeps the order of the calls,
 * repeats included.
 */
#include "platform/ads_sdk/ad_request.h"

#include <algorithm>
#include <cstdio>

#include "platform/ads_sdk/ad_types.h"

namespace platform::ads {

AdRequest::Builder& AdRequest::Builder::add_test_device(std::string id) {
    // The text must be built before the string is moved into the list, or it would read a
    // moved-from value.
    request_.steps_.push_back("test_device " + id);
    request_.test_devices_.push_back(std::move(id));
    return *this;
}
AdRequest::Builder& AdRequest::Builder::add_keyword(std::string keyword) {
    request_.steps_.push_back("keyword " + keyword);
    request_.keywords_.push_back(std::move(keyword));
    return *this;
}
AdRequest::Builder& AdRequest::Builder::set_gender(Gender g) {
    request_.gender_ = g;
    request_.steps_.push_back(std::string("gender ") + (g == Gender::Male     ? "male"
                                                        : g == Gender::Female ? "female"
                                                                              : "unknown"));
    return *this;
}
AdRequest::Builder& AdRequest::Builder::set_birthday(Date d) {
    request_.birthday_ = d;
    char buf[32];
    // Zero padding turns year 1990, month 4, day 7 into "birthday 1990-04-07".
    std::snprintf(buf, sizeof buf, "birthday %04d-%02d-%02d", d.year, d.month, d.day);
    request_.steps_.push_back(buf);
    return *this;
}
AdRequest::Builder& AdRequest::Builder::tag_for_child_directed_treatment(bool on) {
    request_.child_directed_ = on;
    request_.child_directed_set_ = true;
    request_.steps_.push_back(std::string("child_directed ") + (on ? "true" : "false"));
    return *this;
}
AdRequest::Builder& AdRequest::Builder::add_extra(std::string key, std::string value) {
    request_.steps_.push_back("extra " + key + "=" + value);
    // A repeated key keeps only its last value, though both steps stay listed.
    request_.extras_[std::move(key)] = std::move(value);
    return *this;
}

AdSize AdSize::resolved(int screen_w, int screen_h) const {
    AdSize s = *this;
    if (s.width == kFullWidth || s.width > screen_w) s.width = screen_w;
    if (adaptive) {
        // Anchored adaptive banners grow with the width but never take more than
        // a fifth of a landscape screen: 50 high on a phone, up to 90 on a tablet.
        int h = int(s.width * 0.15);
        int cap = std::max(50, screen_h / 5);
        // A width of 320 gives 48, raised to 50; 800 on a screen 600 high gives 120, cut to 90.
        // The cap is at least 50 because clamp() needs its upper bound no lower than its lower
        // one.
        s.height = std::clamp(h, 50, std::min(90, cap));
    }
    return s;
}

}  // namespace platform::ads
