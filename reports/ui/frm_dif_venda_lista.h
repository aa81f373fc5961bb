#pragma once

// ":: Diferença Vendas x Lista ::": per product, what one seller of one branch charged in a
// period against a chosen price list.

#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QCheckBox;
class QComboBox;

namespace tarvo::reports {

class TfrmDifVendaLista : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmDifVendaLista(QWidget *parent = nullptr);
    explicit TfrmDifVendaLista(db::Database &db, QWidget *parent = nullptr);
    ~TfrmDifVendaLista() override;
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckVendedor = nullptr;
    QComboBox *dblckLista = nullptr; // the list's code as item data
    QCheckBox *ckbCodLstPrcItem = nullptr;

private:
    bool imprime();
};

extern QPointer<TfrmDifVendaLista> frmDifVendaLista;

} // namespace tarvo::reports
