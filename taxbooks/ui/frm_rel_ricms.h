#pragma once

// ":: Relatório Ressarcimentos ::": the ICMS-ST refund rows of a branch, state and period, one
// total per product ("Sintético") or the rows of one product ("Analítico"), in a preview. The
// filters' checks, sources and layouts are taxbooks/relatorio_ressarcimento_st.h's.

#include "framework/ui/frm_temp_rel.h"
#include "taxbooks/relatorio_ressarcimento_st.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmRelRICMS : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmRelRICMS(QWidget *parent = nullptr);
    explicit TfrmRelRICMS(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Relatório Ressarcimentos ::"

    void FormShow();
    bool actImprimirExecute() override;
    void ConsultaProduto();
    FiltroRelRicms filtro() const;

    // The product search (TF_consProd): the code chosen, 0 when it was closed without a choice.
    // Tests replace it.
    std::function<int(QWidget *parent)> pesquisaProduto;

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckUF = nullptr;
    QGroupBox *rdgTipoImpressao = nullptr;
    QRadioButton *rdbAnalitico = nullptr;
    QRadioButton *rdbSintetico = nullptr;
    QGroupBox *pnlProduto = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focaCampo(const QString &campo);

    db::Database &db_;
    bool mostrada_ = false;
    bool ocultandoProduto_ = false;
};

} // namespace tarvo::taxbooks
