#pragma once

// ":: ZodeZev - Emissão de Etiquetas por U.A ::", the receiving window's label step for a branch
// that works by storage unit: the unit labels of each storage unit of a lot, typed, weighed, in
// a standard series, from three GS1-128 scans or from the manufacturer's own label; the unit
// finalised; unit and storage-unit labels printed through the one label print. Every write goes
// through the storage-unit label rules.

#include "barcode/balanca_rotina.h"
#include "barcode/leitura_etiqueta_ua.h"
#include "barcode/recebimento/etiquetas_ua.h"
#include "barcode/recebimento/impressao_etiquetas_codebar.h"
#include "framework/db/row_set.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::barcode {

class TfrmCodeBarEtiquetasPorUA : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCodeBarEtiquetasPorUA(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCodeBarEtiquetasPorUA() override;
    static QString Caption();

    // The lot of the branch (`item` > 0: that item's units only, as the conference opens it).
    void CarregaLote(const QString &lote, int filial, int item = 0);
    void PesquisaLote();
    // A unit label from the typed quantity and weight and the default dates, lot and tares.
    void AdicionaEtiqueta();
    void RemoveEtiqueta();
    void EmissaoPadrao();
    void CapturaPeso();
    void ImprimeEtiquetasUF();
    void ImprimeEtiquetasUA();
    // The current unit's "Finaliza UA" turned to Sim (true) or Não.
    void FinalizaUA(bool finaliza);
    // One scan of the GS1-128 panel (Enter in its field).
    void ProcessaLeituraGS1(const QString &leitura);
    void LimpaGS1();
    // The manufacturer's label of the custom panel (Enter in "Leitura"), its "Salvar", "Limpar".
    void ProcessaLeituraCustom(const QString &leitura);
    void SalvaCustom();
    void LimpaCustom();

    ProcessoLeituraUA processo() const { return processo_; }
    QString unidadeAtual() const;

    SaidaEtiquetaCodeBar saida;
    FabricaBalancaSerial fabricaBalanca;
    std::function<void(int ms)> pausa;

    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QRadioButton *rbImpressao = nullptr;
    QRadioButton *rbReimpressao = nullptr;
    QPushButton *btnVoltarConferencia = nullptr;
    QWidget *pnlProcessoGs1 = nullptr; // "Processo": "GS1" / "Normal"
    QRadioButton *rbProcessoGs1 = nullptr;
    QWidget *pnlProcessoCustom = nullptr; // "Processo": "Personalizado" / "Normal"
    QRadioButton *rbProcessoCustom = nullptr;
    QTableWidget *grdUAs = nullptr;
    QGroupBox *gbTara = nullptr;
    QDateEdit *dtpFabPadrao = nullptr;
    QDateEdit *dtpValPadrao = nullptr;
    QLineEdit *edtLoteFornecedor = nullptr;
    QDoubleSpinBox *edtTaraEmb = nullptr;
    QDoubleSpinBox *edtTaraEmbInt = nullptr;
    QDoubleSpinBox *edtQtd = nullptr;
    QDoubleSpinBox *edtPeso = nullptr;
    QGroupBox *pnlGs1 = nullptr;
    QLineEdit *edtGs1Leitura = nullptr;
    std::array<QLineEdit *, 3> edtGs1Caixas{};
    QPushButton *btnLimpaGs1 = nullptr;
    QGroupBox *pnlCustom = nullptr;
    QLineEdit *edtCustomLeitura = nullptr;
    QLineEdit *edtCustomLote = nullptr;
    QLineEdit *edtCustomQtd = nullptr;
    QLineEdit *edtCustomPesoBruto = nullptr;
    QDateEdit *dtCustomFabric = nullptr;
    QDateEdit *dtCustomValid = nullptr;
    QLineEdit *edtCustomIdProduto = nullptr;
    QPushButton *btnSalvarCustom = nullptr;
    QPushButton *btnLimparCustom = nullptr;
    QGroupBox *gbUFs = nullptr;
    QTableWidget *grdUFs = nullptr;
    QGroupBox *gbEmissao = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnEmissaoPadrao = nullptr;
    QPushButton *btnCapPeso = nullptr;
    QRadioButton *rbIndividualSim = nullptr;
    QRadioButton *rbIndividualNao = nullptr;
    QPushButton *btnImpEtiqUF = nullptr;
    QPushButton *btnImpEtiqUA = nullptr;

Q_SIGNALS:
    void voltarConferencia(const QString &lote, int filial);

private:
    QWidget *montaLote();
    QWidget *montaTara();
    QWidget *montaGs1();
    QWidget *montaCustom();
    QWidget *montaBotoes();
    void recarregaUAs(const QString &manter = {});
    void uaMudou();
    void recarregaUFs();
    void ajustaProcesso();
    void modoMudou();
    bool recusaFinalizada();
    std::optional<UnidadeArmazenamento> unidade() const;
    QString etiquetaUFAtual() const;
    bool grava(const EtiquetaDigitada &e, const std::optional<LeituraGs1UF> &gs1 = std::nullopt,
               const std::optional<LeituraCustomUF> &custom = std::nullopt);
    void imprime(const QString &tipo, const QString &atual, bool individual, const QList<int> &itens);
    double leituraBalanca();
    void salvaGs1();
    QDate validadeProduto(const QDate &fabricacao) const;

    db::Database &db_;
    QString lote_;
    int filial_ = 0;
    int item_ = 0;
    ParametrosEtiquetasUA params_;
    db::RowSet uas_;
    db::RowSet ufs_;
    ProcessoLeituraUA processo_ = ProcessoLeituraUA::Normal;
    bool balancaPreparada_ = false;
    std::optional<BalancaCadastrada> balancaCadastrada_;
    std::unique_ptr<ScaleDriver> balanca_;
};

} // namespace tarvo::barcode
