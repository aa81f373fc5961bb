#pragma once

// ":: Definição ABC - Compras ::", TfrmAnaliseABC_Compras: classifies a branch's products by
// their average sales of a period (PRC_ERP_PROCESSA_GRUPO_ABC, purchasing/analise_abc_compras.h)
// and lists groups A, B and C; "Sugestão de Compras" goes on to the purchase suggestion with
// the same branch and period.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QDateEdit;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TfrmSugNecCompra;

class TfrmAnaliseABC_Compras : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmAnaliseABC_Compras(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Definição ABC - Compras ::"

    void FormShow();
    // "Pesquisar": classifies and lists; false when a check or a step stopped it.
    bool actPesquisarExecute();
    // "Sugestão de Compras": the suggestion window, preset; this window closes.
    TfrmSugNecCompra *actNovoExecute();

    const db::RowSet &lista(int grupo) const { return listas_[grupo]; }

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QTabWidget *pgcGrupos = nullptr;
    QTableWidget *grdGrupo[3] = {nullptr, nullptr, nullptr};

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraLista(int grupo);

    db::Database &db_;
    db::RowSet listas_[3];
    bool shown_ = false;
};

} // namespace tarvo::purchasing
