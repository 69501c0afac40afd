#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform::ads {

enum class Gender { Unknown, Male, Female };

struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
};

// Targeting sent with a load. House ads ignore it; it is kept so that what the
// game asks for can be checked.
class AdRequest {
public:
    class Builder;

    const std::vector<std::string>& test_devices() const { return test_devices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    Gender gender() const { return gender_; }
    const Date& birthday() const { return birthday_; }
    // Unset until the builder tags it either way.
    const bool* child_directed() const { return child_directed_set_ ? &child_directed_ : nullptr; }
    const std::map<std::string, std::string>& extras() const { return extras_; }
    // The builder calls in the order they were made, e.g. "keyword game".
    const std::vector<std::string>& build_steps() const { return steps_; }

private:
    std::vector<std::string> test_devices_;
    std::vector<std::string> keywords_;
    Gender gender_ = Gender::Unknown;
    Date birthday_;
    bool child_directed_ = false;
    bool child_directed_set_ = false;
    std::map<std::string, std::string> extras_;
    std::vector<std::string> steps_;
};

class AdRequest::Builder {
public:
    Builder& add_test_device(std::string id);
    Builder& add_keyword(std::string keyword);
    Builder& set_gender(Gender g);
    Builder& set_birthday(Date d);
    Builder& tag_for_child_directed_treatment(bool on);
    Builder& add_extra(std::string key, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace platform::ads
