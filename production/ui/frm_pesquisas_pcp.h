#pragma once

// The production searches, modal, on the search template: each lists its statement's rows
// (production/pesquisas_pcp.h) as the text is typed, closes on Enter or a double click on a row,
// and leaves the row then current as the choice.

#include "framework/ui/frm_temp_pesq.h"
#include "production/pesquisas_pcp.h"

#include <QVariantMap>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TfrmPesquisaPcp : public TfrmTempPesq {
    Q_OBJECT
public:
    TfrmPesquisaPcp(db::Database &db, const QString &classe, const QString &caption,
                    const QStringList &opcoes, QWidget *parent);

    QCheckBox *ckbPorSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;

    // Runs the search; a failure shows its message with the search's own text.
    void Pesquisa();
    // The current row when the window closed with rows listed and a choice stands; empty else.
    QVariantMap Escolhido() const;

protected:
    virtual ConsultaPcp consulta() const = 0;
    virtual QString erroPesquisa() const;
    // The grid's columns: field → title; the others are hidden.
    virtual QList<std::pair<QString, QString>> colunas() const = 0;
    void actLocalizarExecute() override { Pesquisa(); }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    TextoPesquisa texto() const;
    // Adds two date fields after the text, shown in its place for a period search.
    void criaDatas(QDateEdit *&de, QDateEdit *&ate);
    // The text takes digits only while the first choice ("Código") is chosen.
    void codigoSoDigitos();

    db::Database &db_;
    bool descartaEscolha_ = false;
};

// ":: PCP - Pesquisa Posto / Máquina ::": the posts of the branch chosen in the branch list.
class TfrmPesqCadPostoMaq : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    TfrmPesqCadPostoMaq(db::Database &db, int filial, QWidget *parent = nullptr);

protected:
    ConsultaPcp consulta() const override;
    QList<std::pair<QString, QString>> colunas() const override;
    void actLocalizarExecute() override;

private:
    int filial_;
    bool exato_ = false;
};

// ":: PCP - Pesquisa Posto de Trabalho ::"; "Fechar" sets CodPlanoFiltro to 0.
class TfrmPCPPesqPT : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    explicit TfrmPCPPesqPT(db::Database &db, QWidget *parent = nullptr);
    int CodPlanoFiltro = 0;

protected:
    ConsultaPcp consulta() const override;
    QString erroPesquisa() const override;
    QList<std::pair<QString, QString>> colunas() const override;
};

// ":: Pesquisar Plano de Produção ::".
class TfrmPCPPesqPlanoProd : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    explicit TfrmPCPPesqPlanoProd(db::Database &db, QWidget *parent = nullptr);
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;

protected:
    ConsultaPcp consulta() const override;
    QList<std::pair<QString, QString>> colunas() const override;
};

// ":: PCP - Pesquisa Produto por Posto de Trabalho ::".
class TfrmPCPPesqProdPosto : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    explicit TfrmPCPPesqProdPosto(db::Database &db, QWidget *parent = nullptr);
    QString CodPlanoFiltro;
    QString FiltraPorPlano;

protected:
    ConsultaPcp consulta() const override;
    QString erroPesquisa() const override;
    QList<std::pair<QString, QString>> colunas() const override;
};

// ":: PCP - Pesquisa Produto para Plano de Vendas ::": rows ticked in SELECIONA are the choice,
// handed over by "Adicionar selecionados"; the goods groups and classes ticked narrow the list
// unless "Todos os registros" is ticked.
class TfrmPCPPesqProdPlanoVendas : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    explicit TfrmPCPPesqProdPlanoVendas(db::Database &db, QWidget *parent = nullptr);
    bool DoApontamento = false;
    int CodPosto = 0;
    int CodPlanoProd = 0;
    // The codes of the ticked rows.
    QList<int> Selecionados() const;
    void MarcaLinha(int linha, bool marcada);
    // "Selecione ao menos um produto!" with none ticked; otherwise closes accepted.
    void AdicionarSelecionados();

    TRyCheckCombo *cbMercadoria = nullptr;
    TRyCheckCombo *cbClasse = nullptr;
    QToolButton *btnLimpaMercadoria = nullptr;
    QToolButton *btnLimpaClasse = nullptr;
    QCheckBox *ckbSelecionaTodos = nullptr;
    QPushButton *btnAdicionarSelecionados = nullptr;

protected:
    ConsultaPcp consulta() const override;
    QList<std::pair<QString, QString>> colunas() const override;

private:
    void montaFiltros();
    void habilitaFiltros();

    QList<int> marcados_;
    class Marcas;
    Marcas *marcas_ = nullptr;
};

// ":: Pesquisa Plano de Vendas ::".
class TfrmPCPPesqPlanoVendas : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    explicit TfrmPCPPesqPlanoVendas(db::Database &db, QWidget *parent = nullptr);
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;

protected:
    ConsultaPcp consulta() const override;
    QList<std::pair<QString, QString>> colunas() const override;
};

// ":: PCP - Pesquisa por Ordem de Produção ::"; "Fechar" chooses nothing.
class TfrmPCPPesqOP : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    explicit TfrmPCPPesqOP(db::Database &db, QWidget *parent = nullptr);
    int CodPosto = 0;
    QString MovestQtdPcp;
    QString QtdInsumosIgualOp;
    QLineEdit *edtInicio = nullptr;
    QLineEdit *edtFim = nullptr;

protected:
    ConsultaPcp consulta() const override;
    QString erroPesquisa() const override;
    QList<std::pair<QString, QString>> colunas() const override;
};

// ":: PCP - Pesquisa por Apontamento de Produção ::"; "Fechar" chooses nothing.
class TfrmPCPPesqAP : public TfrmPesquisaPcp {
    Q_OBJECT
public:
    explicit TfrmPCPPesqAP(db::Database &db, QWidget *parent = nullptr);

protected:
    ConsultaPcp consulta() const override;
    QString erroPesquisa() const override;
    QList<std::pair<QString, QString>> colunas() const override;
};

} // namespace tarvo::production
