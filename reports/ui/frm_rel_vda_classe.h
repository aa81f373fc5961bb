#pragma once

// "::  Classe de Produtos ::" and its two descendants ":: Vendas por Cidades ::" and
// ":: Vendas por Fabricantes ::": the period's sales and margins per product class, customer
// city or manufacturer, per group or per product of each group.

#include "reports/group_sales.h"
#include "reports/ui/frm_relatorio_vendas.h"
#include "reports/ui/opcoes_relatorio.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TfrmRelVdaClasse : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmRelVdaClasse(QWidget *parent = nullptr);
    explicit TfrmRelVdaClasse(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    // The cost mode of a run, from "Custo" and the period.
    ModoCusto Custo() const;
    // The city and manufacturer routines' arguments.
    VendasGrupo_Args Argumentos() const;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QLabel *lblClasse = nullptr;
    QComboBox *dblckClasse = nullptr; // empty: every class (manufacturer)
    TRyCheckCombo *cxckhbxCidade = nullptr; // the city form's, in the class lookup's place
    TOpcoesRelatorio *wwrdgTipoData = nullptr;
    TOpcoesRelatorio *wwrdgRel = nullptr;
    TOpcoesRelatorio *wwrdgBaseCalculo = nullptr;
    QCheckBox *chkBonificacao = nullptr;
    QCheckBox *chkDevolucao = nullptr;

protected:
    TfrmRelVdaClasse(db::Database &db, GrupoVendas grupo, const QString &objectName,
                     const QString &caption, const QString &unit, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaFiltros();
    void filialMudou();
    bool imprime();
    db::RowSet grupos(bool analitico, db::RowSet &produtos) const;
    CabecalhoVendasGrupo cabecalho() const;

    GrupoVendas grupo_;
};

class TfrmRelVdaCidades : public TfrmRelVdaClasse {
    Q_OBJECT
public:
    explicit TfrmRelVdaCidades(QWidget *parent = nullptr);
    explicit TfrmRelVdaCidades(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
};

class TfrmRelVdaFabricante : public TfrmRelVdaClasse {
    Q_OBJECT
public:
    explicit TfrmRelVdaFabricante(QWidget *parent = nullptr);
    explicit TfrmRelVdaFabricante(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
};

} // namespace tarvo::reports
