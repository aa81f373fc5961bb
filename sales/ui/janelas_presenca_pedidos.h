#pragma once

// Windows of other areas whose presence the order list answers to, until those areas build
// them: the lot closing (TfrmFecLot), the order e-mail (TfrmEnviaPedVenda) and the broker
// wizard (TfrmOperacaoBroker). Each says that the routine is not available yet, is the single
// open instance of its class while it lives, and, for the e-mail window and the broker
// wizard, pauses the open order list's refresh until it closes.

#include "framework/report/page_model.h"

#include <QString>
#include <QWidget>

namespace tarvo::sales {

class TfrmPresencaPedidos : public QWidget {
    Q_OBJECT
public:
    TfrmPresencaPedidos(const QString &className, const QString &caption,
                        QWidget *parent = nullptr);
    ~TfrmPresencaPedidos() override;

    // The order e-mail window takes the report an order layout hands it: its PDF is written as
    // "Pedidos_de_Venda/Pedido_<order>.PDF" under the home folder, ready to attach. Returns the
    // file's path.
    QString RecebeRelatorioPedido(const report::Document &documento, int pedido);
};

// Registers the three classes with the form registry.
void registerPresencaPedidosWindows();

// Opens a window of another area by class name, modal and centred (its single instance when
// `unica`); a class no area registers yet says "Rotina ainda não disponível" and gives nullptr.
QWidget *AbreJanelaModalPorClasse(const QString &classe, bool unica);

} // namespace tarvo::sales
