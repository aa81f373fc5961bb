#pragma once

// The production analysis windows: production and loss evolution of a post in a year (a grid of
// twelve months and a line per product) and the loss statistics (a grid, paged bars and a pie).
// The charts on screen and in print come from the same builders.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_rel.h"
#include "production/analises_producao.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TrptrelPCPEvolucao : public TfrmTempRel {
    Q_OBJECT
public:
    TrptrelPCPEvolucao(EvolucaoPcp tipo, const QString &objeto, QWidget *parent);

    // The post's year read again; without a post nothing (the production member asks for it
    // when the year changes).
    void PesquisaEvolucao();
    void UsaPosto(int codPosto, const QString &descricao);
    void PesquisaPosto();
    // "Expandir Gráfico" / "Retrair Gráfico".
    void ExpandeGrafico();
    bool actImprimirExecute() override;
    const db::RowSet &Linhas() const { return linhas_; }

    QLineEdit *edtCodPosto = nullptr;
    QLineEdit *edtDescPosto = nullptr;
    QPushButton *btnPesqPosto = nullptr;
    QSpinBox *spnAno = nullptr;
    QRadioButton *rdbElaborados = nullptr; // loss member only
    QRadioButton *rdbInsumos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdEvolucao = nullptr;
    QChartView *grafico = nullptr;
    QPushButton *btnExpandir = nullptr;

private:
    void mostraLinhas();
    db::Database &db_;
    EvolucaoPcp tipo_;
    db::RowSet linhas_;
    int modExb_ = 0;
};

class TrptrelPCPEvolProd : public TrptrelPCPEvolucao {
    Q_OBJECT
public:
    explicit TrptrelPCPEvolProd(QWidget *parent = nullptr);
};

class TrptrelPCPEvolPerda : public TrptrelPCPEvolucao {
    Q_OBJECT
public:
    explicit TrptrelPCPEvolPerda(QWidget *parent = nullptr);
};

class TrptrelPCPEstPerda : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPEstPerda(QWidget *parent = nullptr);

    // Runs only with a plan chosen or "Utilizar data" checked.
    void PesquisaEstatisticasPerda();
    void UsaPlano(int codPlano, const QString &descricao);
    void UsaPosto(int codPosto, const QString &descricao);
    // The bar chart's page moved by `passo` within the pages.
    void MudaPagina(int passo);
    void MontaGraficos();
    void ExpandeGrafico();
    bool actImprimirExecute() override;
    const db::RowSet &Linhas() const { return linhas_; }
    int Pagina() const { return pagina_; }

    QLineEdit *edtCodPlano = nullptr;
    QLineEdit *edtDescPlano = nullptr;
    QPushButton *btnPesqPlano = nullptr;
    QPushButton *btnLimpaPlano = nullptr;
    QLineEdit *edtCodPosto = nullptr;
    QLineEdit *edtDescPosto = nullptr;
    QPushButton *btnPesqPosto = nullptr;
    QPushButton *btnLimpaPosto = nullptr;
    QDateEdit *dtIni = nullptr;
    QDateEdit *dtFim = nullptr;
    QCheckBox *ckbUtilizarData = nullptr;
    QRadioButton *rdbAscendente = nullptr;
    QRadioButton *rdbDecrescente = nullptr;
    QCheckBox *ckbOrdenaPosto = nullptr;
    QRadioButton *rdbOrdemProduto = nullptr;
    QRadioButton *rdbOrdemPosto = nullptr;
    QRadioButton *rdbElaborados = nullptr;
    QRadioButton *rdbInsumos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdPerdas = nullptr;
    QComboBox *cmbProduto = nullptr;
    QSpinBox *spnPorPagina = nullptr;
    QToolButton *btnPaginaAnterior = nullptr;
    QToolButton *btnProximaPagina = nullptr;
    QLabel *lblPaginas = nullptr;
    QChartView *graficoBarras = nullptr;
    QChartView *graficoPizza = nullptr;
    QPushButton *btnExpandir = nullptr;

private:
    db::Database &db_;
    db::RowSet linhas_;
    int codPlano_ = 0;
    int codPosto_ = 0;
    int pagina_ = 1;
    int expansao_ = 0;
};

class TrptrelPCPPlanoXProduzido : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPPlanoXProduzido(QWidget *parent = nullptr);

    void Pesquisar();
    // The plan search clears plan and post first.
    void PesquisaPlano();
    void PesquisaPosto();
    void UsaPlano(int codPlano, const QString &descricao);
    void UsaPosto(int codPosto, const QString &descricao);
    void MudaPagina(int passo);
    void MontaGraficos();
    void ExpandeGrafico();
    bool actImprimirExecute() override;
    const db::RowSet &Linhas() const { return linhas_; }

    QLineEdit *edtCodPlano = nullptr;
    QLineEdit *edtDescPlano = nullptr;
    QPushButton *btnPesqPlano = nullptr;
    QPushButton *btnLimpaPlano = nullptr;
    QLineEdit *edtCodPosto = nullptr;
    QLineEdit *edtDescPosto = nullptr;
    QPushButton *btnPesqPosto = nullptr;
    QPushButton *btnLimpaPosto = nullptr;
    QDateEdit *dtIni = nullptr;
    QDateEdit *dtFim = nullptr;
    QCheckBox *ckbUtilizarData = nullptr;
    QRadioButton *rdbAtingido = nullptr;
    QRadioButton *rdbQuantidade = nullptr;
    QRadioButton *rdbAscendente = nullptr;
    QRadioButton *rdbDecrescente = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdPlano = nullptr;
    QComboBox *cmbPlano = nullptr;
    QSpinBox *spnPorPagina = nullptr;
    QToolButton *btnPaginaAnterior = nullptr;
    QToolButton *btnProximaPagina = nullptr;
    QLabel *lblPaginas = nullptr;
    QChartView *graficoProdutos = nullptr;
    QChartView *graficoPizza = nullptr;
    QChartView *graficoTotal = nullptr;
    QChartView *graficoPizzaTotal = nullptr;
    QPushButton *btnExpandir = nullptr;

private:
    void mostraLinhas();
    db::Database &db_;
    db::RowSet linhas_;
    int codPlano_ = 0;
    int codPosto_ = 0;
    int pagina_ = 1;
};

} // namespace tarvo::production
