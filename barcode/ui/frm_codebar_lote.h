#pragma once

// ":: Lote - ZodeZev i|||ii|||i||i||| ::", the receiving window's first step: a new lot composed
// from the supplier's purchase orders (with the supplier's invoice, copies for another document,
// documents without order), or an open lot reopened. "Avançar" writes the lot through the lot
// rules and hands over to the next step.

#include "barcode/lote_recebimento.h"
#include "framework/db/dataset.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QGroupBox;

namespace tarvo::barcode {

class TfrmCodeBarLote : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCodeBarLote(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCodeBarLote() override;
    static QString Caption();

    // The confirmed branch (0 none) and the lot written or chosen.
    int FilialRecebimento() const { return filial_; }
    QString LoteRecebimento() const { return lote_; }

    void ConfirmaFilial();
    void AlteraFilial();
    void ConfirmaFornecedor();
    void PesquisaPedidos();
    void AdicionaPedido();
    void RemovePedido();
    void CopiaPedido();
    void DocumentoSemPedido();
    void Avancar();
    void PesquisaLote();
    void ContinuarRecebimento();

    QComboBox *cbFilial = nullptr;
    QPushButton *btnConfirmaFilial = nullptr;
    QPushButton *btnAlteraFilial = nullptr;
    QRadioButton *rbNovoLote = nullptr;
    QRadioButton *rbLoteAberto = nullptr;
    QGroupBox *pnlFornecedor = nullptr;
    QGroupBox *pnlLoteAberto = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QLabel *lblFornecedor = nullptr;
    QPushButton *btnPesqFornecedor = nullptr;
    QPushButton *btnConfirmaFornecedor = nullptr;
    QPushButton *btnAlteraFornecedor = nullptr;
    QLineEdit *edtPedido = nullptr;
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QPushButton *btnAdiciona = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnCopia = nullptr;
    QPushButton *btnSemPedido = nullptr;
    QTableWidget *grdComposicao = nullptr;
    QPushButton *btnAvancar = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QTableWidget *grdRecebimentos = nullptr;
    QPushButton *btnContinuar = nullptr;

Q_SIGNALS:
    // The lot is written or chosen: the receiving goes on with it.
    void avancou(const QString &lote, int filial);

private:
    QWidget *montaFornecedor();
    QWidget *montaLoteAberto();
    void aplicaProcesso();
    void composicaoMudou();
    QList<DocumentoLote> composicao() const;
    void acrescentaComposicao(const DocumentoLote &d, int itens, double peso);
    int fornecedor() const;
    // The row's supplier: the one given, or another chosen in the lookup when the clerk asks.
    int fornecedorDaLinha(int padrao);

    db::Database &db_;
    db::Dataset fornecedores_;
    db::RowSet pedidos_;
    int filial_ = 0;
    bool fornecedorConfirmado_ = false;
    QString lote_;
};

} // namespace tarvo::barcode
