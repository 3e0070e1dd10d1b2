#pragma once

#include <string>
#include <string_view>

namespace zup::accounts {

inline constexpr std::size_t kPasswordLength = 10;

// The stored password of an account, unscrambled, without trailing blanks (UTF-8); empty when
// the account has none or its settings file cannot be read.
std::string GETPASSWD(std::string_view basePath);
bool HASPASSWD(std::string_view basePath);
// Whether the text, trailing blanks aside, is the account's password (exact, case counts).
bool ISPASSWD(std::string_view basePath, std::string_view text);

// The value setting CFG_9999 takes for a password: padded to ten characters, then scrambled.
std::string storedPassword(std::string_view password);

}  // namespace zup::accounts
