#pragma once

// ":: PCP - Correção de Apontamento - SPED Fiscal - Registro K270 ::": the record's one
// correction, its bookkeeping month and the corrected quantities of its products (K270) and of
// their inputs (K275). Left only through Salvar, Cancelar or Excluir.

#include "production/correcao_apontamento.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TfrmPCPCorrecaoApontamento : public QDialog {
    Q_OBJECT
public:
    TfrmPCPCorrecaoApontamento(db::Database &db, ApontamentoProducao apontamento,
                               QWidget *parent = nullptr);
    ~TfrmPCPCorrecaoApontamento() override;

    static QString Caption();
    // The product look-up's answers (0: none chosen).
    void AdicionaItem(int produto);
    void AdicionaInsumo(int insumo);
    void RemoveItem();
    void RemoveInsumo();
    bool Salvar();
    void Cancelar();
    void Excluir();
    const CorrecaoApontamento &correcao() const { return c_; }

    QLineEdit *edtMes = nullptr;
    QLineEdit *edtAno = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdInsumos = nullptr;
    QPushButton *btnAdicionarItem = nullptr;
    QPushButton *btnRemoverItem = nullptr;
    QPushButton *btnAdicionarInsumo = nullptr;
    QPushButton *btnRemoverInsumo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void pesquisaProduto(bool insumo);
    void mostraItens();
    void mostraInsumos();
    void leQuantidades();
    int itemAtual() const;
    db::Database &db_;
    ApontamentoProducao ap_;
    CorrecaoApontamento c_;
    QHash<int, std::pair<QString, QString>> produtos_;
    bool saindo_ = false;
};

} // namespace tarvo::production
