/*
 * Extends the description register with an inner tab where customers are linked to the open group
 * through two grids, each with its own dataset. The action methods serve the group record, while
 * the list and button methods serve the link page and share the private helpers vincula,
 * desvincula and codigos.
 */
#pragma once

// ":: Grupo Econômico ::": the economic groups register of the main tree, with the page that
// links the company's customers to the group (written at once, outside the group's save).

#include "integrations/ui/frm_redes.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::integrations {

class TfrmGrupoEconomico : public TfrmCadastroDescricao {
    Q_OBJECT
public:
    explicit TfrmGrupoEconomico(db::Database &db, QWidget *parent = nullptr);
    ~TfrmGrupoEconomico() override;
    static QString Caption(); // ":: Grupo Econômico ::"

    // These are attached to the template's actions by rebindAction in the constructor; a further
    // action method needs its own line there.
    void actNovoExecute();
    void actAlterarExecute();
    void actCancelarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    // The link page's lists and buttons.
    void ListaClientes();
    void ListaVinculados();
    void btnVincularClick();
    void btnDesvincularClick();
    void btnVincularTodosClick();
    void btnDesvincularTodosClick();

    QTabWidget *pgcDetalhe = nullptr;
    QWidget *tbsVinculo = nullptr;
    QRadioButton *rdbFantasia = nullptr;
    QRadioButton *rdbRazao = nullptr;
    QRadioButton *rdbCnpj = nullptr;
    QLineEdit *edtPesqCliente = nullptr;
    QCheckBox *ckbSemelhancaCli = nullptr;
    QCheckBox *ckbTodosCli = nullptr;
    QTableView *grdClientes = nullptr;
    QTableView *grdVinculados = nullptr;
    QPushButton *btnVincular = nullptr;
    QPushButton *btnDesvincular = nullptr;
    QPushButton *btnVincularTodos = nullptr;
    QPushButton *btnDesvincularTodos = nullptr;

    // Held by value while the grids' models point to them, so the destructor must detach the
    // models first.
    db::Dataset adodtsClientes;
    db::Dataset adodtsClientesV;

protected:
    Consulta pesquisa(OpcaoPesquisa opcao, const QString &texto, bool semelhanca,
                      bool todos) const override;
    QString erroPesquisa() const override
    {
        return QStringLiteral("ERRO ao pesquisar Grupo Econômico!");
    }

private:
    void montaVinculo();
    void entraNoDetalhe();
    void entraNoVinculo();
    bool inserindo() const;
    // Needs an open dataset with at least one row, and moves its current record.
    QList<int> codigos(db::Dataset &lista, QTableView *grade, bool todos);
    void vincula(bool todos);
    void desvincula(bool todos);
};

} // namespace tarvo::integrations
