#pragma once

// ":: Digitação de NF ::", the manual invoice window. It holds a NotaDigitada and drives its
// rules (invoicing/nota_digitada.h): new, alter, cancel, delete and opening an invoice; the
// other windows open it in view mode through lista_orc.

#include "invoicing/nota_digitada.h"
#include "invoicing/nota_digitada_estoque.h"
#include "invoicing/pesquisa_nf.h"

#include <QWidget>

class QAction;
class QComboBox;
class QPushButton;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TF_digita_nf : public QWidget {
    Q_OBJECT
public:
    TF_digita_nf(db::Database &db, int empresa, int usuario, QWidget *parent = nullptr);

    void novoExecute();
    void alteraExecute();
    void salvarExecute();
    void cancelarExecute();
    void excluirExecute();

    // Shows the stored invoice for keying (from the entry list or the search).
    bool AbreLancamento(int filial, int codLanc);
    // The search popup's two entries, and what each does with the dialog's answer.
    void Lanamento1Click();
    void NotaFiscal1Click();
    void abreDaLista(int filial, int codLanc);
    void abrePesquisada(const PesquisaNf &pesquisa);
    // Rebuilds the linked-order tree of the invoice shown.
    void lista_orc();
    // For the windows that only show an invoice: no editing, the situation by FLAG.
    void modoVisualizacao(int filial, int codLanc);
    // The same for the invoice of a branch, number and series (the titles window's double
    // click); false when there is none.
    Q_INVOKABLE bool visualizaNota(int filial, int nf, const QString &serie);

    const NotaDigitada &nota() const { return nota_; }

    QToolBar *tlbPrincipal = nullptr;
    QAction *tbnovo = nullptr;
    QAction *tbaltera = nullptr;
    QAction *tbsalvar = nullptr;
    QAction *tbcancelar = nullptr;
    QAction *tbexcluir = nullptr;
    QAction *tbpesquisa = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbxFilial = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtCodLanc = nullptr;
    QTableWidget *dbgItens = nullptr;
    QLineEdit *dbeEstoq = nullptr;
    QTreeWidget *lborc = nullptr;
    QLineEdit *edtNFeChave = nullptr;
    QLineEdit *edtNFeProtocolo = nullptr;
    QLineEdit *edtNFeMotivo = nullptr;
    QPushButton *btnConsultaNFe = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void navegacao(bool editando);
    void mostraNota();
    void mostraNFe();
    int filialEscolhida() const;
    void linhaAtualMudou(int linha);

    db::Database &db_;
    int empresa_;
    int usuario_;
    NotaDigitada nota_;
    bool mostrada_ = false;
    int linhaEstoque_ = -1;
    EstoqueLinhaNota estoqueLinha_; // of the current line, read when it changes
};

} // namespace tarvo::invoicing
