#pragma once

// ":: Auditoria de Atualização de Fiscal de Produtos ::": the read-only review of the fiscal
// updater's log. The search page lists the runs of the current company by ID, date, user or
// operation; the record page shows one run with the products and lines it wrote and their tax
// values before and after. The entry list exports to a file the user picks.

#include "catalogue/fiscal_updater_run.h"
#include "framework/db/row_set.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

class TfrmAuditoriaAtualizacaoFiscalProdutos : public QDialog {
    Q_OBJECT
public:
    // On the application's main connection and current company.
    explicit TfrmAuditoriaAtualizacaoFiscalProdutos(QWidget *parent = nullptr);
    TfrmAuditoriaAtualizacaoFiscalProdutos(db::Database &db, int empresa,
                                           QWidget *parent = nullptr);
    ~TfrmAuditoriaAtualizacaoFiscalProdutos() override;

    // Opening: search page, "Por Semelhança" ticked, every entry listed, focus on the search.
    void FormShow();
    // The search of the chosen option (rebuilt each time).
    void Pesquisar();
    // "Pesquisar" (Ctrl+P): switches between the two pages.
    void actPesquisarExecute();
    // Shows the record page with the current entry's items, or refuses with the message.
    bool AbreRegistro();
    // "Exportar": 0 SYLK, 1 HTML, 2 tab-separated text, 3 CSV; the entry list to the file the
    // chooser gives (nothing when it gives none), then opened with the system's program.
    void Exportar(int tipo);
    // "Salvar Layout Personalizado": the entry list's column order, widths and visibility.
    void SalvarLayoutPersonalizado();

    // Where an export goes, given the suggested file name: empty gives up. The default asks with
    // the save dialog starting in the program's home folder; tests replace it.
    std::function<QString(const QString &sugerido)> escolheArquivoExportacao;

    const db::RowSet &entradas() const { return entradas_; }
    const db::RowSet &itens() const { return itens_; }

    QTabWidget *pgcPrincipal;
    QWidget *tbsPesquisa;
    QWidget *tbsRegistro;
    QRadioButton *rdbId;
    QRadioButton *rdbData;
    QRadioButton *rdbUsuario;
    QRadioButton *rdbOperacao;
    QLineEdit *edtPesquisa;
    QCheckBox *chkPorSemelhanca;
    QCheckBox *chkTodos;
    QLineEdit *edtDataDe;
    QLineEdit *edtDataAte;
    QPushButton *btnPesquisarData;
    QComboBox *cbbOperacao;
    QTableView *grdEntradas;
    QLineEdit *dbeId;
    QLineEdit *dbeData;
    QLineEdit *dbeUsuario;
    QLineEdit *dbeOperacao;
    QPlainTextEdit *memFiltro1;
    QPlainTextEdit *memFiltro2;
    QTableView *grdItens;
    QPushButton *btnAjuda;
    QPushButton *btnGrid;
    QPushButton *btnFechar;
    QMenu *ppmGrid;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void montaTela();
    void opcaoAlterada();
    void todosAlterado();
    void ordenaColuna(QTableView *grade, QStandardItemModel *modelo, int coluna);
    void preencheEntradas();
    void preencheItens();
    int linhaAtual() const;
    void carregaLayout();

    db::Database &db_;
    int empresa_;
    db::RowSet entradas_;
    db::RowSet itens_;
    QStandardItemModel *modeloEntradas_;
    QStandardItemModel *modeloItens_;
    bool mostrado_ = false;
};

// The open window, if any (cleared when it closes).
TfrmAuditoriaAtualizacaoFiscalProdutos *frmAuditoriaAtualizacaoFiscalProdutos();

// Registers the class by name.
void registerFiscalUpdateAuditWindow();

} // namespace tarvo::catalogue
