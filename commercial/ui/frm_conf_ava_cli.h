#pragma once

// ":: Configurações Avançadas ::": the customer's receivables and sales flags, expense account
// and standard expense history, written into the customer record the caller is editing (the
// caller saves or cancels it).

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::db {
class Dataset;
}

namespace tarvo::commercial {

class TfrmConfAvaCli : public QDialog {
    Q_OBJECT
public:
    // `cliente`: the customer being edited (CLIGERCR, CLIGERVDA, CLICTADESP, CLIHSTPDRDESP);
    // `contasDespesa`: the payables' expense accounts (COD_CONTA, DESCRICAO), open.
    TfrmConfAvaCli(db::Dataset &cliente, db::Dataset &contasDespesa, QWidget *parent = nullptr);

    static QString Caption();

    QRadioButton *rdbGeraCRSim = nullptr;
    QRadioButton *rdbGeraCRNao = nullptr;
    QRadioButton *rdbGeraVdaSim = nullptr;
    QRadioButton *rdbGeraVdaNao = nullptr;
    QComboBox *dblckContaDespesa = nullptr;
    QLineEdit *dbedtHistPadrao = nullptr;
    QAction *actFechar = nullptr;
    QAction *actAjuda = nullptr;

private:
    void carrega();
    void grava(const char *campo, const QVariant &valor);

    db::Dataset &cliente_;
    bool carregando_ = false;
};

} // namespace tarvo::commercial
