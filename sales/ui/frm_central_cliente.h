#pragma once

// ":: Central do Cliente ::": one customer's purchases around a base date, per order and per
// product, in the last and the next visits, with their averages, the change between them,
// charts and prints. The figures come from sales/central_cliente.h.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"
#include "sales/central_cliente.h"
#include "sales/ui/central_cliente_relatorios.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>

class QAction;
class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// One of the four result panels: a grid or a paged chart of one result set.
struct PainelCentral {
    enum class Tipo { CompraTotal, CurvaABC };
    Tipo tipo = Tipo::CompraTotal;
    PeriodoCentral periodo = PeriodoCentral::Ultimas;
    db::RowSet rows;
    bool aberto = false;
    QGroupBox *grupo = nullptr;
    QStackedWidget *paginas = nullptr;
    QTableView *grade = nullptr;
    QStandardItemModel *modelo = nullptr;
    QChartView *grafico = nullptr;
    QComboBox *cbbTipoGrafico = nullptr;
    QRadioButton *rdbDados = nullptr;
    QRadioButton *rdbGrafico = nullptr;
    QSpinBox *spePagina = nullptr;
    QLabel *lblMedia = nullptr;    // purchases
    QLabel *lblVariacao = nullptr; // purchases after the base date
    QLabel *lblPalavra = nullptr;
    // Result columns of the chart types, in list order.
    QStringList colunasGrafico;
};

class TfrmCentralClienteImpExp;

class TfrmCentralCliente : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCentralCliente(QWidget *parent = nullptr);
    TfrmCentralCliente(db::Database &db, QWidget *parent);
    ~TfrmCentralCliente() override;

    static QString Caption(); // ":: Central do Cliente ::"

    // The customer of that company into the header; "Cliente não encontrado!" when none.
    bool CarregaCliente(int empresa, int codigo);
    void ExibeDadosCliente();
    void btnProcessarClick();
    void btnImprimirClick();
    void btnPesqClienteClick();
    void btnClienteClick();
    void btnTitulosClick();
    // Leaving the code field: loads the customer, or opens the lookup when it is empty.
    void edtCodClienteExit();
    void edtCodClienteEnter();
    // The order in the order consultation window, read only.
    void AbrePedido(int pedido);

    // The customer lookup and the print dialog run modal; tests answer for them.
    std::function<int()> escolheCliente;
    std::function<void(TfrmCentralClienteImpExp &)> executaImpressao;

    // The chart of a panel on its current page, as the screen shows it (whole values).
    void RedesenhaGrafico(PainelCentral &painel);
    // Chart pages of a result set with exact values, each rendered to an image.
    QList<QImage> ImprimeGrafico(const db::RowSet &rows, const QString &coluna, int tipo,
                                 const QString &rotulo);
    // The print dialog's print: option 0..3 = purchases before, after, curve before, after.
    void Imprime(bool grafico, int opcao);

    PainelCentral &painel(int i) { return paineis_[static_cast<std::size_t>(i)]; }
    // Panels in the print dialog's option order.
    PainelCentral &compraAntes() { return paineis_[0]; }
    PainelCentral &compraDepois() { return paineis_[1]; }
    PainelCentral &curvaAntes() { return paineis_[2]; }
    PainelCentral &curvaDepois() { return paineis_[3]; }

    QLineEdit *edtCodCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QLineEdit *edtVendedor = nullptr;
    QLabel *lblTelefone = nullptr;
    QLabel *lblContato = nullptr;
    QLabel *lblCondPagto = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QDateEdit *dtpDataBase = nullptr;
    QSpinBox *speQtdFreq = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnPesqCliente = nullptr;
    QPushButton *btnCliente = nullptr;
    QPushButton *btnTitulos = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QTabWidget *pgcPrincipal = nullptr;

    double mediaAntes() const { return mediaAntes_; }
    double mediaDepois() const { return mediaDepois_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaTela();
    void montaPainel(PainelCentral &p, const QString &nome);
    void limpaCliente();
    void fechaResultados();
    void mostraResultado(PainelCentral &p);
    void ordena(PainelCentral &p, int coluna);
    FiltroCentralCliente filtro() const;
    bool temDireito(const QString &sistema, int menu, int item) const;
    QString nomeExibido(const QString &fantasia, const QString &razao) const;
    void abreConsultaCliente();
    CabecalhoCentralCliente cabecalho(const PainelCentral &p) const;

    db::Database &db_;
    std::array<PainelCentral, 4> paineis_;
    int codCliente_ = 0;
    QString razaoSocial_;
    int codCpg_ = 0;
    int codVendedor_ = 0;
    double mediaAntes_ = 0.0;
    double mediaDepois_ = 0.0;
    bool mostrado_ = false;
};

// ":: Impressão ::": what to print of the central, and how.
class TfrmCentralClienteImpExp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCentralClienteImpExp(TfrmCentralCliente &central, QWidget *parent = nullptr);

    void actImprimirExecute();

    QRadioButton *rdbDados = nullptr;
    QRadioButton *rdbGrafico = nullptr;
    std::array<QRadioButton *, 4> rdbOpcoes{};
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;

private:
    TfrmCentralCliente &central_;
};

} // namespace tarvo::sales
