#pragma once

// The inventory by product list window: filters, the count list of the company's products with
// one editable quantity per branch, and the closing, run as a job in one transaction
// (stock/inventario_por_lista.h), with the routine-usage row written after it commits.

#include "stock/inventario_por_lista.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class QGroupBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class ModeloListaInventario;

class TF_invent : public QWidget {
    Q_OBJECT
public:
    explicit TF_invent(db::Database &db, QWidget *parent = nullptr);
    ~TF_invent() override;

    void bbListarClick();
    void bbSalvarClick();
    void btnCancelarClick();
    void btnAlterarClick();
    void btnImpClick();
    ModeloListaInventario *modelo() const { return modelo_; }
    stock::TipoFechamento tipoFechamento() const;

    QComboBox *lcbclasse = nullptr, *cbbSetorEstoque = nullptr, *dblckFab = nullptr;
    QCheckBox *chkTodasClasses = nullptr, *chkTodosSetores = nullptr, *chkTodosFab = nullptr;
    QRadioButton *rbAtivo = nullptr, *rbInativo = nullptr, *rbAmbos = nullptr;
    QRadioButton *rbDivergentes = nullptr, *rbFiltrados = nullptr, *rbTodos = nullptr;
    QRadioButton *rbZerarNao = nullptr, *rbZerarSim = nullptr;
    QGroupBox *rdgZerar = nullptr, *rdgSituacao = nullptr;
    QPushButton *bbListar = nullptr, *bbSalvar = nullptr, *btnCancelar = nullptr,
                *btnAlterar = nullptr, *btnImp = nullptr, *btnAjuda = nullptr;
    QTableView *dbgInventario = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilters();
    void fillLists();
    void rdgTipoFechtoClick();
    void fechaLista();
    QString textoAuditoria() const;

    db::Database &db_;
    int company_;
    ModeloListaInventario *modelo_ = nullptr;
    QList<int> filiais_; // the stock columns the empty list is titled with
    QHash<QComboBox *, int> lembrados_;
};

} // namespace tarvo::inventory
