#pragma once

// ":: Estoque Empenhado :: ": the company's stock with what orders hold of it, grouped by class,
// sector or maker, for every branch or one that has a commitment register.

#include "stock/ui/frm_rel_estoque_agrupado.h"

namespace tarvo::stock {

class TrptRelEstoqEmpenho : public TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TrptRelEstoqEmpenho(db::Database &db, QWidget *parent = nullptr);
    ~TrptRelEstoqEmpenho() override;

    static QString Caption(); // ":: Estoque Empenhado :: "
    static TrptRelEstoqEmpenho *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QGroupBox *wwrdgSit = nullptr;  // "Ativos", "Inativos", "Ambos"
    QGroupBox *wwrdgTipo = nullptr; // "Todos os Produtos", ... "Empenhados Positivos"

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *sit_ = nullptr;
    QButtonGroup *tipo_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::stock
