#pragma once

// A window of another area whose presence the order list answers to (the broker wizard, the
// order e-mail), standing in for it where the area's own window is not at hand (tests). It says
// that the routine is not available yet, is the single open instance of its class while it
// lives, and pauses the open order list's refresh until it closes.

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

// Opens a window of another area by class name, modal and centred (its single instance when
// `unica`); a class no area registers yet says "Rotina ainda não disponível" and gives nullptr.
QWidget *AbreJanelaModalPorClasse(const QString &classe, bool unica);

} // namespace tarvo::sales
