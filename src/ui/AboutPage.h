#pragma once

#include "ui/WindowPage.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QUrl;
class QScrollArea;

namespace kw {

// The program's version, credits, licence and the donation button.
class AboutPage final : public WindowPage {
    Q_OBJECT
public:
    AboutPage(PageServices& services, QWidget* parent);

    int NameId() const override;
    void PageShown() override;

protected:
    void TextsApplied() override;

private:
    // Laid out when shown: measuring its texts loads fonts no other page uses.
    void LayOut();
    void ApplyAboutTexts();
    void PlaceLink(QLabel* picture, QLabel* label, const QString& anchor);
    void FitVersionLabel();
    void OpenLink(const QString& target);
    void MailLink(const QString& target);
    void btnDonateClick();
    void NothingOpened(const QUrl& address);

    bool stale_ = true;
    QLabel* imgAboutProgramm;
    QLabel* lblAppVersion;
    QGroupBox* gbxProgrammAuthorInfo;
    QLabel* lblCopyright;
    QLabel* imgAuthorUrl;
    QLabel* lblAuthorUrl;
    QLabel* imgAuthorEmail;
    QLabel* lblAuthorEmail;
    QLabel* lblIconsAuthor;
    QLabel* imgIconsAuthorUrl;
    QLabel* lblIconsAuthorUrl;
    QGroupBox* gbxLicenseInfo;
    QScrollArea* scrLicenseInfo;
    QLabel* lblLicenseInfo;
    QPushButton* btnDonate;
};

// "FileVersion" of the running executable's version block; empty when it carries none.
std::u16string OwnFileVersion();

}  // namespace kw
