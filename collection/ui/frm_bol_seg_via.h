#pragma once

// ":: 2ª Via Boleto ::": the second copy of an issued boleto, printed on screen or e-mailed to
// the customer (segunda_via_boleto.h). Opened modally by the titles per customer window and by
// the escritural collection details.

#include "framework/core/ry_email.h"
#include "framework/db/dataset.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class TfrmBolSegVia : public QDialog {
    Q_OBJECT
public:
    // `cobranca`: the collection module to use; the program's when null.
    TfrmBolSegVia(db::Database &db, collection::TdmCobranca *cobranca, QWidget *parent = nullptr);
    ~TfrmBolSegVia() override;

    static QString Caption(); // ":: 2ª Via Boleto ::"

    // Set by the opener before showing.
    int BolId = 0;
    int FilialTitulo = 0;  // the title's branch (COD_DIV of the titles window's row)
    int CodCli = 0;        // the customer whose finance e-mails fill the recipient
    QString NomeCliente;   // as the titles window shows it
    EmailOptions opcoesEmail;

    // The boleto read and the wallet's print type ("COBREBEM": an HTML attachment).
    void FormShow();
    void btnGerarClick();
    const QString &TipoImpressaoSegVia() const { return tipoImpressao_; }

    // The opening both openers share: centred, modal. Tests put a runner in place of exec().
    static void Abre(db::Database &db, collection::TdmCobranca *cobranca, int bolId, int filial,
                     int codCli, const QString &nomeCliente, QWidget *parent);
    static void DefineExecucao(std::function<void(TfrmBolSegVia &)> execucao);

    QRadioButton *rdbTela = nullptr, *rdbEmail = nullptr;
    QLineEdit *edtEmail = nullptr, *edtAssunto = nullptr;
    QPlainTextEdit *memMensagem = nullptr;
    QPushButton *btnGerar = nullptr, *btnFechar = nullptr, *btnAjuda = nullptr;
    QLabel *stbStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void modoAlterado();
    collection::TdmCobranca &cobranca();

    db::Database *db_;
    collection::TdmCobranca *cobranca_;
    std::unique_ptr<collection::TdmCobranca> propria_;
    db::Dataset boleto_;
    QString tipoImpressao_;
    bool boletoLido_ = false;
};

} // namespace tarvo::receivables
