#pragma once

// ":: ReImpressão de Boletos ::": finds issued boletos by customer, by load or by document
// number and prints the chosen one again on screen (reimp_boleto.h); nothing is written to the
// database. Opened from the sales menu row "Reimpressão".

#include "framework/db/dataset.h"
#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class TfrmReimpBoleto : public QWidget {
    Q_OBJECT
public:
    explicit TfrmReimpBoleto(QWidget *parent = nullptr);
    // `cobranca`: the collection module to use; the program's when null.
    explicit TfrmReimpBoleto(db::Database &db, collection::TdmCobranca *cobranca = nullptr,
                             QWidget *parent = nullptr);
    ~TfrmReimpBoleto() override;

    static QString Caption(); // ":: ReImpressão de Boletos ::"

    enum Pagina { PaginaCliente = 0, PaginaRomaneio = 1, PaginaBoleto = 2 };
    enum Coluna { ColDocto, ColEmissao, ColVencimento, ColValor, ColBanco, ColCarteira, ColSituacao };

    // Leaving the customer box: the customer of the current company loaded (or the
    // "não encontrado" message) and the reprint searches closed.
    void edtCodCliExit();
    void btnPesqClienteClick();
    void btnPesqRomaneioClick();
    void btnPesqBoletoClick();
    void btnImprimirClick();
    void btnAjudaClick();

    // The customer the window holds (0: none) and its trade name.
    int ClienteCarregado() const { return codCli_; }
    // The rows of the last search, the grid's source.
    db::Dataset &Boletos() { return boletos_; }

    QTabWidget *pgcReimp = nullptr;
    QLineEdit *edtCodCli = nullptr, *edtNomeFantasia = nullptr;
    QPushButton *btnPesqCli = nullptr, *btnPesqCliente = nullptr;
    QLineEdit *edtRomaneio = nullptr;
    QPushButton *btnPesqRomaneio = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QPushButton *btnPesqBoleto = nullptr;
    QTableWidget *dbgBoletos = nullptr;
    QPushButton *btnImprimir = nullptr, *btnAjuda = nullptr, *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *montaPaginas();
    void paginaDeBusca(const QString &nome, const QString &titulo, const QString &rotulo,
                       const QString &nomeCaixa, QLineEdit *&caixaBusca, QPushButton *&botaoBusca, int largura,
                       bool numerica);
    void limpaOutrasPaginas(Pagina mantida);
    void fechaConsultas();
    void mostra(const db::RowSet &rows);
    // Shows the boletos of a lookup run on the module's connection for the signed-in company.
    void pesquisa(const std::function<db::RowSet(db::Database &, int empresa)> &consulta);
    void abrePesquisaCliente();
    collection::TdmCobranca &cobranca();

    db::Database *db_;
    collection::TdmCobranca *cobranca_;
    std::unique_ptr<collection::TdmCobranca> propria_;
    db::Dataset boletos_;
    db::Dataset reimpressao_;
    int codCli_ = 0;
};

} // namespace tarvo::receivables
