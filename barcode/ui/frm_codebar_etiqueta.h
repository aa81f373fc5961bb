#pragma once

// ":: ZodeZev - Emissão de Etiquetas ::", the receiving window's label step: the unit labels of a
// lot's finished items, added by hand, from the scale or in a standard series, printed (the
// first print enters the goods into stock) or reprinted through the one label print. Every
// change goes through the label rules.

#include "barcode/balanca_rotina.h"
#include "barcode/recebimento/impressao_etiquetas_codebar.h"
#include "barcode/ui/frm_cons_lote_valid_lanc.h"
#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>
#include <memory>

class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::barcode {

class TfrmCodeBarEtiqueta : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCodeBarEtiqueta(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCodeBarEtiqueta() override;
    static QString Caption();

    // Opens the lot of the branch and its first item.
    void CarregaLote(const QString &lote, int filial);
    void CarregaEtiquetasItem();
    void PesquisaLote();
    // A new row in the label grid, typed in place; Enter or leaving the row saves it (and an
    // edited row), Esc drops it.
    void AdicionaEtiqueta();
    // The typed row through the label rules; false (and the row kept) when refused.
    bool GravaEtiquetaPendente();
    void CancelaEtiquetaPendente();
    void RemoveEtiqueta();
    void EmissaoPadrao();
    void ImprimeEtiquetasGrade();
    void CapturaPeso();
    // "Consulta Lote Validade": the dialog, then the lot chosen taken into the new label's data.
    void ConsultaLoteValidade();
    // A lot of the item's product gives its dates and, up to 20 characters, its supplier lot.
    void AplicaLoteValidade(const TfrmConsLoteValidLanc::Escolha &lote);
    // A double click on an item of an open lot: the unloading conference of the lot, on its
    // own at top 25, left 0. Returns it (null when the lot is not open).
    QWidget *AbreConferencia();

    // Where the labels go (tests record them); the printer by default.
    SaidaEtiquetaCodeBar saida;
    // Makes the registered scale's serial driver (tests give a simulated scale).
    FabricaBalancaSerial fabricaBalanca;
    // The one-second settling pause of a reading (tests pass one that does not wait).
    std::function<void(int ms)> pausa;

    QLineEdit *edtLote = nullptr;
    QLineEdit *edtFilial = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QRadioButton *rbImpressao = nullptr;
    QRadioButton *rbReimpressao = nullptr;
    QRadioButton *rbIndividualSim = nullptr;
    QRadioButton *rbIndividualNao = nullptr;
    QDoubleSpinBox *edtTaraEmb = nullptr;
    QDoubleSpinBox *edtTaraEmbInt = nullptr;
    QDateEdit *dtpFabPadrao = nullptr;
    QDateEdit *dtpValPadrao = nullptr;
    QLineEdit *edtLoteFornecedor = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdEtiquetas = nullptr;
    QPushButton *btnNovaEtiq = nullptr;
    QPushButton *btnDelEtiq = nullptr;
    QPushButton *btnEmiPadrao = nullptr;
    QPushButton *btnImpEtiq = nullptr;
    QPushButton *btnCapPeso = nullptr;
    QPushButton *btnVoltarConferencia = nullptr; // shown when docked from the conference

Q_SIGNALS:
    void voltarConferencia(const QString &lote, int filial);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *montaCabecalho();
    QWidget *montaBotoes();
    void itemMudou();
    void modoMudou();
    int itemAtual() const;
    QString etiquetaAtual() const;
    void imprime(const QString &atual, bool individual);
    double leituraBalanca();
    void preencheEtiquetas();
    void preparaLinhaEtiqueta(int r, const QVariant &fabricacao, const QVariant &validade, double qtd, double peso);
    static int colunaEtiqueta(const QString &campo);
    QVariant celulaEtiqueta(int r, const QString &campo) const;
    void recarregaItens();

    db::Database &db_;
    QString lote_;
    int filial_ = 0;
    db::RowSet itens_;
    db::RowSet etiquetas_;
    int linhaPendente_ = -1;   // the label row typed and not saved yet
    bool novaPendente_ = false; // that row is a new label
    // The window's scale, looked up and configured at the first capture; none: the P05 route.
    bool balancaPreparada_ = false;
    std::optional<BalancaCadastrada> balancaCadastrada_;
    std::unique_ptr<ScaleDriver> balanca_;
};

} // namespace tarvo::barcode
