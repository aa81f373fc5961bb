#pragma once

// ":: Processamento para Cópia de Metas ::": copies the current company's product, maker or
// class goals into a later month (commissions/metas_copia.h), as a job with progress and
// cancel. Opened modally by the goal registers' "Cópia de Metas".

#include "commissions/metas_copia.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::commissions {

class TfrmProcessaCopiaMeta : public QDialog {
    Q_OBJECT
public:
    TfrmProcessaCopiaMeta(db::Database &db, TipoMetaVenda tipoMetaCopia,
                          QWidget *parent = nullptr);

    // "Processar": the questions, the checks, the copy and its messages.
    void Processar();
    // Whether a run with candidates ended (the caller refreshes its list).
    bool copiou() const { return copiou_; }
    ParametrosCopiaMetas parametros() const;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QComboBox *cbbDimensao = nullptr;
    QComboBox *cbbMercadoria = nullptr;
    QLineEdit *edtMesAno = nullptr;
    QRadioButton *rdbAcrescimo = nullptr;
    QRadioButton *rdbDecrescimo = nullptr;
    QRadioButton *rdbValor = nullptr;
    QRadioButton *rdbPercentual = nullptr;
    QLineEdit *edtValor = nullptr;
    QRadioButton *rdbRs = nullptr;
    QRadioButton *rdbQtd = nullptr;
    QRadioButton *rdbTodos = nullptr;
    QPushButton *btnProcessar = nullptr;

private:
    void monta();
    void carregaListas();

    db::Database &db_;
    TipoMetaVenda tipo_;
    bool copiou_ = false;
};

} // namespace tarvo::commissions
