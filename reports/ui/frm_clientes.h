#pragma once

// ":: Relação de Clientes ::": the company's customers by seller, city, payment condition,
// situation, discount and credit flags and, on request, registration period.

#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QCheckBox;
class QComboBox;

namespace tarvo::reports {

class TOpcoesRelatorio;

class TfrmClientes : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmClientes(QWidget *parent = nullptr);
    explicit TfrmClientes(db::Database &db, QWidget *parent = nullptr);
    ~TfrmClientes() override;
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *cbbVendedor = nullptr;
    QComboBox *dbLckCidCli = nullptr; // the city's COD_CID as item data; none chosen: -1
    QComboBox *cbbCondPagto = nullptr;
    TOpcoesRelatorio *wwrdgSituacao = nullptr;
    TOpcoesRelatorio *wwrdgOrdem = nullptr;
    TOpcoesRelatorio *wwrdgCliAtivos = nullptr;
    QCheckBox *ckbdesc = nullptr;
    QCheckBox *ckbcred = nullptr;

private:
    bool imprime();
};

extern QPointer<TfrmClientes> frmClientes;

} // namespace tarvo::reports
