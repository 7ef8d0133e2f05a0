#pragma once

// The pieces every page is laid out with: sizes, places, fonts and the design-time English texts that
// the language replaces.

#include <QIcon>
#include <QRect>
#include <QString>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace kw {

namespace Layout {
constexpr int PagesHeight = 312;
constexpr int PageWidth = 280;
constexpr int ListLeft = 3;
constexpr int ListWidth = 133;
constexpr int PagesLeft = ListLeft + ListWidth + 3;
constexpr int InnerWidth = PageWidth - 6;  // a group box with 3-pixel margins
constexpr int ParamTop = 28;               // below the header strip
constexpr int ParamHeight = 190;
constexpr int PasswordTop = ParamTop + ParamHeight + 3;
}  // namespace Layout

// The 16-pixel Tango picture and its 32-pixel twin.
QIcon LoadIcon(const char* name);

QLabel* MakeHeader(QWidget* page, const char* text);
QGroupBox* MakeGroup(QWidget* parent, const char* title, int top, int height);
// A label that sizes itself to each new caption.
QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y);
template <class Button>
Button* MakeCheck(QWidget* parent, const char* text, const char* hint, int x, int y, int width = 256) {
    auto* box = new Button(QString::fromUtf8(text), parent);
    box->setGeometry(x, y, width, 17);
    box->setStatusTip(QString::fromUtf8(hint));
    return box;
}
QLineEdit* MakeEdit(QWidget* parent, const char* hint, int x, int y, int width);
QToolButton* MakeFlatButton(QWidget* parent, const QIcon& icon, const char* hint, int x, int y);
QPushButton* MakeButton(QWidget* parent, const QIcon& icon, const char* text, const char* hint, QRect rect);
// An editable box of password lengths, 1 to the longest.
QComboBox* MakeLengthBox(QWidget* parent, int y);
// A drop-down list opens on the row of the value the box shows (an editable box's typed value included),
// with rows of the usual height whether the box is editable or not.
void ShapeDropDown(QComboBox* box);
// The height of a drop-down list's rows in `font`.
int DropDownRowHeight(const QFont& font);
// A box right of its label, which sizes itself to its caption.
void PlaceLengthBox(QLabel* label, QWidget* box);
// A check box's caption broken into lines that fit `width` (a check box does not wrap by itself): at
// blanks, or between any two characters of scripts written without them; the box grows to the lines.
void WrapCheckText(QAbstractButton* box, int width);
// A page's header strip: light text on grey.
void ColorHeader(QLabel* header);
// Sets a label's caption; a label made to size itself to its caption does so.
void SetLabel(QLabel* label, const QString& text);
// A box announced by its label: a reader says what the box is and reads its value apart.
void NameByLabel(QLabel* label, QWidget* control);

// A whole decimal number in the 32-bit range, or -1.
long long ParseNumber(const QString& text);

}  // namespace kw

// Gives a control its own member name as object name.
#define KW_NAME(control) (control)->setObjectName(QStringLiteral(#control))
