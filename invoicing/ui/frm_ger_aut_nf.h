#pragma once

// ":: Emissão Automática de Notas Fiscais ::": lists the finalised orders without invoice of a
// period (or of a typing batch, from batch closing), moves the ones to invoice into the lower
// list and invoices them one by one with the transport data they share. The rules are
// invoicing/emissao_automatica.h; the window keeps the two lists and shows progress.

#include "invoicing/emissao_automatica.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QPlainTextEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmGerAutNF : public QWidget {
    Q_OBJECT
public:
    TfrmGerAutNF(db::Database &db, int company, QWidget *parent = nullptr);
    ~TfrmGerAutNF() override;

    // Adds the orders of a batch query to the found list (batch closing).
    void CarregaPedidosLote(const db::RowSet &pedidos);
    // Opened from batch closing: no search, the batch's tab, lists in delivery sequence.
    void ModoLote(int codLote);
    // Invoicing straight from batch closing: the orders cannot be taken out again.
    void ModoDiretoLote();

    void btnPesquisarClick();
    void btnAdicionarClick();
    void btnRetirarClick();
    void btnIncluiTodosClick();
    void btnRetiraTodosClick();
    void btnGerarClick();
    void chkSemFreteClick();

    const std::vector<PedidoEncontradoNF> &Encontrados() const { return encontrados_; }
    const std::vector<PedidoGerarNF> &AGerar() const { return aGerar_; }

    QTabWidget *pgcPesquisa = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QComboBox *cmbFilialPedido = nullptr;
    QLabel *lblNumero = nullptr;
    QLineEdit *edtNumero = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QTableWidget *grdGerar = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRetirar = nullptr;
    QPushButton *btnIncluiTodos = nullptr;
    QPushButton *btnRetiraTodos = nullptr;
    QLabel *lblFilialNF = nullptr;
    QComboBox *cmbFilialNF = nullptr;
    QLabel *lblTratamento = nullptr;
    QComboBox *cmbTratamento = nullptr;
    QLineEdit *edtCfop = nullptr;
    QDateEdit *dtpSaida = nullptr;
    QLineEdit *edtHoraSaida = nullptr;
    QCheckBox *chkSemFrete = nullptr;
    QComboBox *cmbFrete = nullptr;
    QComboBox *cmbTransportadora = nullptr;
    QPushButton *btnConsTransp = nullptr;
    QLineEdit *edtPlaca = nullptr;
    QLineEdit *edtUfTransp = nullptr;
    QLineEdit *edtCnpjTransp = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QLineEdit *edtEspecie = nullptr;
    QLineEdit *edtMarca = nullptr;
    QLineEdit *edtNumeroVol = nullptr;
    QPlainTextEdit *mmoObs = nullptr;
    QCheckBox *chkAlterarVolumes = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaGrades();
    void ordena();
    int filialDoCombo(const QComboBox *combo) const;
    void mostraTransportadora();
    void montaPesquisa();
    void criaGrades();
    QGroupBox *montaParametros();
    void montaLayout(QGroupBox *grupo);
    void carregaListas();
    void ligaAcoes();
    bool adicionaAtual(bool &parar, bool *jaEmitida = nullptr);

    db::Database &db_;
    int company_;
    ParametrosEmissaoNF par_;
    std::vector<PedidoEncontradoNF> encontrados_;
    std::vector<PedidoGerarNF> aGerar_;
    bool porSequencia_ = false;
    bool mostrado_ = false;
};

} // namespace tarvo::invoicing
