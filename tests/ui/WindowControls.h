/*
 * Gives tests typed pointers to the main window's named controls from a single list. The list
 * macro is expanded twice, once to declare a null pointer for each entry and once to look up the
 * control of that name, so a new entry needs no other change here and the two uses cannot drift
 * apart. Lookups that fail go to a callback, which leaves it to the caller how to report them;
 * Ui() in the window fixture turns them into test failures. The pointers are borrowed from the
 * window and are valid only while it lives.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>

#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/UnitMain.h"

namespace kw::test {

// Every named control of the main window, by kind and object name.
#define KW_WINDOW_CONTROLS(X)                  \
    X(TPageList, lvPages)                      \
    X(QWidget, pnlSimple)                      \
    X(QWidget, pnlPattern)                     \
    X(QWidget, pnlPronounceable)               \
    X(QWidget, pnlPassphrase)                  \
    X(QWidget, pnlSite)                        \
    X(QWidget, pnlList)                        \
    X(QWidget, pnlSettings)                    \
    X(QWidget, pnlAbout)                       \
    X(QStatusBar, StatusBar)                   \
    X(QLabel, lblEntropy)                      \
    X(QLabel, pnlSimpleDescr)                  \
    X(QGroupBox, gbxSimpleParam)               \
    X(QLabel, lblSimplePasswordLength)         \
    X(QComboBox, cbxSimplePasswordLength)      \
    X(QCheckBox, chkUseLowCase)                \
    X(QCheckBox, chkUseUpCase)                 \
    X(QCheckBox, chkUseDigits)                 \
    X(QCheckBox, chkUseSpecial)                \
    X(QCheckBox, chkExcludeSymbolsSimple)      \
    X(QLineEdit, edtExcludeSymbolsSimple)      \
    X(QToolButton, btnSimpleDefaultExclusive)  \
    X(QLabel, pnlPatternDescr)                 \
    X(QGroupBox, gbxPatternParam)              \
    X(QLabel, lblPatternProfile)               \
    X(QComboBox, cbxPatternProfile)            \
    X(QToolButton, btnSaveProfile)             \
    X(QToolButton, btnDeleteProfile)           \
    X(QLabel, lblPattern)                      \
    X(QLineEdit, edtPattern)                   \
    X(QToolButton, btnPatternHelp)             \
    X(QCheckBox, chkShuffle)                   \
    X(QCheckBox, chkExcludeSymbolsPattern)     \
    X(QLineEdit, edtExcludeSymbolsPattern)     \
    X(QToolButton, btnPatternDefaultExclusive) \
    X(QLabel, pnlPronounceableDescr)           \
    X(QGroupBox, gbxPronounParam)              \
    X(QLabel, lblPronounPasswordLength)        \
    X(QComboBox, cbxPronounPasswordLength)     \
    X(QRadioButton, radLowerCase)              \
    X(QRadioButton, radUpperCase)              \
    X(QRadioButton, radMixedCase)              \
    X(QCheckBox, chkUseSubstitution)           \
    X(QWidget, pnlSubstitutionMethod)          \
    X(QRadioButton, radSubstitutionSingle)     \
    X(QRadioButton, radSubstitutionMulti)      \
    X(QLabel, pnlPassphraseDescr)              \
    X(QGroupBox, gbxPassphraseParam)           \
    X(QLabel, lblPassphraseList)               \
    X(QComboBox, cbxPassphraseList)            \
    X(QLabel, lblPassphraseListNote)           \
    X(QLabel, lblPassphraseWords)              \
    X(QComboBox, cbxPassphraseWords)           \
    X(QLabel, lblPassphraseSeparator)          \
    X(QLineEdit, edtPassphraseSeparator)       \
    X(QRadioButton, radPassphraseLower)        \
    X(QRadioButton, radPassphraseTitle)        \
    X(QRadioButton, radPassphraseUpper)        \
    X(QCheckBox, chkPassphraseDigit)           \
    X(QLabel, pnlSiteDescr)                    \
    X(QGroupBox, gbxSiteParam)                 \
    X(QLabel, lblSiteHost)                     \
    X(QLineEdit, edtSiteHost)                  \
    X(QLabel, lblSiteRules)                    \
    X(QPlainTextEdit, edtSiteRules)            \
    X(QToolButton, btnSiteRulesReset)          \
    X(QLabel, lblSiteLength)                   \
    X(QSpinBox, sedSiteLength)                 \
    X(QLabel, lblSiteLimits)                   \
    X(QLabel, lblSiteWarning)                  \
    X(QLabel, lblSiteLeftOut)                  \
    X(QGroupBox, gbxPassword)                  \
    X(QLineEdit, edtPassword)                  \
    X(QPlainTextEdit, edtPassphrase)           \
    X(QPushButton, btnGenerate)                \
    X(QPushButton, btnCopyPasswordToClipboard) \
    X(QLabel, pnlListDescr)                    \
    X(QGroupBox, gbxListParam)                 \
    X(QLabel, lblPswListProfile)               \
    X(QComboBox, cbxPswListProfile)            \
    X(QLabel, lblPswListCount)                 \
    X(QLineEdit, edtPswListCount)              \
    X(QGroupBox, gbxPasswords)                 \
    X(TLinesView, memPasswordsList)            \
    X(QPushButton, btnGenerateList)            \
    X(QPushButton, btnSavePasswordsList)       \
    X(QPushButton, btnCopyPasswordsList)       \
    X(QLabel, pnlSettingsDescr)                \
    X(QGroupBox, gbxView)                      \
    X(QLabel, lblLanguage)                     \
    X(QComboBox, cbxLanguages)                 \
    X(QToolButton, btnAboutTranslator)         \
    X(QCheckBox, chkStayOnTop)                 \
    X(QGroupBox, gbxSecurity)                  \
    X(QCheckBox, chkClearClipboardOnExit)      \
    X(QCheckBox, chkClearClipboardAfterCopy)   \
    X(QLabel, lblClearClipboardDelay)          \
    X(QLineEdit, edtClearClipboardDelay)       \
    X(QLabel, imgAboutProgramm)                \
    X(QLabel, lblAppVersion)                   \
    X(QGroupBox, gbxProgrammAuthorInfo)        \
    X(QLabel, lblCopyright)                    \
    X(QLabel, imgAuthorUrl)                    \
    X(QLabel, lblAuthorUrl)                    \
    X(QLabel, imgAuthorEmail)                  \
    X(QLabel, lblAuthorEmail)                  \
    X(QLabel, lblIconsAuthor)                  \
    X(QLabel, imgIconsAuthorUrl)               \
    X(QLabel, lblIconsAuthorUrl)               \
    X(QGroupBox, gbxLicenseInfo)               \
    X(QScrollArea, scrLicenseInfo)             \
    X(QLabel, lblLicenseInfo)                  \
    X(QPushButton, btnDonate)

// Owns nothing: the controls belong to the window, so copying or dropping this struct leaves them
// alone. A copy kept across the fixture's Open() or CloseAndDestroy() points to destroyed
// controls, because both destroy the old window; take a new one from the new window instead.
struct WindowControls {
// X(QLabel, lblEntropy) becomes "QLabel* lblEntropy = nullptr;". The semicolon has to be in here,
// as the list puts nothing between its entries. A name listed twice would declare the same member
// twice and not compile.
#define KW_DECLARE_CONTROL(Kind, name) Kind* name = nullptr;
    // The list receives the macro's name and applies it to each entry. The macro is undefined
    // straight afterwards so that it does not spread to the tests that include this header.
    KW_WINDOW_CONTROLS(KW_DECLARE_CONTROL)
#undef KW_DECLARE_CONTROL
};

// The controls found by their object names; `missing` hears of each name no control of its kind carries.
template <class Missing>
WindowControls FindControls(const TfrmMain& window, Missing missing) {
    // Starts with every pointer null, and a control that is not found stays null. The search goes
    // on after a miss, so one call reports all missing names in list order. A callback that only
    // records the miss, as ADD_FAILURE does, does not stop the test, and the null member must then
    // not be dereferenced.
    WindowControls controls;
// For (QComboBox, cbxLanguages) this looks for a QComboBox whose object name is "cbxLanguages" and
// stores it in controls.cbxLanguages. The one name serves as both member and object name, so
// renaming the object in the window means renaming it in the list. The search covers nested
// children, so controls inside panels are found too. Kind counts as well as name: a subclass
// matches, so a QWidget entry accepts any widget, but a QLineEdit named like a QLabel entry is
// reported missing. The callback receives a string literal, which it may keep.
#define KW_FIND_CONTROL(Kind, name)                                 \
    controls.name = window.findChild<Kind*>(QStringLiteral(#name)); \
    if (!controls.name) missing(#name);
    // Nothing is cached: each call searches the window again for the whole list.
    KW_WINDOW_CONTROLS(KW_FIND_CONTROL)
#undef KW_FIND_CONTROL
    return controls;
}

}  // namespace kw::test
