/*
 * Declares a Qt window that holds a search result, one current rule and that rule's ranges as
 * separate members, next to the widgets that show them. The public methods are the entry points
 * for showing, searching and editing, and callers learn whether an edit is open through
 * editando(), which reports a private flag. The database is reached through a reference that every
 * constructor has to bind.
 */
#pragma once

// ":: Comissão por Desconto ::": a seller's rule valid for a period and its discount ranges.
// Ranges added or removed stay in the window until Salvar, which writes the rule and its ranges
// in one transaction (commissions/comissao_desconto.h).

#include "commissions/comissao_desconto.h"

#include <QWidget>

class QAction;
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

class TfrmComissaoDesc : public QWidget {
    Q_OBJECT
public:
    explicit TfrmComissaoDesc(QWidget *parent = nullptr);
    TfrmComissaoDesc(db::Database &db, QWidget *parent);
    ~TfrmComissaoDesc() override;

    static QString Caption();

    void FormShow();
    void PesquisaComissaoDesc();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void btnNovoClick();
    void btnDelClick();
    bool editando() const { return editando_; }

    // These pointers start null, so code that reaches into the window may use them only once they
    // have been assigned.
    QTabWidget *pgcPrincipal = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QCheckBox *ckbTodos = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;
    QLineEdit *edtDe = nullptr;
    QLineEdit *edtAte = nullptr;
    QLineEdit *edtComissao = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnDel = nullptr;
    QTableWidget *wwdbVendDesc = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    void defineEdicao(bool editando);
    void mostraRegra();
    void mostraFaixas();
    ContextoComissao contexto() const;

    // Held by reference and not owned: the database must outlive the window.
    db::Database &db_;
    db::RowSet lista_;
    RegraDesconto regra_;
    // Stored apart from regra_, so both members have to change together when another rule becomes
    // current.
    QList<FaixaDesconto> faixas_;
    bool editando_ = false;
    bool mostrada_ = false;
    bool podeIncluir_ = true, podeAlterar_ = true, podeExcluir_ = true;
};

} // namespace tarvo::commissions::ui
