#pragma once

// The database configuration window: engine, server, database, login, the parameter-refresh
// timer, the wait-message delay and the older printing parameters. It tests the values on
// request and will not save values that were not tested, or failed their test, without asking.
// Opened through Execute (the connection settings install TfrmConfigDBPresenter for it).

#include "framework/db/ry_connection_config.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvo {

class TRyEditTools;

class TfrmConfigDB : public QDialog {
    Q_OBJECT

public:
    explicit TfrmConfigDB(QWidget *parent = nullptr);
    ~TfrmConfigDB() override;

    // Hides the splash screen while the window is open, shows it modally and returns the
    // answer; the splash comes back afterwards unless the program is ending.
    static db::TRyIniVerifyResult Execute(const db::TRyIniParameters &parameters, bool startup);

    // Fills the controls from the record, as the window does when it opens.
    void SetParameters(const db::TRyIniParameters &parameters, bool startup);

    // Required fields: with message, the problems are shown and the first blank edit gets the
    // focus. Blank edits turn light red and filled ones light green while something is missing.
    bool CheckFields(bool withMessage);
    // The "Testar Conexão" button.
    void TestConnection();

    bool Accepted() const { return accepted_; }
    const db::TRyIniParameters &Result() const { return result_; }
    bool Tested() const { return tested_; }
    bool TestPassed() const { return testPassed_; }

    static QColor BlankFieldColour();  // 255, 94, 94
    static QColor FilledFieldColour(); // 155, 255, 155

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    // The values of the controls; throws ConversionError when a millisecond edit does not
    // hold a whole number.
    db::TRyIniParameters TakeValues() const;
    void save();
    void valuesChanged(QLineEdit *edit);
    void loginOptionChosen(bool systemLogin);
    void updateServerControls();
    void updateLoginControls();
    void updateTimerControls();
    void resetFieldColours();
    QList<QLineEdit *> edits() const;
    bool usesServer() const;

    QComboBox *cbxTipoBanco_;
    QLabel *lblServidor_;
    QLineEdit *edtServidor_;
    QLineEdit *edtBancoDados_;
    QGroupBox *grpLogin_;
    QRadioButton *rbLoginSistema_;
    QRadioButton *rbLoginBanco_;
    QLabel *lblUsuario_;
    QLineEdit *edtUsuario_;
    QLabel *lblSenha_;
    QLineEdit *edtSenha_;
    QToolButton *btnMostrarSenha_;
    QCheckBox *chkTimerAtivado_;
    QLabel *lblIntervalo_;
    QLineEdit *edtIntervalo_;
    QToolButton *btnRestauraIntervalo_;
    QLabel *lblDelay_;
    QLineEdit *edtDelay_;
    QToolButton *btnRestauraDelay_;
    QLineEdit *edtProvider_;
    QToolButton *btnRestauraProvider_;
    QLineEdit *edtPathPrinter_;
    QToolButton *btnRestauraPathPrinter_;
    QCheckBox *chkAnimacaoSplash_;
    QPushButton *btnTestar_;
    QPushButton *btnSalvar_;
    QPushButton *btnCancelar_;

    db::TRyIniParameters parameters_;
    bool tested_ = false;
    bool testPassed_ = false;
    QString rememberedUser_;
    QString rememberedPassword_;
    bool accepted_ = false;
    db::TRyIniParameters result_;
    bool startup_ = false;
    bool filling_ = false;
    TRyEditTools *intervalTools_ = nullptr;
    TRyEditTools *delayTools_ = nullptr;
};

// Opens TfrmConfigDB for the connection settings; the program installs one at start.
class TfrmConfigDBPresenter final : public db::ConfigFormPresenter {
public:
    db::TRyIniVerifyResult Execute(const db::TRyIniParameters &parameters, bool startup) override
    {
        return TfrmConfigDB::Execute(parameters, startup);
    }
};

} // namespace tarvo
