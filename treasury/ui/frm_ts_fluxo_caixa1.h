#pragma once

// ":: Fluxo de Caixa ::": the forecast and realised periods of the company, the filters, the run
// of the cash flow (treasury/fluxo_caixa.h) as a job, its two result grids and the comparison
// charts.

#include "framework/ui/frm_temp_new_form.h"
#include "treasury/fluxo_caixa.h"
#include "treasury/fluxo_caixa_analitico.h"
#include "treasury/fluxo_caixa_graficos.h"

#include <QAbstractTableModel>

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace tarvo::db {
class Database;
}

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::treasury {

// A result table as the grid shows it: heads and totals on silver (heads, net and accumulated
// balance bold), negative values red, "#,##0.00" or "#,##0"; the event text cut to 40 for the
// eye only.
class ModeloFluxoCaixa : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloFluxoCaixa(TipoFluxoCaixa tipo, QObject *parent = nullptr);

    void setLinhas(const QList<LinhaFluxoCaixa> &linhas);
    const QList<LinhaFluxoCaixa> &linhas() const { return linhas_; }
    void setTitulos(const QStringList &titulosPeriodos);
    void setSemCentavos(bool semCentavos);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool prata(const LinhaFluxoCaixa &l) const;
    bool negrito(const LinhaFluxoCaixa &l) const;

    TipoFluxoCaixa tipo_;
    QList<LinhaFluxoCaixa> linhas_;
    QStringList titulos_;
    bool semCentavos_ = false;
};

// An analytic list as the grid shows it: day rows without date, original date and title, and on
// gray when they close the day; the title left out on the rows of receivables and orders.
class ModeloFluxoAnalitico : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloFluxoAnalitico(TipoFluxoCaixa tipo, QObject *parent = nullptr);
    void setLinhas(const QList<LinhaFluxoAnalitico> &linhas);
    const QList<LinhaFluxoAnalitico> &linhas() const { return linhas_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    TipoFluxoCaixa tipo_;
    QList<LinhaFluxoAnalitico> linhas_;
};

// Rows without values left out: not separators, heads, totals, the net or the accumulated
// balance, and with an empty total.
QList<LinhaFluxoCaixa> OcultaEventosSemValor(const QList<LinhaFluxoCaixa> &linhas,
                                             TipoFluxoCaixa tipo);

// "Período n~dd/mm/yyyy a~dd/mm/yyyy" with each "~" a line break; empty for an unused period.
QString TituloPeriodoFluxo(const PeriodoFluxoCaixa &p);

class TfrmTS_FluxoCaixa1 : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmTS_FluxoCaixa1(QWidget *parent = nullptr);
    explicit TfrmTS_FluxoCaixa1(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTS_FluxoCaixa1() override;

    static QString Caption(); // ":: Fluxo de Caixa ::"

    void FormShow();
    void actGridExecute();
    void actExcluirExecute();
    void LimpaPeriodos();
    void spbOcultarClick(bool realizado);
    void MontaGraficos();
    void MontaGraficoSaidas();
    void MontaGraficoPagarReceber();
    void MontaGraficoEvento();
    void rdgTipoExibClick();
    void rdgFormataValoresClick();
    void esvaziaResultados(bool previsto, bool realizado);
    // The holder box: enabled for a branch, "Sim" and "Analítico", its items that branch's
    // holders, all unchecked; otherwise only disabled.
    void CarregaPortadores();
    // The password of the holder just checked; refused: "Senha incorreta! Operação cancelada."
    // and the holder unchecked.
    bool ValidaSenhaPortador(int codPort, int codFil, const QString &digitada);
    // "Exportar Dados" of the page showing: the formatted worksheet, or the grid as HTML, tab or
    // comma separated text, written in the home folder and opened; nothing on other pages.
    void MicrosoftExcel1Click();
    void exportaGrade(int tipo, QChar separador); // ui::GridExportType

    OpcoesFluxoCaixa opcoes() const;
    const ResultadoFluxoCaixa &resultado() const { return resultado_; }

    QTabWidget *pgcFluxoCaixa = nullptr;
    QWidget *tbsPeriodo = nullptr;
    QWidget *tbsDemos = nullptr;
    QWidget *tbsRealizado = nullptr;
    QWidget *tbsComparativos = nullptr;
    QTableWidget *wwDBGrid1 = nullptr; // forecast periods
    QTableWidget *wwDBGrid3 = nullptr; // realised periods
    QPushButton *spbLimparPeriodo = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "&Processar Consulta"
    QComboBox *cbbFilial = nullptr;
    QButtonGroup *rdgConsSldDisp = nullptr;
    QButtonGroup *rdgTipoExib = nullptr;
    QButtonGroup *rdgPedCompAbe = nullptr;
    QButtonGroup *rdgConsPedVdaAbe = nullptr;
    QButtonGroup *rdgRegime = nullptr;
    QButtonGroup *rdgFormataValores = nullptr;
    QGroupBox *grpFormataValores = nullptr;
    QGroupBox *grpPedCompAbe = nullptr;
    TRyCheckCombo *cxckhbxCxBncPort = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *prgBar = nullptr;
    QLabel *lblFilial = nullptr;
    QLabel *lblVlrReais = nullptr;
    QLabel *lblFilialRealiz = nullptr;
    QLabel *lblVlrReaisRealiz = nullptr;
    QPushButton *spbOcultar = nullptr;
    QPushButton *spbOcultarRealizado = nullptr;
    QPushButton *spbExportar = nullptr;
    QPushButton *spbExportarRealizado = nullptr;
    QTableView *wwDBGrid2 = nullptr; // forecast result
    QTableView *wwDBGrid4 = nullptr; // realised result
    QChartView *dbchtEvolSaldo = nullptr;
    QChartView *dbchtSaidas = nullptr;
    QChartView *dbchtTotSaiEnt = nullptr;
    QChartView *dbchtSaidaIndiv = nullptr;
    QComboBox *cbbTipo = nullptr;
    QSpinBox *wwdbspQtdFreq = nullptr;
    QComboBox *cbbAnalTipo = nullptr;
    QComboBox *cbbSaidas = nullptr;
    QMenu *ppmGrid = nullptr;
    ModeloFluxoCaixa *previsto = nullptr;
    ModeloFluxoCaixa *realizado = nullptr;
    ModeloFluxoAnalitico *previstoAnalitico = nullptr;
    ModeloFluxoAnalitico *realizadoAnalitico = nullptr;

    // The slices, bars and lines last drawn (what the charts show).
    QList<PontoFluxo> fatiasSaidas;
    BarrasPagarReceber barras;

    // The run's pauses, the workstation's setting; tests make them 0 or watch them.
    PausasFluxoCaixa pausas;
    // Waits one of those pauses, the window painting meanwhile; tests watch the bar through it.
    std::function<void(int)> aguarda;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaPaginaPeriodo();
    QWidget *montaPaginaResultado(TipoFluxoCaixa tipo);
    QWidget *montaPaginaComparativos();
    void carregaPeriodos();
    void portadorMarcado();
    void processaAnalitico(const QDate &hoje);
    void gravaCelula(TipoFluxoCaixa tipo, int linha, int coluna);
    void mostraResultado();
    void montaTitulos();
    void terminaExecucao();
    int company() const;

    db::Database &db_;
    TdmTesouraria dm_;
    ResultadoFluxoCaixa resultado_;
    QList<PeriodoFluxoCaixa> periodos_[2];
    bool mostrado_ = false;
    bool carregando_ = false;
    QList<int> marcados_;
};

} // namespace tarvo::treasury
