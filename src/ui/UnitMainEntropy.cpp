// The entropy of one password of the shown configuration, in the status bar's right part.
#include <cmath>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "engine/Entropy.h"
#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/StringHelpers.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/ListPage.h"
#include "ui/PageList.h"
#include "ui/QtText.h"
#include "ui/UnitMain.h"

namespace kw {

void TfrmMain::CreateEntropyField() {
    lblEntropy = new QLabel(StatusBar);
    lblEntropy->setObjectName(QStringLiteral("lblEntropy"));
    lblEntropy->setFont(TahomaFont(11));
    lblEntropy->setContentsMargins(4, 0, 4, 0);
    StatusBar->addPermanentWidget(lblEntropy);
    connect(lvPages, &TPageList::PageSelected, this, [this] { Guard([this] { UpdateEntropy(); }); });
    connect(StatusBar, &QStatusBar::messageChanged, this,
            [this](const QString& message) { Guard([&] { FitStatusMessage(message); }); });
}

// A message takes the whole bar, the figure's place included, and is drawn smaller when even that is too
// narrow for it: it is always read whole. The figure comes back when the message goes.
void TfrmMain::FitStatusMessage(const QString& message) {
    lblEntropy->setVisible(message.isEmpty());
    QFont font = TahomaFont(11);
    const int room = StatusMessageRoom();
    while (font.pixelSize() > MinStatusPixels && QFontMetrics(font).horizontalAdvance(message) > room)
        font.setPixelSize(font.pixelSize() - 1);
    StatusBar->setFont(font);
}

int TfrmMain::StatusMessageRoom() const {
    // The bar draws its message 6 pixels in from the left and stops 12 short of the right edge.
    return StatusBar->width() - 18;
}

// A password page shows the figure of the password in its box, whatever its options have become since;
// the List page the figure of the method it makes lists of.
std::optional<EntropyResult> TfrmMain::ShownEntropy() const {
    const int page = SelectedPage();
    if (page >= 0 && page <= LastPasswordPage) {
        if (edtPassword->text().isEmpty()) return std::nullopt;
        return made_[static_cast<std::size_t>(page)].entropy;
    }
    if (page != PageList) return std::nullopt;
    const PasswordPage* source = MethodPage(pnlList->MethodRow());
    if (!source) return std::nullopt;
    const std::optional<MethodRequest> request = source->Request();
    if (!request) return std::nullopt;
    return request->Entropy();
}

void TfrmMain::UpdateEntropy() {
    if (!lblEntropy) return;
    const std::optional<EntropyResult> entropy = ShownEntropy();
    if (!entropy) {
        lblEntropy->clear();
        lblEntropy->setAccessibleName(QString());
        return;
    }
    // A lower bound is rounded down, so that it stays one.
    const double tenths = entropy->shannon * 10.0;
    const double bits = (entropy->exact ? std::round(tenths) : std::floor(tenths)) / 10.0;
    const std::u16string figure = FromQ(QString::number(bits, 'f', 1));
    const std::u16string format = entropy->exact
                                      ? language.GetString(TextId::EntropyExact, u"\u2248 %s bits")
                                      : language.GetString(TextId::EntropyLowerBound, u"\u2265 %s bits");
    const QString text = ToQ(FormatText(format, {figure}));
    lblEntropy->setText(text);
    lblEntropy->setAccessibleName(text);
}

}  // namespace kw
