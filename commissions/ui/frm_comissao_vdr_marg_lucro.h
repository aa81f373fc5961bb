/*
 * Declares a form that keeps its working data beside its widgets: the rows of the list, the rule
 * being shown, its ranges and the current state. Callers can run the form's operations and reach
 * its controls directly, but only its own code can change the state or the data. The database is
 * held by reference, so it must outlive the form.
 */
#pragma once

// ":: Comissão por Margem de Lucro ::": a seller's validity-dated rule sets and their margin
// ranges per customer classification. Ranges added or removed stay in the window until
// Salvar, which writes the set, its ranges and the audit rows in one transaction
// (commissions/comissao_margem_lucro.h).

#include "commissions/comissao_margem_lucro.h"

#include <QWidget>

// Only pointers to these classes appear below, so forward declarations are enough; code that uses
// the controls has to include their Qt headers itself.
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions::ui {

class TfrmComissaoVdrMargLucro : public QWidget {
    Q_OBJECT
public:
    explicit TfrmComissaoVdrMargLucro(QWidget *parent = nullptr);
    // The parent has no default here, so a caller that supplies a database must also state the
    // parent, even when it is nullptr.
    TfrmComissaoVdrMargLucro(db::Database &db, QWidget *parent);
    ~TfrmComissaoVdrMargLucro() override;

    static QString Caption();

    enum class Estado { Navegando, Inserindo, Editando };
    Estado estado() const { return estado_; }

    void FormShow();
    void PesquisaComissaoMargem(bool comFiltro);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actCopiarExecute();
    void btnAddFaixaMargemClick();
    void btnRemoveFaixaMargemClick();

    // The control and action pointers start as null and are usable only once the form has built
    // what they point to.
    QTabWidget *pgcPrincipal = nullptr;
    QButtonGroup *rgOpcoes = nullptr;
    QCheckBox *ckbTodos = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;
    QPushButton *btnCmsPesqVig = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QButtonGroup *rgAtivo = nullptr;
    QDateEdit *dtpIniVig = nullptr;
    QDateEdit *dtpFimVig = nullptr;
    QTableWidget *wwdbgrdComFaixasMargem = nullptr;
    QComboBox *cbbClassificacao = nullptr;
    QLineEdit *edtPercInicial = nullptr;
    QLineEdit *edtPercFinal = nullptr;
    QLineEdit *edtPercComissao = nullptr;
    QPushButton *btnAddFaixaMargem = nullptr;
    QPushButton *btnRemoveFaixaMargem = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actCopiar = nullptr;
    QAction *actFechar = nullptr;

protected:
    // Qt sends a show event each time the window becomes visible, not just the first time.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaLista();
    QWidget *montaDetalhe();
    void montaAcoes();
    void AjustaOpcoesPesquisa();
    void mostraFaixas();
    void mostraRegistro();
    void defineEstado(Estado estado);
    void inicia(const RegraMargemLucro &regra);
    // An empty optional keeps the absence of a code distinct from a code of 0.
    std::optional<int> codigoAtual() const;
    ContextoComissao contexto() const;

    db::Database &db_;
    db::RowSet lista_;
    QList<FaixaMargemLucro> faixas_;
    RegraMargemLucro regra_;
    Estado estado_ = Estado::Navegando;
    bool podeIncluir_ = true, podeAlterar_ = true, podeExcluir_ = true;
    bool mostrada_ = false;
};

} // namespace tarvo::commissions::ui
