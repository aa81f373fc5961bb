#pragma once

// ":: Conferência de Descarga ::", the receiving window's third step: the lot's items counted or
// weighed pallet by pallet, every weighing (and its storage-unit label) through the conference
// rules, items marked finished, the lot finished, and the hand-over to the labels. Also opened
// on its own from the label issue window.

#include "barcode/balanca_rotina.h"
#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QGroupBox;

namespace tarvo::barcode {

class TfrmCodeBarConfDesc : public QWidget {
    Q_OBJECT
public:
    TfrmCodeBarConfDesc(db::Database &db, const QString &lote, int filial, QWidget *parent = nullptr);
    ~TfrmCodeBarConfDesc() override;
    static QString Caption(); // ":: Conferência de Descarga ::"

    // The items of the lot (built from its receipts at the first opening).
    void CarregaItens();
    int ItemAtual() const;
    // The current item's row of ItensConferencia, or -1.
    int LinhaAtual() const;
    const db::RowSet &Itens() const { return itens_; }
    const db::RowSet &Pesos() const { return pesos_; }

    void ProdutoDigitado();
    // The product lookup at top 0, left 10, not waited for; its choice fills the product.
    void PesquisaProduto();
    // "Det.Doc.": the item's supplier, invoice and series as typed, through the conference rules.
    void GravaDocumento();
    void Adicionar();
    void RetiraItem();
    void LimpaItem();
    void MarcaFinalizado(int linha, bool finalizado);
    void CapturaPeso();
    void Gravar();
    void ConferenciaPadrao();
    void EmissaoEtiquetas();
    void FinalizarLote();

    // The weights of the chosen pallet and forklift (0 none) and their names.
    double PesoPallet() const;
    double PesoEmpilhadeira() const;
    QString Pallet() const;
    QString Empilhadeira() const;

    // Makes the registered scale's driver (tests give a simulated scale); the settling pause.
    FabricaBalancaSerial fabricaBalanca;
    std::function<void(int ms)> pausa;

    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtLote = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRetiraItem = nullptr;
    QPushButton *btnLimpaItem = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdDocumento = nullptr;
    QGroupBox *grpConferencia = nullptr;
    QComboBox *cbPallet = nullptr;
    QComboBox *cbEmpilhadeira = nullptr;
    QPushButton *btnLimpaPallet = nullptr;
    QPushButton *btnLimpaEmpilhadeira = nullptr;
    QDoubleSpinBox *edtTara = nullptr;
    QDoubleSpinBox *edtPacotes = nullptr;
    QDoubleSpinBox *edtEmbalagem = nullptr;
    QDoubleSpinBox *edtPesoBruto = nullptr;
    QDoubleSpinBox *edtQtd = nullptr;
    QComboBox *cbCapturado = nullptr; // hidden: "Não"/"Sim"
    QPushButton *btnGravar = nullptr;
    QTableWidget *grdPesos = nullptr;
    QPushButton *btnEmissaoEtiquetas = nullptr;
    QPushButton *btnFinalizarLote = nullptr;
    QPushButton *btnConfPadrao = nullptr;
    QPushButton *btnCapturaPeso = nullptr;

Q_SIGNALS:
    // The labels of the lot go on: the host docks the label window of the branch's kind.
    void emissaoEtiquetas(const QString &lote, int filial, int item);

protected:
    bool event(QEvent *e) override;

private Q_SLOTS:
    void produtoEscolhido(int codProd);

private:
    QWidget *montaTopo();
    QWidget *montaConferencia();
    void itemMudou();
    void carregaTaras();
    void recalculaBruto();
    void pacotesSaiu();
    void qtdSaiu();
    void brutoSaiu();
    void taraMudou(bool escolha);
    bool pesoCapturadoFica();
    void limpaEntradas();
    double leituraBalanca();
    QString recusaItem(bool limpeza) const;
    void mostraFalha(const QString &texto);
    void recarregaMantendo();

    db::Database &db_;
    QString lote_;
    int filial_ = 0;
    db::RowSet itens_;
    db::RowSet pesos_;
    QString manter_; // "", "S" or "N": the answer to keeping a captured weight
    QString unidDigitada_;
    bool carregando_ = false;
    bool balancaPreparada_ = false;
    std::optional<BalancaCadastrada> balancaCadastrada_;
    std::unique_ptr<ScaleDriver> balanca_;
};

} // namespace tarvo::barcode
