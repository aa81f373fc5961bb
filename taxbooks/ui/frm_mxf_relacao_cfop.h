#pragma once

// ":: Relação Mix Fiscal x CFOP ::": the company's scenario relation rows; saving a new branch
// creates its integration objects and deleting the row removes them (taxbooks/
// mix_fiscal_relacao.h holds the rules).

#include "taxbooks/mix_fiscal_relacao.h"

#include <QWidget>

#include <array>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmMXFRelacaoCFOP : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMXFRelacaoCFOP(QWidget *parent = nullptr);
    explicit TfrmMXFRelacaoCFOP(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Relação Mix Fiscal x CFOP ::"

    void FormShow();
    void actNovoExecute();
    void actAlterarExecute();
    bool actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    bool ValidaFilial();
    const QList<RelacaoMXF> &lista() const { return lista_; }

    QTabWidget *pgcPrincipal = nullptr;
    QTableWidget *grdRelacao = nullptr;
    QComboBox *dblckFilial = nullptr;
    QTabWidget *pgcCenarios = nullptr;
    // Per scenario, in CenariosMXF order: the CFOP and description drop-downs and the clear
    // button ("Limpar Filtro").
    std::array<QComboBox *, QtdCenariosMXF> cbbCFOP{};
    std::array<QComboBox *, QtdCenariosMXF> cbbDescricao{};
    std::array<QToolButton *, QtdCenariosMXF> btnLimpa{};
    std::array<QLineEdit *, 5> edtObjetos{};
    QPlainTextEdit *mmoAviso = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *criaDetalhe();
    QWidget *criaPaginaCenarios(bool simples);
    void carregaLista();
    void mostra(const RelacaoMXF &r);
    RelacaoMXF leCampos() const;
    void habilita(bool edicao);

    db::Database &db_;
    QList<RelacaoMXF> lista_;
    int FilialAnterior = 0;
    bool novo_ = false;
    bool porFilial_ = false;
    bool editando_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
