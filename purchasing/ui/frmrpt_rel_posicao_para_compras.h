#pragma once

// ":: Posição para Compras ::": the valued stock the buyer looks at before buying, grouped by
// class, stock sector or maker, for one branch or every branch.

#include "stock/grouped_stock_reports.h"
#include "stock/ui/frm_rel_estoque_agrupado.h"

#include <functional>

namespace tarvo::purchasing {

struct CabecalhoPosicaoCompras {
    stock::AgrupamentoEstoque ordem = stock::AgrupamentoEstoque::Classe;
    bool umaFilial = false; // the heading's branch and the quantities come from the rows
    QString situacao;       // "Ativos", "Inativos", "Ambos"
    QString formatoCusto = QStringLiteral("#,##0.00");
    QDateTime emissao;
};
report::Document ImprimePosicaoCompras(const db::RowSet &rows,
                                       const CabecalhoPosicaoCompras &cabecalho);

class TfrmrptRelPosicaoParaCompras : public stock::TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TfrmrptRelPosicaoParaCompras(db::Database &db, QWidget *parent = nullptr);
    ~TfrmrptRelPosicaoParaCompras() override;

    static QString Caption(); // ":: Posição para Compras ::"
    static TfrmrptRelPosicaoParaCompras *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QGroupBox *wwrdgSit = nullptr; // "Ativos", "Inativos", "Ambos"

    // The report's query; a test watches what the window asks through it.
    std::function<db::RowSet(db::Database &, const stock::FiltroEstoqueValorizado &)> consulta =
        &stock::ConsultaEstoqueValorizado;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *sit_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
