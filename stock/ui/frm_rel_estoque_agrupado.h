#pragma once

// What the stock reports grouped by class, sector or maker share: the branch list, the grouping
// "Ordem" and the group selection "Seleção" ("Geral" or "Seleciona Item" with its check list),
// on the report filter template with its period hidden.

#include "framework/ui/frm_temp_rel.h"
#include "stock/grouped_stock_reports.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QListWidget;
class QRadioButton;
class QVBoxLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TfrmRelEstoqueAgrupado : public TfrmTempRel {
    Q_OBJECT
public:
    TfrmRelEstoqueAgrupado(db::Database &db, QWidget *parent = nullptr);

    QComboBox *cbbFilial = nullptr;
    QGroupBox *wwrdgOrdem = nullptr;
    QRadioButton *rdbClasse = nullptr;
    QRadioButton *rdbSetor = nullptr;
    QRadioButton *rdbFabricante = nullptr;
    QGroupBox *grbSelecao = nullptr;
    QRadioButton *rdbGeral = nullptr;
    QRadioButton *rdbItem = nullptr;
    QListWidget *clbItens = nullptr;

    AgrupamentoEstoque ordem() const;
    // The branch code: the number before the first "-" of the chosen text (0 for "000-TODAS").
    int filialSelecionada() const;

    void rdbItemClick();
    void rdbGeralClick();
    // The grouping (and the other filters the windows name) changed: the list follows it while
    // "Seleciona Item" is chosen.
    void wwrdgOrdemClick();

protected:
    // Fills the branch list, with "000-TODAS" first when asked, and chooses the first item.
    void PreencheFiliais(bool comTodas);
    // The list of group codes for the routine: "0" for "Geral" or nothing checked; false after
    // "Selecione um ítem das Classes a serem impressos" when "Seleciona Item" lists nothing.
    bool MontaListaGrupos(QString &lista);
    // A radio group box of its own choices, the first checked.
    QGroupBox *grupoOpcoes(const QString &title, const QString &name, const QStringList &options,
                           QButtonGroup *&group);
    QVBoxLayout *filtros() const { return filtros_; }

    db::Database &db_;
    // "Seleciona Item" under "Fabricante" lists only the makers enabled for purchases.
    bool fabricantesCompras_ = false;

private:
    QButtonGroup *ordemGroup_ = nullptr;
    QVBoxLayout *filtros_ = nullptr;
};

} // namespace tarvo::stock
