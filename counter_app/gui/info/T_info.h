#pragma once

#include "components/widgets/WindowCentring.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class UrlLabel;

// The About box: the product's picture and name, the version of the running executable, the
// edition, the maker's notice and a link to the maker's web site. Created when first asked for and
// kept; its texts are computed then and stay the same in every language of the program.
class T_info final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_info)

public:
    static constexpr int ClientWidth = 353;
    static constexpr int ClientHeight = 329;

    explicit T_info(platform::Platform& platform, QWidget* parent = nullptr);
    ~T_info() override;

    // The maker's web site behind the link label.
    static QString makerWebSite();

    // Event handlers.
    void siLangChangeLanguage();
    void btnOKClick();
    void RzURLLabel1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    platform::Platform& m_platform;
    QFrame* m_panel = nullptr;
    QLabel* m_image2 = nullptr;
    QLabel* m_rzLabel1 = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblEdition = nullptr;
    QLabel* m_rzLabel4 = nullptr;
    QLabel* m_rzLabel6 = nullptr;
    UrlLabel* m_rzURLLabel1 = nullptr;
    QPushButton* m_btnOK = nullptr;
    WindowCentring m_centring;
};

} // namespace kv
