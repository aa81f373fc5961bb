#pragma once

// The label reports of the bar-code menu: "Etiquetas por Validade", "Etiquetas por Clientes" and
// "Etiquetas Emitidas X Peso Conf.". Each filter window runs its selection and shows a printed
// report or a pivot window over the rows, whose grid exports to a workbook.

#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::report {
class PivotGrid;
class PivotModel;
}

namespace tarvo::barcode {

// The pivot windows over a report's rows.
class GradeEtiquetasCodeBar : public QWidget {
    Q_OBJECT
public:
    GradeEtiquetasCodeBar(const QString &classe, const QString &titulo, report::PivotModel modelo,
                          db::RowSet linhas, QWidget *parent = nullptr);
    // "Exportar": asks, lets the user choose the file, writes the grid as it is shown.
    void Exportar();

    // The file chosen (tests give one); a save dialog by default. Empty: nothing written.
    std::function<QString()> escolheArquivo;

    report::PivotGrid *grade = nullptr;
    QPushButton *btnExportar = nullptr;
};

// The pivot window of "Etiquetas por Validade" and of "Etiquetas por Clientes" (with the box
// number as a row field when `numCaixa`).
GradeEtiquetasCodeBar *NovaGradeEtiquetasValidade(db::RowSet linhas, QWidget *parent = nullptr);
GradeEtiquetasCodeBar *NovaGradeEtiquetasCliente(db::RowSet linhas, bool numCaixa, QWidget *parent = nullptr);

// What the three filter windows share: branch, period, lot, product and a supplier or customer.
class FiltroEtiquetasCodeBar : public TfrmTempRel {
    Q_OBJECT
public:
    FiltroEtiquetasCodeBar(db::Database &db, const QString &classe, const QString &titulo, bool cliente,
                           QWidget *parent);

    bool actImprimirExecute() override;

    // Where a printed report goes (the preview by default) and where a pivot window is shown.
    std::function<void(const report::Document &)> mostraRelatorio;
    std::function<void(GradeEtiquetasCodeBar *)> mostraGrade;
    // Runs the supplier lookup (tests work it); modal by default.
    std::function<void(QDialog &)> executaPesquisa;

    QComboBox *cbFilial = nullptr;
    QLineEdit *edtParceiro = nullptr; // supplier or customer code
    QLineEdit *edtNomeParceiro = nullptr;
    QPushButton *btnPesqParceiro = nullptr; // the supplier or customer lookup
    // The customer lookup, made once and shown without waiting; the customer chosen there is
    // taken at the window's next activation.
    QWidget *consultaCliente = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QLineEdit *edtProduto = nullptr;
    QPushButton *btnPesqProduto = nullptr;
    QLineEdit *edtDescProduto = nullptr;

    int Filial() const;
    QDate DataInicial() const;
    QDate DataFinal() const;

protected:
    bool event(QEvent *e) override;
    // Runs the selection and makes the output; throws on failure.
    virtual void gera() = 0;
    QWidget *opcoes() const { return opcoes_; }
    // A group of exclusive choices, the first chosen.
    QList<QRadioButton *> escolhas(const QString &titulo, const QStringList &textos);

    db::Database &db_;
    QString titulo_;

private Q_SLOTS:
    void produtoEscolhido(int codProd);

private:
    void pesquisaFornecedor();
    void pesquisaCliente();
    void parceiroDigitado();
    void produtoDigitado();
    bool cliente_;
    QWidget *opcoes_ = nullptr;
    db::Dataset fornecedores_;
    int clienteTomado_ = 0;
};

class TrptrelCodeBarEtiqVal : public FiltroEtiquetasCodeBar {
    Q_OBJECT
public:
    explicit TrptrelCodeBarEtiqVal(QWidget *parent = nullptr);
    TrptrelCodeBarEtiqVal(db::Database &db, QWidget *parent);
    static QString Caption(); // ":: Etiquetas por Validade ::"

    QList<QRadioButton *> rbVisualizacao; // Grid, Relatório
    QList<QRadioButton *> rbTipo;         // Sintético, Analítico
    QList<QRadioButton *> rbAgrupamento;  // Fornecedor, Produto, Data

protected:
    void gera() override;

private:
    void opcoesMudaram();
};

class TrptrelCodeBarEtiqCli : public FiltroEtiquetasCodeBar {
    Q_OBJECT
public:
    explicit TrptrelCodeBarEtiqCli(QWidget *parent = nullptr);
    TrptrelCodeBarEtiqCli(db::Database &db, QWidget *parent);
    static QString Caption(); // ":: Etiquetas por Clientes ::"

    QLineEdit *edtPedido = nullptr;
    QLineEdit *edtRomaneio = nullptr;
    QLineEdit *edtEtiqueta = nullptr;
    QLineEdit *edtLoteForn = nullptr;
    QList<QRadioButton *> rbVisualizacao; // Relatório, Grid.
    QList<QRadioButton *> rbDetalha;      // Não, Sim
    QList<QRadioButton *> rbTipoData;     // Pedido, Entrega

protected:
    void gera() override;
};

class TrptrelCodeBarEtiqPesoConf : public FiltroEtiquetasCodeBar {
    Q_OBJECT
public:
    explicit TrptrelCodeBarEtiqPesoConf(QWidget *parent = nullptr);
    TrptrelCodeBarEtiqPesoConf(db::Database &db, QWidget *parent);
    static QString Caption(); // ":: Etiquetas Emitidas X Peso Conf. ::"

    QLineEdit *edtLoteForn = nullptr;
    QList<QRadioButton *> rbSituacao; // Todos, Fechados, Abertos
    QList<QRadioButton *> rbAnalise;  // Geral, Dif.Qtd. Conf., Dif.Peso. Conf., Dif.Qtd.Conf. X Ped.Compra

protected:
    void gera() override;
};

} // namespace tarvo::barcode
