#pragma once

// ":: Acompanhamento para Compras ::": per product of one branch, the current stock, the days
// without stock in the period, the value lost, the quantity requested for purchase and the
// last entry.

#include "framework/ui/frm_temp_rel.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}
namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TrptrelAcompCompras : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelAcompCompras(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelAcompCompras() override;

    static QString Caption(); // ":: Acompanhamento para Compras ::"
    static TrptrelAcompCompras *instance();
    static QString TextoFuncionalidade();

    void FormShow();
    bool ValidaProdutoRelatorio();
    void btnPesquisaClick();
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbClasse = nullptr;
    QComboBox *cbbSetor = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QButtonGroup *rdgSituacao = nullptr; // "Ativo", "Inativo", "Ambos"
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QButtonGroup *rdgOrdem = nullptr; // "Estoque", "Ociosidade", "Repr. (R$)", "Reposição"
    QPushButton *btnFuncionalidade = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool Imprime();

    db::Database &db_;
    std::unique_ptr<stock::Tdm_est> est_;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
