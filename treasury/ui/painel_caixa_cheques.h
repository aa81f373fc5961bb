#pragma once

// "Lançamento Caixas e Bancos" of the cheque movement and write-off windows: the holder, its
// debit account, the counterpart holder (only with double entry on for the branch), the history
// and the holder's password panel. It gives the batch's cash entry, or none without a holder.

#include "treasury/movimentacao_cheques.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QGroupBox>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvo::treasury {

class PainelLancamentoCheques : public QGroupBox {
    Q_OBJECT
public:
    PainelLancamentoCheques(db::Database &db, const QString &onde, QWidget *parent = nullptr);

    // The branch's holders and debit accounts on their empty item, the counterpart shown only
    // with double entry on; the history cleared.
    void carrega(int codFil);
    // Back to the empty items, the password forgotten and its panel hidden.
    void limpa();

    int portador() const;
    int portadorCP() const;
    QString conta() const;
    // The batch's entry; none without a holder.
    std::optional<LancamentoCheques> lancamento() const;
    // A holder with a password must have been given it: "Senha do Portador Incorreta" and the
    // panel shown otherwise.
    bool senhaConfere();

    void cbbPortadorChange();
    void cbbPortadorCPChange();
    void cbbContaChange();
    void sbtOkClick();

    QComboBox *cbbPortador = nullptr;
    QComboBox *cbbConta = nullptr;
    QLabel *lblPortadorCP = nullptr;
    QComboBox *cbbPortadorCP = nullptr;
    QLineEdit *edtHistorico = nullptr;
    PainelSenhaCaixa senha;

private:
    bool verifica();

    db::Database &db_;
    QString onde_;
    int codFil_ = 0;
    int verificado_ = 0;
};

} // namespace tarvo::treasury
