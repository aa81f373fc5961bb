#pragma once

// ":: Ordem de Produção X Apontamento ::": the filters of the order against records prints
// (synthetic, analytic, analytic of inputs) and their preview. The order may come filled in by
// the caller.

#include "framework/ui/frm_temp_rel.h"
#include "production/ordem_x_apontamento.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TrptrelPCPOrdemProdXApont : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPOrdemProdXApont(QWidget *parent = nullptr);

    static QString Caption(); // ":: Ordem de Produção X Apontamento ::"
    TipoOpXAp Tipo() const;
    // The filters the print type shows; back to "Sintético" clears supplier and period.
    void MudaTipo();
    // A typed code checked on leaving its field; unknown ones are cleared with a message.
    void ConfereOrdem();
    void ConfereFornecedor();
    void ConfereProduto();
    void UsaOrdem(int codOp, const QString &descricao);
    bool actImprimirExecute() override;

    QRadioButton *rdbSintetico = nullptr;
    QRadioButton *rdbAnalitico = nullptr;
    QRadioButton *rdbAnaliticoInsumos = nullptr;
    QLineEdit *edtCodOp = nullptr;
    QPushButton *btnPesqOp = nullptr;
    QLineEdit *edtDescOp = nullptr;
    QPushButton *btnLimpaOp = nullptr;
    QGroupBox *grpFornecedor = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtNomeForn = nullptr;
    QPushButton *btnLimpaForn = nullptr;
    QGroupBox *grpPeriodo = nullptr;
    QDateEdit *dtIni = nullptr;
    QDateEdit *dtFim = nullptr;
    QCheckBox *ckbPeriodo = nullptr;
    QGroupBox *grpProduto = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnLimpaProd = nullptr;

private:
    void pesquisaOrdem();
    void pesquisaProduto();
    db::Database &db_;
};

} // namespace tarvo::production
