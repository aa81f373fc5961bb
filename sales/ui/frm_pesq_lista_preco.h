#pragma once

// ":: Pesquisar Lista de Preço ::": the modal price-list search of the manual invoice. The
// company's price lists whose code or description (the search type) contains the typed text;
// an empty text closes the result. Enter in the box or the grid, or a double-click, closes; the
// caller takes COD_LSTPRC of adoqryPesq's current row when it is not empty.

#include "framework/ui/frm_modelo_pesq.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmPesqListaPreco : public TfrmModeloPesq {
    Q_OBJECT
public:
    explicit TfrmPesqListaPreco(db::Database &db, QWidget *parent = nullptr);

    // The search for the box's text as it now stands.
    void edtPesqChange();
    // The search type changed: the label names it and the box takes the focus.
    void rdgTipoPesqClick();
    // COD_LSTPRC of the current row; empty when the result is closed or empty.
    QString ListaEscolhida() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::sales
