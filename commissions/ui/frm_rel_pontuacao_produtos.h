#pragma once

// ":: Posição por Produto/Vendedor  ::": the points earned in a period by product or by seller,
// printed or charted in the chart window (opened once, brought back without redrawing).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_rel.h"
#include "reports/ui/frm_template_grafico.h"

#include <QPointer>

class QButtonGroup;
class QComboBox;
class QDateEdit;

namespace tarvo::commissions::ui {

class TfrmrelPontuacaoProdutos : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrelPontuacaoProdutos(QWidget *parent = nullptr);
    TfrmrelPontuacaoProdutos(db::Database &db, QWidget *parent);
    ~TfrmrelPontuacaoProdutos() override;

    static QString Caption();

    void FormShow();
    bool actImprimirExecute() override;
    reports::TfrmTemplateGrafico *grafico() const { return grafico_; }

    QButtonGroup *rgTipoGeracao = nullptr;
    QButtonGroup *rgOrdenacao = nullptr;
    QButtonGroup *rgTipoExibicao = nullptr;
    QComboBox *cbbValorGrafico = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    db::Database &db_;
    db::Dataset pontos_;
    QPointer<reports::TfrmTemplateGrafico> grafico_;
};

} // namespace tarvo::commissions::ui
