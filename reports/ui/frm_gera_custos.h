#pragma once

// The industrial cost analysis (":: Análise de Custo Industrial ::"): a branch's month of
// formation documents by group, their months of spread corrected here and kept until
// Reprocessar writes them, and the cost table opened from the recomputed month.

#include "reports/custo_industrial.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmGeraCustos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeraCustos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmGeraCustos() override;

    void FormShow();
    void CarregaMes();
    void btnProcessarClick();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnReprocessarClick();
    // The cost table window of the month with the five switches; null when nothing is loaded.
    QWidget *btnGerarTabelaClick();
    // The months of the document at `linha` of the group shown, as typed in its cell.
    bool AlteraMesesRateio(int linha, int meses);
    bool alteracoesPendentes() const { return pendente_; }
    const QList<DocumentoCusto> &documentos() const { return documentos_; }

    QComboBox *cbbMesAno = nullptr;
    QComboBox *cbbFilial = nullptr;
    QPushButton *btnProcessar = nullptr;
    QCheckBox *ckbCustoBruto = nullptr;
    QCheckBox *ckbCustoLiquido = nullptr;
    QCheckBox *ckbCustoMedio = nullptr;
    QCheckBox *ckbUltimoPreco = nullptr;
    QCheckBox *ckbValoresUnitarios = nullptr;
    QTableWidget *grdGrupos = nullptr;
    QTableWidget *grdLancamentos = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnReprocessar = nullptr;
    QPushButton *btnGerarTabela = nullptr;
    QLabel *imgAviso = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    MesCusto mesEscolhido() const;
    void mostraGrupos();
    void mostraLancamentos();
    void avisoPendente(bool ligado);
    QList<int> indicesDoGrupo() const;

    db::Database &db_;
    QList<DocumentoCusto> documentos_;
    QString grupo_;
    bool pendente_ = false;
    bool preenchendo_ = false;
    QTimer *pisca_ = nullptr;
};

} // namespace tarvo::reports
