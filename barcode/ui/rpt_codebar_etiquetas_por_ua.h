#pragma once

// ":: Etiquetas Emitidas Por UA ::": the storage-unit labels of the lots of a period, printed by
// lot, by product or by supplier invoice.

#include "barcode/ui/rpt_etiquetas_codebar.h"

namespace tarvo::barcode {

class TrptrelCodeBarEtiquetasPorUA : public FiltroEtiquetasCodeBar {
    Q_OBJECT
public:
    explicit TrptrelCodeBarEtiquetasPorUA(QWidget *parent = nullptr);
    TrptrelCodeBarEtiquetasPorUA(db::Database &db, QWidget *parent);
    static QString Caption();

    QLineEdit *edtLoteForn = nullptr;
    QList<QRadioButton *> rbSituacao;    // Todos, Fechados, Abertos
    QList<QRadioButton *> rbAgrupamento; // Lote, Produto, NF + Serie

    // What "Imprimir" ran last (tests read it).
    int agrupamentoUsado = -1;

protected:
    void gera() override;
};

} // namespace tarvo::barcode
