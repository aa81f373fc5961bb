#pragma once

// ":: Necessidades ::": a production plan's products to produce, its semi-finished products and
// the inputs they need against the branch stock. A plan opened for the first time gets its
// header and its needs generated at once; "Atualizar" regenerates after asking.

#include "production/necessidades_producao.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::production {

class TfrmPCPNecessidades : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPCPNecessidades(QWidget *parent = nullptr);

    static QString Caption(); // ":: Necessidades ::"

    // The plan search, then UsaPlano with its choice (cleared fields when none).
    void btnPesqPlanoProdClick();
    // Loads the company's plan: its header (generating the needs of a new one) and the lists.
    void UsaPlano(int codPlano);
    void btnGerarNecessidadesClick();
    void actImprimirExecute();
    void OrdenaItensAProduzir();
    void OrdenaInsumos();

    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtParam = nullptr;
    QLineEdit *edtPlanoVendas = nullptr;
    QLineEdit *edtCodPlanoProd = nullptr;
    QLineEdit *edtDescPlanoProd = nullptr;
    QLineEdit *edtCodNeces = nullptr;
    QLineEdit *edtDataIni = nullptr;
    QLineEdit *edtDataFim = nullptr;
    QPushButton *btnPesqPlanoProd = nullptr;
    QPushButton *btnGerarNecessidades = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdSemiAcabados = nullptr;
    QTableWidget *grdInsumos = nullptr;
    QList<QRadioButton *> rdgOrdemItens;   // Descrição, Código, Quantidade
    QList<QRadioButton *> rdgOrdemInsumos; // Descrição, Código, Qtd Necessária, Necessidade
    QComboBox *cbbOrdemItens = nullptr;
    QComboBox *cbbOrdemInsumos = nullptr;

private:
    void montaTela();
    void limpaCabecalho();
    void mostraCabecalho();
    void carregaListas();
    bool gera();
    void mostraItens();
    void mostraSemiAcabados();
    void mostraInsumos();

    std::optional<CabecalhoNecessidade> cab_;
    QString nomeFilial_;
    QList<ItemAProduzir> itens_;
    QList<SemiAcabado> semi_;
    QList<InsumoNecessario> insumos_;
};

} // namespace tarvo::production
