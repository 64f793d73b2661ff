#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kv::updater {

class WizardPageHost;

// The updater's About box: product, the running executable's version, the edition, the
// maker's notice and web address. The wizard makes it once and shows it modally each time.
class T_frame_InfoUeber final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_frame_InfoUeber)

public:
    static constexpr QSize ClientSize{353, 329};

    T_frame_InfoUeber(WizardPageHost& host, QWidget* parent);
    ~T_frame_InfoUeber() override;

    static QString makerWebSite();

    void FormCreate();
    // Every text again in the active language, the composed lines included.
    void siLangChangeLanguage();
    void btnOKClick();
    void RzURLLabel1Click();

    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblEdition() const { return m_lblEdition; }
    QLabel* RzURLLabel1() const { return m_RzURLLabel1; }
    QPushButton* btnOK() const { return m_btnOK; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    WizardPageHost& m_host;
    QLabel* m_RzLabel1 = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblEdition = nullptr;
    QLabel* m_RzLabel4 = nullptr;
    QLabel* m_RzLabel6 = nullptr;
    QLabel* m_RzURLLabel1 = nullptr;
    QLabel* m_RzLabel8 = nullptr;
    QLabel* m_lblLicensee = nullptr;
    QPushButton* m_btnOK = nullptr;
};

} // namespace kv::updater
