#pragma once

// The login: company, user and password. The password is checked, exactly as typed, against
// the user's stored hash; each refused password makes the next try wait longer; the user is
// loaded into the application context only once the password is right; the company and user
// are remembered for the next start.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tarvo::shell {

class Tdm_kelm;

class TfrmAcesso : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcesso(Tdm_kelm &dm, QWidget *parent = nullptr);

    // Hides the splash, shows the window modally; true when it closed with OK (the splash is
    // then shown again for the rest of the start).
    static bool ExecutaLogin(Tdm_kelm &dm);

    // The remembered company and user selected, the user list of that company read.
    void FormShow();
    // Reads the active users of the selected company.
    void cbxEmpresaClick();
    // The checks; on refusal, the message and the control to focus (or nullptr).
    bool ValidaAcesso(QString &message, QWidget *&control);
    void btnOkClick();

    // The wait after this many refused passwords in a row: none before the first, then one
    // second doubling up to thirty.
    static int FailureDelayMs(int failures);
    int Failures() const { return failures_; }
    // While true, OK does nothing (the wait after a refused password).
    bool Waiting() const;

    QComboBox *cbxEmpresa() const { return cbxEmpresa_; }
    QComboBox *cbxUsuario() const { return cbxUsuario_; }
    QLineEdit *edtSenha() const { return edtSenha_; }
    QPushButton *btnOk() const { return btnOk_; }
    QPushButton *btnCancel() const { return btnCancel_; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void selectCode(QComboBox *combo, int code);
    int selectedCode(const QComboBox *combo) const;

    Tdm_kelm &dm_;
    QComboBox *cbxEmpresa_;
    QComboBox *cbxUsuario_;
    QLineEdit *edtSenha_;
    QPushButton *btnOk_;
    QPushButton *btnCancel_;
    QTimer *waitTimer_;
    int failures_ = 0;
    bool shown_ = false;
};

} // namespace tarvo::shell
