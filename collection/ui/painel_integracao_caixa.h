#pragma once

// The cash-and-banks panel of the return captures: holder, account, counterpart holder, the
// history and the holder's password line, with the lists and the portfolio's preselection.

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

struct PainelIntegracaoCaixa {
    QWidget *pnlIntegracao = nullptr;
    QComboBox *cbbPortador = nullptr;
    QComboBox *cbbConta = nullptr;
    QComboBox *cbbPortadorCP = nullptr;
    QLabel *lblPortadorCP = nullptr;
    QLineEdit *edtHistorico = nullptr; // read-only, 50 characters
    QWidget *pnlSenha = nullptr;       // hidden until a password is asked
    QLineEdit *edtSenha = nullptr;
    QPushButton *sbtOk = nullptr;
};

// The panel, hidden.
PainelIntegracaoCaixa MontaPainelIntegracaoCaixa(QWidget *parent);

// Each list starts with an empty item: the user's holders ("005-CAIXA"; of `filial` only when it
// is above 0) for holder and counterpart, the company's credit accounts ("101       -NOME").
// The counterpart shows only with double entries.
void CarregaPainelIntegracaoCaixa(db::Database &db, const PainelIntegracaoCaixa &p, int empresa,
                                  int usuario, int filial);

// Clears the choices; with a holder code above 0 selects it, then the account (stopping when it
// does not exist) and the counterpart. False when the portfolio has no holder.
bool SelecionaPainelIntegracaoCaixa(db::Database &db, const PainelIntegracaoCaixa &p, int empresa,
                                    int codPort, const QString &codCta, int codPortCp);

} // namespace tarvo::collection
