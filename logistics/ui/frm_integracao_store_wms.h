#pragma once

// ":: Integração Store WMS ::": the file exchange of one branch with the Store WMS warehouse.
// Five pages: outbound forecast of ticked delivery batches, inbound forecast of the waiting
// entries, the product master, the import of the warehouse's confirmations, and the cancelled
// orders sent as inbound forecast. The work is done by the rules of integracao_store_wms.h and
// retorno_store_wms.h; the window lists, ticks and shows their messages.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QList>
#include <QPair>
#include <QString>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmIntegracaoStoreWMS : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoStoreWMS(QWidget *parent = nullptr);
    TfrmIntegracaoStoreWMS(db::Database &db, QWidget *parent);

    void FormShow();
    void actAtualizarExecute();
    void actGerarExecute();
    void btnLancamentoInicialClick();
    void pgcPrincipalChange();

    // Ticks or unticks a row of the batches (page 0) or cancellations (page 4) list.
    void marca(QStandardItemModel *model, int row, bool marcado);

    QComboBox *cbbFilial = nullptr;
    QGroupBox *grbTipo = nullptr;
    QRadioButton *rdbAGerar = nullptr;
    QRadioButton *rdbGerados = nullptr;
    QGroupBox *grbPeriodo = nullptr;
    QDateEdit *dtpInicio = nullptr;
    QDateEdit *dtpFim = nullptr;
    QGroupBox *grbLote = nullptr;
    QLineEdit *edtLote = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QTableView *grdLotes = nullptr;
    QTableView *grdPedidosLote = nullptr;
    QTableView *grdItensPedido = nullptr;
    QTableView *grdNotasEntrada = nullptr;
    QTableView *grdItensEntrada = nullptr;
    QTableView *grdProdutos = nullptr;
    QComboBox *cbbArquivo = nullptr;
    QTableView *grdRetornoEntrada = nullptr;
    QTableView *grdRetornoSaida = nullptr;
    QTableView *grdCancelados = nullptr;
    QTableView *grdItensCancelados = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnLancamentoInicial = nullptr;
    QProgressBar *pgbProgresso = nullptr;
    QAction *actAtualizar = nullptr;
    QAction *actGerar = nullptr;

    int filialAtual() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Coluna {
        QString campo;
        QString titulo;
        QString mascara; // "#,##0.00" and the like for numbers
    };

    void montaFiltros(QWidget *parent);
    QWidget *paginaSaida();
    QWidget *paginaEntrada();
    QWidget *paginaProduto();
    QWidget *paginaRetorno();
    QWidget *paginaCancelados();
    QTableView *grade(QWidget *parent, const char *name, QStandardItemModel *&model);
    // The columns of each grid, the same before and after a search.
    static const QList<Coluna> &colunasLotes();
    static const QList<Coluna> &colunasPedidos();
    static const QList<Coluna> &colunasItensPedido();
    static const QList<Coluna> &colunasNotas();
    static const QList<Coluna> &colunasItensEntrada();
    static const QList<Coluna> &colunasProdutos();
    static const QList<Coluna> &colunasCancelados();
    static const QList<Coluna> &colunasItensCancelados();
    static const QList<Coluna> &colunasRetornoEntrada();
    static const QList<Coluna> &colunasRetornoSaida();
    void tituloGrades();
    void preenche(QStandardItemModel *model, const db::RowSet &rows, const QList<Coluna> &colunas,
                  bool marcavel);

    bool CarregaParametros();
    void PesquisaLotes();
    void PesquisaPedidosLote();
    void PesquisaItensPedido();
    void PesquisaNotasEntrada();
    void PesquisaItensEntrada();
    void PesquisaProdutos();
    void PesquisaCanceladosDevolucoes();
    void PesquisaItensCancelados();
    void ListaArquivosRetorno();
    void ImportaArquivo();
    void ExportaArquivo();

    db::Database &db_;
    int empresa_ = 0;
    bool mostrado_ = false;
    db::RowSet lotes_;
    db::RowSet pedidos_;
    db::RowSet notas_;
    db::RowSet cancelados_;
    QStandardItemModel *mdlLotes_ = nullptr;
    QStandardItemModel *mdlPedidos_ = nullptr;
    QStandardItemModel *mdlItensPedido_ = nullptr;
    QStandardItemModel *mdlNotas_ = nullptr;
    QStandardItemModel *mdlItensEntrada_ = nullptr;
    QStandardItemModel *mdlProdutos_ = nullptr;
    QStandardItemModel *mdlRetornoEntrada_ = nullptr;
    QStandardItemModel *mdlRetornoSaida_ = nullptr;
    QStandardItemModel *mdlCancelados_ = nullptr;
    QStandardItemModel *mdlItensCancelados_ = nullptr;
};

} // namespace tarvo::logistics
