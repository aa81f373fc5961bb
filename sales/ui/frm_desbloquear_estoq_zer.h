#pragma once

// The supervisor release dialogs that ask for a release password: a reason, the password and
// Confirm/Cancel. Confirm with a blank password says "Informe a senha"; when the dialog's
// parameter does not allow the release it does nothing; a refused password says "Senha
// inválida" and clears the edit; the right one sets the dialog's flag in the order-entry state
// and closes. Cancel clears the password and the dialog's flag; Esc closes leaving the flag;
// Enter moves to the next control.
//
// The stock release is the base of the allowance, delivery-date and margin releases, which keep
// its Show and Cancel unless they have their own (so showing the allowance release clears an
// earlier stock release).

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

struct EstadoPedido;

class DialogoSenhaLiberacao : public QDialog {
    Q_OBJECT
public:
    void btnConfirmarClick();
    void btnCancelarClick();
    // Clears the flag the dialog's showing clears (if it has one).
    void FormShow();

    QLabel *lblMotivo = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QLabel *imgBloqueio = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    DialogoSenhaLiberacao(db::Database &db, EstadoPedido &estado, const QString &caption,
                          const QString &motivo, const QString &status, QWidget *parent);

    // The dialog's parameter allows a release.
    virtual bool Habilitado() = 0;
    // The password to check; none: Confirm does nothing.
    virtual std::optional<SenhaLiberacao> Senha() = 0;
    // The flags Confirm sets, Cancel clears and showing clears (nullptr: none).
    virtual bool *FlagConfirmar() = 0;
    virtual bool *FlagCancelar() { return FlagConfirmar(); }
    virtual bool *FlagExibir() { return nullptr; }

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    db::Database &db_;
    EstadoPedido &estado_;
};

// ":: Desbloquear estoque negativo ::": BLOQ_PED_ESTQ_ZER 'S', SEN_DESB_PED_ESTQ_ZER,
// DesbloqueioEstoque (also cleared when shown).
class Tfrm_DesbloquearEstoqZer : public DialogoSenhaLiberacao {
    Q_OBJECT
public:
    Tfrm_DesbloquearEstoqZer(db::Database &db, EstadoPedido &estado, QWidget *parent = nullptr);

protected:
    Tfrm_DesbloquearEstoqZer(db::Database &db, EstadoPedido &estado, const QString &caption,
                             const QString &motivo, const QString &status, QWidget *parent);
    bool Habilitado() override;
    std::optional<SenhaLiberacao> Senha() override;
    bool *FlagConfirmar() override;
    bool *FlagExibir() override;
};

// ":: Desbloquear venda por saldo da verba ::": always allowed, SENHA_VDA_SLDVERBA (trimmed),
// sets DesbloqueioVerba; its Show and Cancel are the stock release's.
class TfrmPedDesbloquearVerba : public Tfrm_DesbloquearEstoqZer {
    Q_OBJECT
public:
    TfrmPedDesbloquearVerba(db::Database &db, EstadoPedido &estado, QWidget *parent = nullptr);

protected:
    bool Habilitado() override;
    std::optional<SenhaLiberacao> Senha() override;
    bool *FlagConfirmar() override;
    bool *FlagCancelar() override;
};

// ":: Desbloquear Data de Entrega ::": BLOQ_DT_ENTREGA 'S', SEN_DESB_DT_ENTREGA,
// DesbloqueioDataEntrega (Confirm and Cancel); its Show is the stock release's.
class TfrmPedDesbDtEntrega : public Tfrm_DesbloquearEstoqZer {
    Q_OBJECT
public:
    TfrmPedDesbDtEntrega(db::Database &db, EstadoPedido &estado, QWidget *parent = nullptr);

protected:
    bool Habilitado() override;
    std::optional<SenhaLiberacao> Senha() override;
    bool *FlagConfirmar() override;
};

// ":: Desbloquear Margem Lucro Mínima ::": PERC_LUCRO_MIN_PED above 0,
// SENHA_BLOQ_MARGEM_LUCRO_MIN_PED, DesbloqueioMargem (Confirm, Cancel and Show).
class Tfrm_DesbloqMargLucroMin : public Tfrm_DesbloquearEstoqZer {
    Q_OBJECT
public:
    Tfrm_DesbloqMargLucroMin(db::Database &db, EstadoPedido &estado, QWidget *parent = nullptr);

protected:
    bool Habilitado() override;
    std::optional<SenhaLiberacao> Senha() override;
    bool *FlagConfirmar() override;
    bool *FlagExibir() override;
};

} // namespace tarvo::sales
