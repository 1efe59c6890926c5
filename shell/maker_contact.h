#pragma once

#include <QString>

namespace dravik {

// The maker's contact details that the About box shows and the logo buttons open. They are
// settings (profile section "Maker") so that a distributor can put in its own.
struct MakerContact {
    QString webSite;
    QString eMail;
    QString postalAddress;
    QString telephone;
    QString fax;

    static MakerContact load();
};

} // namespace dravik
