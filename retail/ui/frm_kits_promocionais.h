#pragma once

// ":: Kits Promocionais ::": the promotional kits register. A list page searched by code,
// description or validity, and a detail page with the kit, its branches and its two product
// lists, held in the window and saved together through `SalvaKit`. Novo, Alterar and Excluir
// follow the rights of the menu row the window was opened from.

#include "framework/ui/chave_menu.h"
#include "framework/ui/frm_temp_new_form.h"
#include "retail/kits_promocionais.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TfrmKitsPromocionais : public TfrmTempNewForm, public ui::RecebeChaveMenu {
    Q_OBJECT
public:
    explicit TfrmKitsPromocionais(QWidget *parent = nullptr);
    TfrmKitsPromocionais(db::Database &db, QWidget *parent);

    static QString Caption();
    void defineChaveMenu(const ui::ChaveMenu &chave) override { direitos_ = chave; }
    const ui::ChaveMenu &ChaveDireitos() const { return direitos_; }

    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    // One product list's controls. A row is edited in the edits below the grid and joins the
    // list on Salvar; `editada` is the row being edited (-1 a new one, -2 none).
    struct Lista {
        QString nome; // "PROMOCIONAL" or "BONIFICADO", for the messages
        QTableWidget *grade = nullptr;
        QLineEdit *edtCodigo = nullptr;
        QPushButton *btnPesquisar = nullptr;
        QLineEdit *edtDescricao = nullptr;
        QLineEdit *edtUnid = nullptr;
        QLineEdit *edtQuantidade = nullptr;
        QPushButton *btnAdicionar = nullptr;
        QPushButton *btnEditar = nullptr;
        QPushButton *btnSalvar = nullptr;
        QPushButton *btnCancelar = nullptr;
        QPushButton *btnRemover = nullptr;
        QList<ItemKitPromocional> itens;
        int editada = -2;
        bool emEdicao() const { return editada != -2; }
    };

    // The product search window: the chosen product, 0 when none. Tests give their choice.
    std::function<int()> pesquisaProduto;

    void adicionaProduto(Lista &lista);
    void editaProduto(Lista &lista);
    void salvaProduto(Lista &lista);
    void cancelaProduto(Lista &lista);
    void removeProduto(Lista &lista);
    // Leaving the code edit of the row being edited: 0 opens the product search.
    void codigoProdutoExit(Lista &lista);
    void pesquisaProdutoClick(Lista &lista);

    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbOpcao = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodos = nullptr;
    QDateEdit *dtVigDe = nullptr;
    QDateEdit *dtVigAte = nullptr;
    QPushButton *btnPesquisarVigencia = nullptr;
    QTableWidget *grdKits = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QDateEdit *dtIni = nullptr;
    QDateEdit *dtFim = nullptr;
    QListWidget *lstFiliais = nullptr;
    QCheckBox *chkSelTodas = nullptr;
    Lista promo;
    Lista bonif;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaLista(QWidget *pagina);
    void montaDetalhe(QWidget *pagina);
    QWidget *montaProdutos(QWidget *pai, const QString &titulo, Lista &lista);
    void mostraProdutos(Lista &lista);
    void modoItem(Lista &lista, bool item);
    void preencheEdicao(Lista &lista, const ItemKitPromocional &item);
    void mostraKit(const KitPromocional &kit);
    // Reads the kit; false when the read failed (its message shown).
    bool carregaKit(int codigo, KitPromocional &kit);
    void editando(bool sim);

    db::Database &db_;
    ui::ChaveMenu direitos_;
    KitPromocional kit_;
    bool direitosAplicados_ = false;
    bool kitEmEdicao_ = false;
    bool pesquisando_ = false;
};

} // namespace tarvo::retail
