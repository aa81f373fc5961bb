#pragma once

// "Status dos Itens do Inventário": the items of one count with and without counts, their
// stock, the counts of every cycle (sums of the readings), the divergence and its value.
// Status mode shows them and may start the cycle advance; confirmation mode, before a simple
// inventory is processed, asks the clerk to accept that the uncounted products are counted 0
// and, on "Ok", writes those zero counts into the count on screen (the database is written by
// the window's next save).

#include "framework/db/row_set.h"
#include "stock/conferencia_inventario.h"

#include <QDialog>
#include <QStyledItemDelegate>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {
class TRyTransacaoContagem;
}

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::inventory {

// A selected row keeps its own colour, darkened by 80, with black text, so the counted and
// missing shades stay readable under the selection.
class LinhaSelecionadaEscurecida : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

class TfrmStatusItensInventario : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Status = 0, Confirmacao = 1 };

    TfrmStatusItensInventario(db::Database &db, const stock::TRyInventId &id,
                              stock::TRyTransacaoContagem &contagem, Modo modo, bool mostraAvanco,
                              int user, QWidget *parent = nullptr);

    // Status mode; nothing for an invalid id. `advanced`: closed by a cycle advance.
    static void MostraStatus(db::Database &db, const stock::TRyInventId &id,
                             stock::TRyTransacaoContagem &contagem, bool &advanced,
                             bool mostraAvanco, int user, QWidget *parent = nullptr);
    // True at once when no product lacks a count; else true only when closed with "Ok".
    static bool ConfirmaItensSemContagem(db::Database &db, const stock::TRyInventId &id,
                                         stock::TRyTransacaoContagem &contagem, int user,
                                         QWidget *parent = nullptr);

    static QString MostraAvisoSaldo();
    bool avancou() const { return advanced_; }
    const db::RowSet &semContagem() const { return uncounted_; }

    void btnOkClick();
    void btnAvancarClick();
    // "Pesquisar por": the first row of the page on screen whose code, description or EAN
    // starts with the trimmed text, letter case aside; nothing for a blank text.
    void Localiza(const QString &text);
    // "Limpar Filtro": a blank search text and the first row.
    void btnLimparFiltroClick();

    QTabWidget *pgcItens = nullptr;
    QTableView *grdContados = nullptr;
    QTableView *grdNaoContados = nullptr;
    // The counted items' detail rows: a detailed inventory's readings of the current cycle,
    // a simple one's cycle counts.
    ui::ExpandableRows *expContados = nullptr;
    QComboBox *cbxPesquisarPor = nullptr; // "Código", "Descrição", "EAN"
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnLimparFiltro = nullptr;
    QLabel *lblLegenda1 = nullptr;
    QLabel *lblLegenda2 = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnAvancar = nullptr;

private:
    void load();
    void fillCounted();
    void fillUncounted();
    QWidget *buildSearch();
    QWidget *countedDetail(int row);
    void searchFieldChanged();
    QColor currentCycleColour(const QColor &rowColour) const;
    double cycleSum(int product, int cycle) const;
    db::Database &db_;
    stock::TRyInventId id_;
    stock::TRyTransacaoContagem &count_;
    Modo mode_;
    int user_;
    bool advanced_ = false;
    db::RowSet counted_;
    db::RowSet uncounted_;
    db::RowSet readings_;
    db::RowSet cycleCounts_;
    QStandardItemModel *countedModel_;
    QStandardItemModel *uncountedModel_;
};

} // namespace tarvo::inventory
