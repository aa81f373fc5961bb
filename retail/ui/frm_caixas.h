#pragma once

// ":: Caixas ::": the register maintenance window. A list page searched through
// `PesquisaCaixas` and a detail page with the register's main fields; the save and the
// deletion go through `SalvaCaixa` and `ExcluiCaixa`, and their refusals are shown only after
// the rules returned. While open, the sales module's price rules know the window is open.
// Its Novo, Alterar and Excluir follow the user's rights of "Administração Varejo" 1/1 when
// opened from that menu, and of "Vendas" 1/3 otherwise; they are applied when it is first shown.

#include "framework/db/row_set.h"
#include "framework/ui/chave_menu.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QMap>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}
namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::retail {

class Tfrm_Caixas : public TfrmTempNewForm, public ui::RecebeChaveMenu {
    Q_OBJECT
public:
    explicit Tfrm_Caixas(QWidget *parent = nullptr);
    Tfrm_Caixas(db::Database &db, sales::Tdm_venda *venda, QWidget *parent);
    ~Tfrm_Caixas() override;

    static QString Caption(); // ":: Caixas ::"

    void defineChaveMenu(const ui::ChaveMenu &chave) override;
    // The catalogue row whose rights the record actions follow.
    const ui::ChaveMenu &ChaveDireitos() const { return direitos_; }

    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbCampo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdCaixas = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QComboBox *cbEmissao = nullptr;
    QComboBox *cbLayout = nullptr;
    QComboBox *cbModImpEcf = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QCheckBox *chkEditaQtd = nullptr;
    // The detail page's text fields by PV_CAIXAS column.
    QMap<QString, QLineEdit *> campos;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaLista(QWidget *pagina);
    void montaDetalhe(QWidget *pagina);
    void mostraLinha(int linha);
    void editando(bool sim);

    db::Database &db_;
    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_;
    db::RowSet lista_;
    int codigo_ = 0;
    ui::ChaveMenu direitos_;
    bool direitosAplicados_ = false;
};

} // namespace tarvo::retail
