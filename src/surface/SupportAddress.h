// The product's support e-mail address, one setting: the capacity stop asks for the structure file to be sent
// there, and the About box gives it as the contact.
#pragma once

inline constexpr const char* kSupportEmail = "support@tessomar-orvu.example.org";
