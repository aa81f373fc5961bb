#pragma once

// ":: Pesquisar Fabricante ::": the modal manufacturer search of the validity restrictions.
// The current company's manufacturers whose description contains the typed text, in either
// case (all of them for an empty text), by description. Enter in the box or the grid, a
// double-click or "Fechar" closes; the caller takes the current row.

#include "framework/ui/frm_modelo_pesq.h"

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmPesqFabricante : public TfrmModeloPesq {
    Q_OBJECT
public:
    explicit TfrmPesqFabricante(db::Database &db, QWidget *parent = nullptr);

    void Pesquisa();
    // COD_FABRIC of the current row when the result has one of at least 1.
    std::optional<int> FabricanteEscolhido() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::barcode
