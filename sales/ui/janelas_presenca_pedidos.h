#pragma once

// Windows of other areas whose presence the order list answers to, until those areas build
// them: the lot closing (TfrmFecLot) and the broker wizard (TfrmOperacaoBroker). Each says
// that the routine is not available yet, is the single open instance of its class while it
// lives, and, for the broker wizard, pauses the open order list's refresh until it closes.

#include <QString>
#include <QWidget>

namespace tarvo::sales {

class TfrmPresencaPedidos : public QWidget {
    Q_OBJECT
public:
    TfrmPresencaPedidos(const QString &className, const QString &caption,
                        QWidget *parent = nullptr);
    ~TfrmPresencaPedidos() override;
};

// Registers the three classes with the form registry.
void registerPresencaPedidosWindows();

// Opens a window of another area by class name, modal and centred (its single instance when
// `unica`); a class no area registers yet says "Rotina ainda não disponível" and gives nullptr.
QWidget *AbreJanelaModalPorClasse(const QString &classe, bool unica);

} // namespace tarvo::sales
