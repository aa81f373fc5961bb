#pragma once

// The K270/K275 correction of one processed classification control (TfrmCorrecaoClassifManip):
// the corrected quantities of the products taken out (origin) and put in (destination) with the
// month and year of the bookkeeping period they are reported in. It moves no stock. Opened
// modally from the classification window; left only through "Salvar", "Cancelar" or "Excluir".

#include "framework/ui/frm_temp_new_form.h"
#include "stock/classification_correction.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TfrmCorrecaoClassifManip : public TfrmTempNewForm {
    Q_OBJECT
public:
    // The shared connection of the application context when `db` is null.
    explicit TfrmCorrecaoClassifManip(db::Database *db = nullptr, QWidget *parent = nullptr);
    ~TfrmCorrecaoClassifManip() override;

    static QString Caption();

    // Loads the control's correction (a new one when it has none) with its items; false after
    // showing the failure: the window is then not to be shown.
    bool CarregaCorrecao(int company, int branch, int control);

    // The caller's entry: the open window or a new one, loaded, shown modally and centred;
    // returns when it closes.
    static void Executa(int company, int branch, int control, QWidget *parent = nullptr);

    // The product lookup for the branch; returns the chosen product (0: none). Unset: the
    // registered TF_tabProd, shown modally and centred.
    std::function<int(int branch)> pesquisaProduto;

    const CorrecaoClassificacao &correcao() const { return correcao_; }
    bool correcaoExistente() const { return existente_; }

    void FormShow();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actFecharExecute() override;
    void actAdicionarItemNegExecute();
    void actAdicionarItemPosExecute();
    void actRemoverItemNegExecute();
    void actRemoverItemPosExecute();

    QGroupBox *grpPeriodo = nullptr;
    QLineEdit *edtMes = nullptr;
    QLineEdit *edtAno = nullptr;
    QGroupBox *grpNegativos = nullptr;
    QTableWidget *grdNegativos = nullptr;
    QPushButton *btnAdicionarNeg = nullptr;
    QPushButton *btnRemoverNeg = nullptr;
    QGroupBox *grpPositivos = nullptr;
    QTableWidget *grdPositivos = nullptr;
    QPushButton *btnAdicionarPos = nullptr;
    QPushButton *btnRemoverPos = nullptr;
    QLineEdit *edtUsuarioCad = nullptr;
    QLineEdit *edtDataHoraCad = nullptr;
    QLineEdit *edtUsuarioAlt = nullptr;
    QLineEdit *edtDataHoraAlt = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void produtoEscolhido(int codProd);

private:
    void montaTela();
    void mostraCorrecao();
    void mostraItens(QTableWidget *grid, const QList<ItemCorrecao> &items);
    void adicionaLinha(QTableWidget *grid, const ItemCorrecao &item);
    QList<ItemCorrecao> leItens(QTableWidget *grid) const;
    CorrecaoClassificacao leTela() const;
    QString nomeUsuario() const;
    int pesquisa();
    void fecha();

    db::Database *db_ = nullptr;
    CorrecaoClassificacao correcao_;
    // The products of the control's negative and positive items.
    QList<int> produtosNegativos_;
    QList<int> produtosPositivos_;
    bool existente_ = false;
    bool saindo_ = false;
    int escolhido_ = 0;
};

} // namespace tarvo::stock
