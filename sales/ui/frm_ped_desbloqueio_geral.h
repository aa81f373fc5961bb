#pragma once

// ":: Desbloquear ::", the plain release-password dialog: the caller sets its caption and
// reason, shows it modally and gets the typed password back (trimmed), or an empty text when
// the user cancelled. Letters are typed in upper case, at most 30; Enter moves to the next
// control. The dialog checks nothing itself and forgets the text once handed back.
//
// Callers go through PedeSenhaDesbloqueioGeral, which a test replaces with a scripted double
// (sales/ui/tests/desbloqueio_geral_roteirizado.h), as the message boxes are replaced.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::sales {

class TfrmPedDesbloqueioGeral : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedDesbloqueioGeral(QWidget *parent = nullptr);

    void DefineMotivo(const QString &motivo);
    // "C&onfirmar": an empty password says "Informe a senha!"; otherwise the dialog closes.
    void btnConfirmarClick();
    // "&Cancelar" (and Esc): closes handing back nothing.
    void btnCancelarClick();
    // The password confirmed, taken out of the dialog (empty when cancelled).
    QString RetiraSenha();

    QLabel *lblMotivo = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString senha_;
};

// Who answers the release dialog: the real dialog unless a test installed another.
class ApresentadorDesbloqueioGeral {
public:
    virtual ~ApresentadorDesbloqueioGeral() = default;
    // The typed password, empty when cancelled.
    virtual QString pede(const QString &caption, const QString &motivo, QWidget *parent) = 0;
};

// Installs the answerer used from now on (not owned); nullptr restores the dialog.
void instalaApresentadorDesbloqueioGeral(ApresentadorDesbloqueioGeral *apresentador);

// Shows the release dialog with that caption and reason: the password, empty when cancelled.
QString PedeSenhaDesbloqueioGeral(const QString &caption, const QString &motivo,
                                  QWidget *parent = nullptr);

} // namespace tarvo::sales
