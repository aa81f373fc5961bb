#pragma once

// The route planners' assistant, one wizard for both planners: ":: Integração SimpliRoute ::"
// and ":: Integração AgileProcess ::". The start page leads either to the export (search the
// orders, tick them and write the planner's workbook) or to the import (read the planner's
// routed workbook, check its vehicles and itineraries and turn each route into a delivery
// batch); the end page goes back to the start or closes.

#include "framework/db/row_set.h"
#include "framework/ui/wizard.h"
#include "logistics/regras/planejadores_rota.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QUrl;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::logistics {

class TfrmIntegracaoRoteirizador : public ui::Wizard {
    Q_OBJECT
public:
    ~TfrmIntegracaoRoteirizador() override;

    // Opens the planner's site in the browser (http and https only). Tests replace it.
    static std::function<bool(const QUrl &)> &abreSite();

    const PlanejadorRota &planejador() const { return planejador_; }

    void FormShow();
    void ExportarArquivo();  // the start page's "Exportar Arquivo"
    void ImportarArquivo();  // the start page's "Importar Arquivo"
    void VoltarAoInicio();
    bool Pesquisar();
    void SelecionarTodos();
    void GerarArquivo();
    void LerArquivo();       // chooses and reads the routed workbook
    void IniciarCriacaoRotas();
    void AbreSitePlanejador();
    void MostraInfoRoteirizados();

    // The lists in memory: the orders found and the deliveries read.
    const db::RowSet &pedidos() const { return pedidos_; }
    const QList<EntregaRoteirizada> &entregas() const { return entregas_; }
    const QList<RotaPlanejada> &rotas() const { return rotas_; }
    bool houveErros() const { return erros_; }

    int jvpInicio = -1, jvpExportar = -1, jvpImportar = -1, jvpFim = -1;

    QLabel *lblOla = nullptr;
    QLabel *imgLogoInicio = nullptr;
    QPushButton *btnExportarArquivo = nullptr;
    QPushButton *btnImportarArquivo = nullptr;

    TRyCheckCombo *cbxFilial = nullptr;
    TRyCheckCombo *cbxCidade = nullptr;
    TRyCheckCombo *cbxVendedor = nullptr;
    TRyCheckCombo *cbxItinerario = nullptr;
    QDateEdit *dtpDataInicial = nullptr;
    QDateEdit *dtpDataFinal = nullptr;
    QCheckBox *chkPedidosFinalizados = nullptr;
    QRadioButton *rdbDataPedido = nullptr;
    QRadioButton *rdbDataEntrega = nullptr;
    QCheckBox *chkPedidosRoteirizados = nullptr;
    QToolButton *btnInfoRoteirizados = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    QPushButton *btnGerarArquivo = nullptr;
    QProgressBar *pgbExportacao = nullptr;

    QLineEdit *edtDiretorio = nullptr;
    QPushButton *btnAbrirArquivo = nullptr;
    QCheckBox *chkImportacaoRoteirizados = nullptr;
    QToolButton *btnInfoImportacao = nullptr;
    QPushButton *btnIniciarRotas = nullptr;
    QTableWidget *grdEntregas = nullptr;

    QLabel *lblFim = nullptr;
    QLabel *imgLogoFim = nullptr;
    QPushButton *btnVoltarInicio = nullptr;
    QPushButton *btnEncerrar = nullptr;
    QLabel *lblAguarde = nullptr;

protected:
    TfrmIntegracaoRoteirizador(db::Database &db, TipoPlanejador tipo, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaExportar();
    QWidget *criaImportar();
    QWidget *criaFim();
    QLabel *criaLogo(QWidget *parent, const char *nome);
    void preencheListas();
    void leParametros();
    void aguarde(const QString &texto);
    void mostraPedidos();
    void mostraEntregas();
    QSet<int> selecionados() const;
    bool criaRota(const RotaPlanejada &rota);

    db::Database &db_;
    const PlanejadorRota &planejador_;
    db::RowSet pedidos_;
    QList<EntregaRoteirizada> entregas_;
    QList<RotaPlanejada> rotas_;
    bool erros_ = false;
    bool mostrada_ = false;
};

class TfrmIntegracaoSimpliRoute : public TfrmIntegracaoRoteirizador {
    Q_OBJECT
public:
    explicit TfrmIntegracaoSimpliRoute(QWidget *parent = nullptr);
    TfrmIntegracaoSimpliRoute(db::Database &db, QWidget *parent);
};

class TfrmIntegracaoAgileProcess : public TfrmIntegracaoRoteirizador {
    Q_OBJECT
public:
    explicit TfrmIntegracaoAgileProcess(QWidget *parent = nullptr);
    TfrmIntegracaoAgileProcess(db::Database &db, QWidget *parent);
};

} // namespace tarvo::logistics
