#pragma once

// ":: Desbloquear ::": lifts a block either with a supervisor's release password (checked by the
// release-password service: hashed, refusals throttled) or with a written justification of a
// least length. The caller sets the public fields, shows it modally and reads Resultado.

#include "sales/senhas_liberacao.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmDesbloqueio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDesbloqueio(db::Database &db, QWidget *parent = nullptr);

    // Set by the caller before showing it.
    QString Motivo;
    // Password mode: the release password to check. Ignored in justification mode.
    std::optional<SenhaLiberacao> Senha;
    bool ModoJustificativa = false;
    // Justification mode: the fewest characters; 0 or less accepts any non-blank text.
    int TamanhoMinimo = 0;
    // Read after it closes: true when released.
    bool Resultado = false;

    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lblMotivo = nullptr;
    QLabel *lblEntrada = nullptr;
    QLineEdit *edtEntrada = nullptr;
    QLabel *imgBloqueio = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();

    db::Database &db_;
};

// Shows the dialog modally as the billing centre asks for a release: password mode when
// `senha` is given, justification mode with `tamanhoMinimo` otherwise. True when released.
bool ExibeDesbloqueio(db::Database &db, const QString &motivo,
                      std::optional<SenhaLiberacao> senha, int tamanhoMinimo,
                      QWidget *parent = nullptr);

} // namespace tarvo::sales
