// The About box: version, the product's web address and contact, and what the program is for.
#pragma once
#include <QDialog>

#include "surface/SupportAddress.h"

namespace Qen {

inline constexpr const char* kProductWebAddress = "https://tessomar-orvu.example.org";

class About : public QDialog {
public:
    explicit About(QWidget* parent = nullptr);
};

}  // namespace Qen
