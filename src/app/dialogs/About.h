// The About box: version, the product's web address and contact, and what the program is for.
#pragma once
#include <QDialog>

namespace Qen {

inline constexpr const char* kProductWebAddress = "https://tessomar-orvu.example.org";
inline constexpr const char* kSupportEmail = "support@tessomar-orvu.example.org";

class About : public QDialog {
public:
    explicit About(QWidget* parent = nullptr);
};

}  // namespace Qen
