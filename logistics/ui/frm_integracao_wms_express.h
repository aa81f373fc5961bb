#pragma once

// ":: Integração - WMS Via Express ::": the exchange of one branch with the WMS Via Express
// warehouse database. "Pesquisar" connects and lists what is pending (products, parties,
// incoming invoices, outgoing orders and, on the two return pages, the warehouse's returns);
// "Sincronizar com WMS" sends the lists and reads the warehouse's verdict back. The work is
// done by sincronizacao_wms_via_express.h; the window lists, colours and shows its messages.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"
#include "logistics/regras/conexao_wms_via_express.h"
#include "logistics/regras/sincronizacao_wms_via_express.h"

#include <memory>

class QAction;
class QComboBox;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class PaginasRetornoWMS;

class TfrmIntegracaoWMSExpress : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoWMSExpress(QWidget *parent = nullptr);
    // `abre` opens the warehouse database (tests give their own; empty: PostgreSQL).
    TfrmIntegracaoWMSExpress(db::Database &db, QWidget *parent, AbreBancoWMS abre = {});
    ~TfrmIntegracaoWMSExpress() override;

    void FormShow();
    void actPesquisarExecute();
    void actSincronizaWMSExecute();
    void actLiberaDocumentosExecute();
    void pgcWMSChange();
    void cbbFilialChange();

    bool ConectaWMS();
    bool PesquisaListas();
    int filialAtual() const;
    ConexaoWMSViaExpress &conexao() { return conexao_; }

    QComboBox *cbbFilial = nullptr;
    QTabWidget *pgcWMS = nullptr;
    QTableView *grdProdutos = nullptr;
    QTableView *grdEntidades = nullptr;
    QTableView *grdEntradas = nullptr;
    QTableView *grdItensEntradas = nullptr;
    QTableView *grdSaidas = nullptr;
    QTableView *grdItensSaidas = nullptr;
    QAction *actSincronizaWMS = nullptr;
    QAction *actLiberaDocumentos = nullptr;
    QPushButton *cxbtnPesquisar = nullptr;
    QPushButton *cxbtnSincWMS = nullptr;
    QPushButton *cxbtnLiberaDocs = nullptr;
    QProgressBar *cxProgressBar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Coluna {
        QString campo;
        QString titulo; // "~" breaks it into two lines
        QString mascara;
    };
    QWidget *paginaCadastro(const char *nome, QTableView *&grade, QStandardItemModel *&modelo);
    QWidget *paginaDocumentos(const char *nome, QTableView *&mestre, QStandardItemModel *&mm,
                              QTableView *&itens, QStandardItemModel *&mi);
    QTableView *grade(QWidget *parent, const char *nome, QStandardItemModel *&modelo);
    // The columns of each grid, the same before and after a search.
    static const QList<Coluna> &colunasProdutos();
    static const QList<Coluna> &colunasEntidades();
    static const QList<Coluna> &colunasEntradas();
    static const QList<Coluna> &colunasSaidas();
    static const QList<Coluna> &colunasItens();
    void tituloGrades();
    void preenche(QStandardItemModel *modelo, const db::RowSet &rows,
                  const QList<Coluna> &colunas, bool cores);
    void preencheListas();
    void mostraItens(bool saidas);
    void fechaListas();
    void status(const QString &texto);
    void atualizaLibera();

    db::Database &db_;
    int empresa_ = 0;
    bool mostrado_ = false;
    ConexaoWMSViaExpress conexao_;
    std::unique_ptr<PaginasRetornoWMS> retornos_;
    ListasWMSViaExpress listas_;
    bool pesquisado_ = false;
    QStandardItemModel *mdlProdutos_ = nullptr;
    QStandardItemModel *mdlEntidades_ = nullptr;
    QStandardItemModel *mdlEntradas_ = nullptr;
    QStandardItemModel *mdlItensEntradas_ = nullptr;
    QStandardItemModel *mdlSaidas_ = nullptr;
    QStandardItemModel *mdlItensSaidas_ = nullptr;
};

} // namespace tarvo::logistics
