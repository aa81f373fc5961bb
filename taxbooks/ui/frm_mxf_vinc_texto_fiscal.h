#pragma once

// ":: Mix Fiscal - Vinculação de Texto Fiscal ::": links a fiscal text to each group of equal
// CST, rate and base reduction of the ICMS corrections.

#include "taxbooks/mix_fiscal_icms.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace tarvo::taxbooks {

class TfrmMXFVincTextoFiscal : public QDialog {
    Q_OBJECT
public:
    // The fiscal texts: code → "code - description", and code → CST.
    TfrmMXFVincTextoFiscal(QList<GrupoCSTMXF> &grupos, const QList<std::pair<int, QString>> &textos,
                           const QHash<int, QString> &cstDosTextos, QWidget *parent = nullptr);
    static QString Caption();

    void btnConfirmaClick();
    void btnCancelaClick();
    bool Confirmado = false;

    QTableWidget *grdGrupos = nullptr;
    QPushButton *btnConfirma = nullptr;
    QPushButton *btnCancela = nullptr;

private:
    QList<GrupoCSTMXF> &grupos_;
    const QHash<int, QString> &cstDosTextos_;
};

} // namespace tarvo::taxbooks
