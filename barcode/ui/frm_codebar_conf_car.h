#pragma once

// ":: Conferência de Pedidos - Carregamento ::": the loading conference of an order batch, read
// order by order and product by product. TfrmCodeBarConfCarAbe confers open loads (a batch or
// loose orders; labels, scale, typed quantities, volume labels); TfrmCodeBarConfCarFat, its
// reduced twin, the invoiced orders of a closed batch, scanner-only when the branch says so.
// Readings, clearings and finishing go through barcode/expedicao's rules.

#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/expedicao/leitura_carga.h"
#include "logistics/impressao_etiquetas.h"
#include "sales/volumes_pedido.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::ui {
class GuardaLeitorCodigoBarras;
}

namespace tarvo::barcode {

// The session's user as the conference rules take him.
ConferenteCarga ConferenteAtual();

class TfrmCodeBarConfCar : public QDialog {
    Q_OBJECT
public:
    TfrmCodeBarConfCar(bool faturada, QWidget *parent);
    ~TfrmCodeBarConfCar() override;
    static QString Caption(); // ":: Conferência de Pedidos - Carregamento ::"

    // The batch typed in "Código".
    void PesquisaLote();
    // "Pesquisar pedidos" (loose orders of the open-load conference).
    void PesquisaPedidosAvulsos();
    // Enter in the reading box.
    void ProcessaLeitura();
    // Enter in the label box: the label check, then the reading box.
    void ConfereEtiqueta();
    // F12 on the products grid.
    void LimpaItem();
    // "Finaliza Carregamento".
    void FinalizaCarregamento();
    // "Etiquetas": the volume labels of the listed orders with volumes.
    void ImprimeEtiquetas();
    // The label search of the current product.
    void PesquisaEtiquetas();
    void TipoPesquisaAlterado();

    // Seams: the scale reading (weight in kg, 0 after its own message), the weight and volume
    // label outputs.
    std::function<double()> pesaBalanca;
    logistics::DestinosEtiqueta destinos;
    sales::SaidaEtiquetasVolume saidaVolumes;

    QRadioButton *rbLote = nullptr;
    QRadioButton *rbAvulsos = nullptr;
    QGroupBox *grpLote = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QPushButton *btnFinaliza = nullptr;
    QLabel *lblFinalizado = nullptr;
    QGroupBox *grpAvulsos = nullptr;
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QRadioButton *rbEmissao = nullptr;
    QRadioButton *rbEntrega = nullptr;
    QLineEdit *edtPedido = nullptr;
    QComboBox *cbItinerario = nullptr;
    QPushButton *btnPesqPedidos = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QTableWidget *grdProdutos = nullptr;
    QLineEdit *edtLeitura = nullptr;
    QLineEdit *edtEtiqueta = nullptr;
    QPushButton *btnPesqEtiqueta = nullptr;
    QPushButton *btnLimpaEtiqueta = nullptr;
    QLabel *lblUltimoProduto = nullptr;
    QLineEdit *edtUltimoCodigo = nullptr;
    QDoubleSpinBox *edtQuantidade = nullptr;
    QDoubleSpinBox *edtTara = nullptr;
    QDoubleSpinBox *edtPesoEmbalagem = nullptr;
    QLabel *lblEditaQtd = nullptr;
    QPushButton *btnEtiquetas = nullptr;

    bool carregamentoFinalizado() const { return finalizado_; }
    ui::GuardaLeitorCodigoBarras *guardaLeitor() const { return guarda_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montaTela();
    QWidget *montaLote();
    QWidget *montaAvulsos();
    QWidget *montaIndicadores();
    void leParametros();
    void fechaListas();
    void carregaPedidos(const db::RowSet &pedidos);
    void carregaProdutos();
    int pedidoAtual() const;
    int linhaProduto() const;
    QString produtoCampo(int linha, const QString &campo) const;
    double produtoValor(int linha, const QString &campo) const;
    void mostraUltima(const QString &descricao, const QString &codigo, bool erro);
    void recusaLeitura(const QString &mensagem);
    std::optional<double> quantidadeDaLeitura(int linha, const LeituraCarga &l);
    bool confereEtiquetaExigida(int linha);
    void depoisDaLeitura(int linha);
    QList<int> produtosDoPedido() const;
    void aplicaFinalizado();

    db::Database &db_;
    bool faturada_;
    bool finalizado_ = false;
    int loteAtual_ = 0;
    db::RowSet pedidos_;
    db::RowSet produtos_;
    QString ctrlSaldo_;
    QString habEtiqueta_;
    QString editaQtd_;
    QString qtdDigitada_;
    bool etiquetaConferida_ = false;
    int ultimoTipo_ = -1;
    ui::GuardaLeitorCodigoBarras *guarda_ = nullptr;
    QLabel *lblEtiqueta_ = nullptr;
};

class TfrmCodeBarConfCarAbe : public TfrmCodeBarConfCar {
    Q_OBJECT
public:
    explicit TfrmCodeBarConfCarAbe(QWidget *parent = nullptr) : TfrmCodeBarConfCar(false, parent) {}
};

class TfrmCodeBarConfCarFat : public TfrmCodeBarConfCar {
    Q_OBJECT
public:
    explicit TfrmCodeBarConfCarFat(QWidget *parent = nullptr) : TfrmCodeBarConfCar(true, parent) {}
};

} // namespace tarvo::barcode
