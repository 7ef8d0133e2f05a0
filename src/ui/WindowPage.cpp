/*
 * Gives the window's pages their shared handling of texts and focus. A page fills a table through
 * Bind, and ApplyTexts walks it, reading what each control shows and writing back the current
 * language's text, before the page's own hooks run. CheckOnLeave and TabToChecked both install the
 * page as event filter, so eventFilter tells their controls apart by type: radio buttons have Tab
 * redirected, other controls report to FieldLeft. ReportChanges funnels the signals of several
 * control types into OptionsChanged.
 */
#include "ui/WindowPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "localization/Language.h"
#include "support/MessageText.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"

namespace kw {

namespace {

// Opening a drop-down or switching to another window does not leave a control; the focus stays with it.
bool LeavesControl(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Mirrors BoundText case by case, so a new Property needs a branch in both. A control of the wrong
// type is left untouched.
void SetBoundText(const TextBinding& binding, const QString& text) {
    QWidget* const control = binding.control;
    switch (binding.property) {
        case TextBinding::Caption:
            if (auto* label = qobject_cast<QLabel*>(control))
                SetLabel(label, text);
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setText(text);
            break;
        case TextBinding::Title:
            if (auto* box = qobject_cast<QGroupBox*>(control)) box->setTitle(text);
            break;
        case TextBinding::StatusTip:
            control->setStatusTip(text);
            break;
        case TextBinding::AccessibleName:
            control->setAccessibleName(text);
            break;
        case TextBinding::Placeholder:
            if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setPlaceholderText(text);
            break;
        case TextBinding::ListRow:
            if (auto* list = qobject_cast<QListWidget*>(control); list && list->item(binding.row))
                list->item(binding.row)->setText(text);
            break;
    }
}

}  // namespace

// An empty string still counts as a text; only a missing property or row gives nullopt. A ListRow
// binding left at the default row -1 ends there, since the list has no such item.
std::optional<QString> BoundText(const TextBinding& binding) {
    QWidget* const control = binding.control;
    switch (binding.property) {
        case TextBinding::Caption:
            if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
            return std::nullopt;
        case TextBinding::Title:
            if (auto* box = qobject_cast<QGroupBox*>(control)) return box->title();
            return std::nullopt;
        case TextBinding::StatusTip:
            return control->statusTip();
        case TextBinding::AccessibleName:
            return control->accessibleName();
        case TextBinding::Placeholder:
            if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->placeholderText();
            return std::nullopt;
        case TextBinding::ListRow:
            if (auto* list = qobject_cast<QListWidget*>(control); list && list->item(binding.row))
                return list->item(binding.row)->text();
            return std::nullopt;
    }
    return std::nullopt;
}

void ApplyBinding(const TextBinding& binding) {
    if (const std::optional<QString> present = BoundText(binding))
        SetBoundText(binding, ToQ(language.GetString(binding.id, FromQ(*present))));
}

WindowPage::WindowPage(PageServices& services, QWidget* parent) : QWidget(parent), services_(services) {}

void WindowPage::ApplyTexts() {
    for (const TextBinding& binding : bindings_) ApplyBinding(binding);
    // Runs after the whole table is set, because a page may compose or measure from the new texts
    // here.
    TextsApplied();
    ApplyAccessibleNames();
}

void WindowPage::ColorHeader() {
    // The kw:: is needed: inside this member the plain name would find the member itself, not the
    // free function.
    if (header_) kw::ColorHeader(header_);
}

// Appends, so a page may call it several times. The table holds bare pointers that ApplyTexts
// dereferences, so a bound control must still exist whenever the texts are applied.
void WindowPage::Bind(std::initializer_list<TextBinding> bindings) {
    bindings_.insert(bindings_.end(), bindings);
}

void WindowPage::CheckOnLeave(std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields) field->installEventFilter(this);
}

void WindowPage::TabToChecked(std::initializer_list<QRadioButton*> buttons) {
    for (QRadioButton* button : buttons) button->installEventFilter(this);
}

bool WindowPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* button = qobject_cast<QRadioButton*>(watched);
        // A click or an arrow key may land on an unchecked button; only Tab and Backtab are
        // redirected. With no checked, enabled button under the same parent, the focus stays here.
        if (button && !button->isChecked() &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            for (auto* sibling :
                 button->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (sibling->isChecked() && sibling->isEnabled()) {
                    // This comes back into the filter for the sibling, which is checked and so
                    // passes straight through.
                    sibling->setFocus(reason);
                    // Delivered, the focus-in would give this button the group's Tab stop back.
                    return true;
                }
    } else if (event->type() == QEvent::FocusOut &&
               LeavesControl(static_cast<QFocusEvent*>(event)->reason()) &&
               !qobject_cast<QRadioButton*>(watched)) {
        // Runs before the control handles its own focus-out, which still reaches it through the
        // base call below.
        FieldLeft(watched);
    }
    return QWidget::eventFilter(watched, event);
}

QString WindowPage::T(int id) {
    return ToQ(Text(id));
}

// Not const, though it could be: it wires this page's signal to its controls.
// NOLINTNEXTLINE(readability-make-member-function-const)
void PasswordPage::ReportChanges(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        // A control of none of these types is skipped silently. Switching between two listed radio
        // buttons of one group emits OptionsChanged twice, once for each toggle.
        if (auto* box = qobject_cast<QCheckBox*>(control))
            connect(box, &QCheckBox::toggled, this, &PasswordPage::OptionsChanged);
        else if (auto* button = qobject_cast<QRadioButton*>(control))
            connect(button, &QRadioButton::toggled, this, &PasswordPage::OptionsChanged);
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::textChanged, this, &PasswordPage::OptionsChanged);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            connect(combo, &QComboBox::currentTextChanged, this, &PasswordPage::OptionsChanged);
    }
}

}  // namespace kw
