#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zup::statements {

// A bank's export known by the captions of its header row, so that its statements are named
// after the bank. What the columns hold is read from the captions themselves
// (header_recognition.h): a bank that changes its export goes on being read.
struct BankLayout {
    std::string name{};                   // shown to the user: the bank and its export
    std::vector<std::string> captions{};  // every caption the header row holds
};

// The exports of the banks the program knows.
const std::vector<BankLayout>& bankLayouts();

// The bank whose export has every caption of `header`'s known layout with most captions; empty
// when none.
std::string bankOf(const std::vector<std::string>& header);

// A header caption as compared: lower case, blanks collapsed, no final colon.
std::string captionKey(std::string_view caption);

}  // namespace zup::statements
