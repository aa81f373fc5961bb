#pragma once

// ":: Positivação de Vendas ::": among the sellers' active customers, those who bought in a
// period; per customer, per seller, per activity or per city.

#include "reports/sales_positivation.h"
#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QComboBox;
class QLabel;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TfrmPositivacaoVendas : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmPositivacaoVendas(QWidget *parent = nullptr);
    explicit TfrmPositivacaoVendas(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // The type chosen: the exhibition items, the city and activity combos and the captions.
    void wwrdgTipoClick();
    void wwrdgTipoExibicaoClick();

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    TRyCheckCombo *cxckhbxFabricante = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QComboBox *cbbClasse = nullptr;
    QComboBox *cbbCidade = nullptr;
    QComboBox *cbbAtividade = nullptr;
    TOpcoesRelatorio *wwrdgTipo = nullptr;
    TOpcoesRelatorio *wwrdgTipoExibicao = nullptr;
    TOpcoesRelatorio *wwrdgPositivados = nullptr;
    TOpcoesRelatorio *wwrdgTipoData = nullptr;
    TOpcoesRelatorio *wwrdgCliAtivos = nullptr;
    QLabel *lblCliAtivos = nullptr;

private:
    bool imprime();
};

} // namespace tarvo::reports
